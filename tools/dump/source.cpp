// SPDX-License-Identifier: MIT
#include "source.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "zn_platform.h"

namespace dump {

namespace {

// Checks a path before it is opened and looks for a frame rate on the first line of an open file.
// read_rate_hint reads that line, puts the file back at its start, skips a byte order mark and two
// bracketed frame numbers, and gives the rest to parse_rate.
constexpr uint32_t HINT_LINE_CAPACITY = 256;
constexpr uint32_t SEEK_FROM_START = 0;
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// "{0}" or "{1}" at *text.
bool skip_hint_frame(const char *&text)
{
    // The tests stop at the first mismatch, the terminating zero included, so a short string is
    // not read past its end.
    if (text[0] != '{' || (text[1] != '0' && text[1] != '1') || text[2] != '}')
        return false;
    text += 3;
    return true;
}

} // namespace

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

bool read_rate_hint(ZNfile file, frame_rate &rate)
{
    char line[HINT_LINE_CAPACITY];
    const bool read = ZNReadLineFile(file, line, sizeof line) == ZN_OK;
    // Seeking before read is checked rewinds the file after a failed read too.
    ZNSeekFile(file, 0, SEEK_FROM_START);
    if (!read)
        return false;
    const char *text = line;
    const size_t mark_length = sizeof BYTE_ORDER_MARK - 1;
    if (std::strncmp(text, BYTE_ORDER_MARK, mark_length) == 0)
        text += mark_length;
    if (!skip_hint_frame(text) || !skip_hint_frame(text))
        return false;
    std::string value(text);
    // "{1}{1}23.976 \r" reaches parse_rate as "23.976".
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return parse_rate(value, rate);
}

} // namespace dump
