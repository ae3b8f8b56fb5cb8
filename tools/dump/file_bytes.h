// SPDX-License-Identifier: MIT
// The bytes of an input, for the explanations of bad files, for format
// detection, and for standard input, which the library reads from memory:
// a file is mapped read-only, standard input is read to its end.
#ifndef TEXTSUBS_DUMP_FILE_BYTES_H
#define TEXTSUBS_DUMP_FILE_BYTES_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace dump {

class file_bytes {
  public:
    file_bytes() = default;
    ~file_bytes();
    file_bytes(const file_bytes &) = delete;
    file_bytes &operator=(const file_bytes &) = delete;
    file_bytes(file_bytes &&other) noexcept;
    file_bytes &operator=(file_bytes &&other) = delete;

    // Maps the file at path; false with error set when it cannot be read.
    bool map(const std::string &path, std::string &error);
    // Reads in to its end; false with error set on a read error.
    bool read_all(std::FILE *in, std::string &error);

    bool loaded() const { return loaded_; }
    const unsigned char *data() const { return mapped_ ? mapped_ : buffer_.data(); }
    size_t size() const { return mapped_ ? mapped_size_ : buffer_.size(); }

  private:
    bool loaded_ = false;
    unsigned char *mapped_ = nullptr;
    size_t mapped_size_ = 0;
    std::vector<unsigned char> buffer_;
};

} // namespace dump

#endif
