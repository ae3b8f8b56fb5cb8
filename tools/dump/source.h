// SPDX-License-Identifier: MIT
// A subtitle file as the tool opens it: checks that give clear errors, and
// the MicroDVD frame rate (option, the file's first line, or 25).
#ifndef TEXTSUBS_DUMP_SOURCE_H
#define TEXTSUBS_DUMP_SOURCE_H

#include <string>

#include "options.h"
#include "textsubs.h"

namespace dump {

enum class rate_origin { option, file, fallback };
const char *rate_origin_name(rate_origin origin);

constexpr frame_rate FALLBACK_RATE = {25, 1};

// Why path cannot be read ("No such file or directory", "is a directory"),
// or "" when it looks readable.
std::string unreadable_reason(const std::string &path);

// The rate on a MicroDVD file's first line, "{1}{1}23.976" (frame numbers
// 0 or 1), read through the platform; the file is left at its start.
bool read_rate_hint(ZNfile file, frame_rate &rate);

} // namespace dump

#endif
