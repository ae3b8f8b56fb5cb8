// SPDX-License-Identifier: MIT
// Names of the library's codes, for reading and for printing.
#ifndef TEXTSUBS_DUMP_NAMES_H
#define TEXTSUBS_DUMP_NAMES_H

#include <cstdint>
#include <string>

#include "textsubs.h"

namespace dump {

// srt, ssa, ass, microdvd, sami; false for any other name.
bool format_from_name(const char *name, uint32_t &format);
// From the file name's extension (.srt .ssa .ass .sub .smi .sami, any case).
bool format_from_extension(const std::string &path, uint32_t &format);
const char *format_name(uint32_t format);

// "ZN_OK", "ZN_ERROR", …; "status N" for a code the library does not use.
std::string status_name(ZNstatus status);

// Names of the codes held in records; the number itself when unknown.
std::string halign_name(uint32_t code);
std::string valign_name(uint32_t code);
std::string border_style_name(uint32_t code);
std::string relative_to_name(uint32_t code);
std::string collisions_name(uint32_t code);
std::string wrap_style_name(uint32_t code);
std::string karaoke_kind_name(uint32_t code);
// "bold|italic"; "none" without bits.
std::string flags_names(uint8_t flags);
// "#AARRGGBB".
std::string colour_text(uint32_t colour);

} // namespace dump

#endif
