// SPDX-License-Identifier: MIT
#include "source.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace dump {

// Answers questions about a subtitle file as it is opened: where its frame rate came from, why its
// path cannot be read, and which entry is the MicroDVD rate line. The constructor searches the
// text once, and is_entry uses the stored result.
const char *rate_origin_name(rate_origin origin)
{
    switch (origin) {
    case rate_origin::option: return "option";
    case rate_origin::file: return "file";
    case rate_origin::fallback: return "fallback";
    }
    return "fallback";
}

std::string unreadable_reason(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "is a directory";
    return "";
}

rate_line::rate_line(uint32_t format, const unsigned char *text, size_t size)
{
    found_ = format == TEXTSUBS_FORMAT_MICRODVD && textsubs_find_rate_line(text, size, &line_);
}

bool rate_line::is_entry(const textsubs::Subtitles &subs, const textsubs::Entry &entry) const
{
    const textsubs_context *handle = subs.get();
    // These bounds must hold before the index is read below for the entry's file offset.
    if (!found_ || !handle || entry.index < 0 || uint32_t(entry.index) >= handle->index_count)
        return false;
    return textsubs_is_rate_line_entry(&line_, handle->index[entry.index].file_offset);
}

} // namespace dump
