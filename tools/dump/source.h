// SPDX-License-Identifier: MIT
// A subtitle file as the tool opens it: checks that give clear errors, and
// the MicroDVD frame rate (option, the file's rate line, or 25).
#ifndef TEXTSUBS_DUMP_SOURCE_H
#define TEXTSUBS_DUMP_SOURCE_H

#include <cstddef>
#include <string>

#include "options.h"
#include "rate_line.h"
#include "textsubs.hpp"

namespace dump {

enum class rate_origin { option, file, fallback };
const char *rate_origin_name(rate_origin origin);

constexpr frame_rate FALLBACK_RATE = {25, 1};

// Why path cannot be read ("No such file or directory", "is a directory"),
// or "" when it looks readable.
std::string unreadable_reason(const std::string &path);

// A MicroDVD file's rate line, "{1}{1}23.976", in the text the library
// reads: it gives the rate, and its entry is marked in the reports and
// never drawn.
class rate_line {
  public:
    rate_line() = default;
    rate_line(uint32_t format, const unsigned char *text, size_t size);

    bool found() const { return found_; }
    frame_rate rate() const { return {line_.num, line_.den}; }
    // Whether entry, read from subs, is the rate line's entry.
    bool is_entry(const textsubs::Subtitles &subs, const textsubs::Entry &entry) const;

  private:
    bool found_ = false;
    textsubs_rate_line line_ = {0, 0, 0};
};

} // namespace dump

#endif
