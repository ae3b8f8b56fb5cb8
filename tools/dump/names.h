// SPDX-License-Identifier: MIT
// Names of the library's codes, for reading and for printing.
#ifndef TEXTSUBS_DUMP_NAMES_H
#define TEXTSUBS_DUMP_NAMES_H

#include <cstdint>
#include <string>
#include <vector>

#include "textsubs.h"

namespace dump {

// srt, ssa, ass, microdvd, sami; false for any other name.
bool format_from_name(const char *name, uint32_t &format);
// From the file name's extension (.srt .ssa .ass .sub .smi .sami, any case).
bool format_from_extension(const std::string &path, uint32_t &format);
const char *format_name(uint32_t format);

// "ZN_OK", "ZN_ERROR", …; "unknown status" for a code the library does not use.
std::string status_name(ZNstatus status);

// The coded fields of styles, headers and runs.
enum class code_field { halign, valign, border_style, relative_to, collisions, wrap_style, karaoke_kind };

// The name of a field's code ("center"), or null when the code has none.
const char *code_label(code_field field, uint32_t code);
// The name, or the number itself when the code has none.
std::string code_name(code_field field, uint32_t code);

std::string halign_name(uint32_t code);
std::string valign_name(uint32_t code);
std::string border_style_name(uint32_t code);
std::string relative_to_name(uint32_t code);
std::string collisions_name(uint32_t code);
std::string wrap_style_name(uint32_t code);
std::string karaoke_kind_name(uint32_t code);

// The names of the STYLE_FLAG_* bits set in flags, in bit order; the bits
// without a name are left in unnamed.
std::vector<const char *> flag_labels(uint8_t flags, uint8_t &unnamed);
// "bold|italic"; "none" without bits.
std::string flags_names(uint8_t flags);
// "#AARRGGBB".
std::string colour_text(uint32_t colour);

} // namespace dump

#endif
