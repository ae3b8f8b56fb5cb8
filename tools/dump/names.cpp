// SPDX-License-Identifier: MIT
// Code tables: every name the tool reads or prints, next to its code; the
// formats' names come from the library's header.
#include "names.h"

#include <cstdio>
#include <strings.h>

namespace dump {

namespace {

// Maps the library's numeric codes to printed words and back, by scanning small constant tables
// from the first row. The format readers return a bool and set their out-parameter only on a
// match. The printers go the other way: code_label gives a table's word or null, while code_name
// and the one-line wrappers fall back to the number, so a caller that must tell a named code from
// an unnamed one needs code_label. Flag bytes are split bit by bit instead. No state is kept
// between calls.
struct code_row {
    uint32_t code;
    const char *name;
};

// The names keep their dot because format_from_extension compares from the dot on. Two spellings
// may lead to one format, as for SAMI.
constexpr code_row EXTENSIONS[] = {
    {TEXTSUBS_FORMAT_SRT, ".srt"},      {TEXTSUBS_FORMAT_SSA, ".ssa"},  {TEXTSUBS_FORMAT_ASS, ".ass"},
    {TEXTSUBS_FORMAT_MICRODVD, ".sub"}, {TEXTSUBS_FORMAT_SAMI, ".smi"}, {TEXTSUBS_FORMAT_SAMI, ".sami"},
};

constexpr code_row HALIGN_NAMES[] = {{ALIGN_LEFT, "left"}, {ALIGN_CENTER, "center"}, {ALIGN_RIGHT, "right"}};
constexpr code_row VALIGN_NAMES[] = {{VALIGN_BOTTOM, "bottom"}, {VALIGN_MIDDLE, "middle"}, {VALIGN_TOP, "top"}};
constexpr code_row BORDER_NAMES[] = {{BORDER_OUTLINE, "outline"}, {BORDER_OPAQUE_BOX, "opaque_box"}};
constexpr code_row RELATIVE_TO_NAMES[] = {{RELATIVE_TO_ZERO, "zero"}, {RELATIVE_TO_NONZERO, "nonzero"}};
// A script that does not give Collisions leaves 0.
constexpr code_row COLLISIONS_NAMES[] = {{0, "none"}, {COLLISIONS_NORMAL, "normal"}, {COLLISIONS_REVERSE, "reverse"}};
constexpr code_row WRAP_NAMES[] = {
    {WRAP_SMART, "smart"},
    {WRAP_SMART_LOWER, "smart_lower"},
    {WRAP_END_OF_LINE, "end_of_line"},
    {WRAP_NONE, "none"},
};
constexpr code_row KARAOKE_NAMES[] = {
    {KARAOKE_INSTANT, "instant"}, {KARAOKE_FILL, "fill"}, {KARAOKE_OUTLINE, "outline"}};
// Tested as bit masks by flag_labels, not for equality; the row order is the order of the printed
// names.
constexpr code_row FLAG_NAMES[] = {
    {STYLE_FLAG_REGULAR, "regular"},     {STYLE_FLAG_ITALIC, "italic"},       {STYLE_FLAG_BOLD, "bold"},
    {STYLE_FLAG_UNDERLINE, "underline"}, {STYLE_FLAG_STRIKEOUT, "strikeout"},
};

// Taking the array by reference lets N be deduced, so the loop covers a table of any length. The
// first row with the code wins.
template <size_t N> const char *name_of(const code_row (&table)[N], uint32_t code)
{
    for (const code_row &entry : table) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

} // namespace

bool format_from_name(const char *name, uint32_t &format)
{
    // Needs the format codes to be consecutive and each to have a name, since strcasecmp cannot
    // take null.
    for (uint32_t code = TEXTSUBS_FORMAT_FIRST; code <= TEXTSUBS_FORMAT_LAST; code++) {
        if (strcasecmp(name, textsubs_format_name(code)) == 0) {
            format = code;
            return true;
        }
    }
    return false;
}

bool format_from_extension(const std::string &path, uint32_t &format)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: in "v1.2/movie" the dot is at 2 and the
    // slash at 4, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string extension = path.substr(dot);
    for (const code_row &entry : EXTENSIONS) {
        if (strcasecmp(extension.c_str(), entry.name) == 0) {
            format = entry.code;
            return true;
        }
    }
    return false;
}

const char *format_name(uint32_t format)
{
    const char *name = textsubs_format_name(format);
    return name ? name : "unknown";
}

std::string status_name(ZNstatus status) { return textsubs_status_name(status); }

const char *code_label(code_field field, uint32_t code)
{
    // Without a default case, a compiler that checks enum switches can point out a new code_field
    // that has no table yet.
    switch (field) {
    case code_field::halign: return name_of(HALIGN_NAMES, code);
    case code_field::valign: return name_of(VALIGN_NAMES, code);
    case code_field::border_style: return name_of(BORDER_NAMES, code);
    case code_field::relative_to: return name_of(RELATIVE_TO_NAMES, code);
    case code_field::collisions: return name_of(COLLISIONS_NAMES, code);
    case code_field::wrap_style: return name_of(WRAP_NAMES, code);
    case code_field::karaoke_kind: return name_of(KARAOKE_NAMES, code);
    }
    return nullptr;
}

std::string code_name(code_field field, uint32_t code)
{
    const char *name = code_label(field, code);
    return name ? name : std::to_string(code);
}

std::string halign_name(uint32_t code) { return code_name(code_field::halign, code); }
std::string valign_name(uint32_t code) { return code_name(code_field::valign, code); }
std::string border_style_name(uint32_t code) { return code_name(code_field::border_style, code); }
std::string relative_to_name(uint32_t code) { return code_name(code_field::relative_to, code); }
std::string collisions_name(uint32_t code) { return code_name(code_field::collisions, code); }
std::string wrap_style_name(uint32_t code) { return code_name(code_field::wrap_style, code); }
std::string karaoke_kind_name(uint32_t code) { return code_name(code_field::karaoke_kind, code); }

std::vector<const char *> flag_labels(uint8_t flags, uint8_t &unnamed)
{
    std::vector<const char *> labels;
    // Starts with all the bits and loses those that a row names, so what remains is exactly what
    // the table does not cover.
    unnamed = flags;
    for (const code_row &entry : FLAG_NAMES) {
        if (flags & entry.code) {
            labels.push_back(entry.name);
            unnamed = uint8_t(unnamed & ~entry.code);
        }
    }
    return labels;
}

std::string flags_names(uint8_t flags)
{
    uint8_t unnamed = 0;
    std::string names;
    for (const char *label : flag_labels(flags, unnamed))
        names += (names.empty() ? "" : "|") + std::string(label);
    // The leftover bits are printed together as one decimal number: bold with 0x60 left over gives
    // "bold|96".
    if (unnamed)
        names += (names.empty() ? "" : "|") + std::to_string(unnamed);
    return names.empty() ? "none" : names;
}

std::string colour_text(uint32_t colour)
{
    // sizeof counts the literal's terminating null, so the 10 bytes hold '#', eight digits and the
    // null. Leading zeros are kept: 0xFF00 gives "#0000FF00".
    char text[sizeof "#AARRGGBB"];
    std::snprintf(text, sizeof text, "#%08X", unsigned(colour));
    return text;
}

} // namespace dump
