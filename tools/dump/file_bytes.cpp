// SPDX-License-Identifier: MIT
#include "file_bytes.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dump {

namespace {

// Brings an input's bytes into memory, either as a read-only mapping or as a buffer filled chunk
// by chunk. A non-null mapped_ decides which of the two the accessors show and whether the
// destructor has something to unmap. map expects an object that holds no mapping yet.
constexpr size_t READ_CHUNK = 64 * 1024;

} // namespace

file_bytes::~file_bytes()
{
    if (mapped_)
        munmap(mapped_, mapped_size_);
}

file_bytes::file_bytes(file_bytes &&other) noexcept
    : loaded_(other.loaded_), mapped_(other.mapped_), mapped_size_(other.mapped_size_),
      buffer_(std::move(other.buffer_))
{
    other.loaded_ = false;
    // Otherwise both destructors would unmap the same range.
    other.mapped_ = nullptr;
    other.mapped_size_ = 0;
}

bool file_bytes::map(const std::string &path, std::string &error)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    // mmap rejects length 0, so an empty file stays unmapped and still counts as loaded, with size
    // 0.
    if (ok && info.st_size > 0) {
        void *mapped = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ok = mapped != MAP_FAILED;
        if (ok) {
            mapped_ = static_cast<unsigned char *>(mapped);
            mapped_size_ = size_t(info.st_size);
        }
    }
    // errno is read before close, which may overwrite it; the mapping outlasts the descriptor.
    if (!ok)
        error = std::strerror(errno);
    close(fd);
    loaded_ = ok;
    return ok;
}

bool file_bytes::read_all(std::FILE *in, std::string &error)
{
    unsigned char chunk[READ_CHUNK];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        buffer_.insert(buffer_.end(), chunk, chunk + got);
    // fread returns 0 at the end and on an error alike.
    if (std::ferror(in)) {
        error = std::strerror(errno);
        return false;
    }
    loaded_ = true;
    return true;
}

} // namespace dump
