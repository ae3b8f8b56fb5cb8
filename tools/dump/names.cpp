// SPDX-License-Identifier: MIT
// Code tables: every name the tool reads or prints, next to its code.
#include "names.h"

#include <cstdio>
#include <strings.h>

namespace dump {

namespace {

struct code_name {
    uint32_t code;
    const char *name;
};

constexpr code_name FORMAT_NAMES[] = {
    {TEXTSUBS_FORMAT_SRT, "srt"},           {TEXTSUBS_FORMAT_SSA, "ssa"},   {TEXTSUBS_FORMAT_ASS, "ass"},
    {TEXTSUBS_FORMAT_MICRODVD, "microdvd"}, {TEXTSUBS_FORMAT_SAMI, "sami"},
};

constexpr code_name EXTENSIONS[] = {
    {TEXTSUBS_FORMAT_SRT, ".srt"},      {TEXTSUBS_FORMAT_SSA, ".ssa"},  {TEXTSUBS_FORMAT_ASS, ".ass"},
    {TEXTSUBS_FORMAT_MICRODVD, ".sub"}, {TEXTSUBS_FORMAT_SAMI, ".smi"}, {TEXTSUBS_FORMAT_SAMI, ".sami"},
};

constexpr code_name STATUS_NAMES[] = {
    {ZN_OK, "ZN_OK"},
    {ZN_ERROR, "ZN_ERROR"},
    {ZN_NOT_APPLICABLE, "ZN_NOT_APPLICABLE"},
    {ZN_BAD_ARGUMENT, "ZN_BAD_ARGUMENT"},
    {ZN_OUT_OF_MEMORY, "ZN_OUT_OF_MEMORY"},
    {ZN_END_OF_DATA, "ZN_END_OF_DATA"},
};

constexpr code_name HALIGN_NAMES[] = {{ALIGN_LEFT, "left"}, {ALIGN_RIGHT, "right"}, {ALIGN_CENTER, "center"}};
constexpr code_name VALIGN_NAMES[] = {{VALIGN_BOTTOM, "bottom"}, {VALIGN_TOP, "top"}, {VALIGN_MIDDLE, "middle"}};
constexpr code_name BORDER_NAMES[] = {{BORDER_OUTLINE, "outline"}, {BORDER_OPAQUE_BOX, "opaque-box"}};
constexpr code_name RELATIVE_TO_NAMES[] = {{RELATIVE_TO_ZERO, "zero"}, {RELATIVE_TO_NONZERO, "nonzero"}};
constexpr code_name COLLISIONS_NAMES[] = {{COLLISIONS_NORMAL, "normal"}, {COLLISIONS_REVERSE, "reverse"}};
constexpr code_name WRAP_NAMES[] = {
    {WRAP_SMART, "smart"},
    {WRAP_SMART_LOWER, "smart-lower"},
    {WRAP_END_OF_LINE, "end-of-line"},
    {WRAP_NONE, "none"},
};
constexpr code_name KARAOKE_NAMES[] = {
    {KARAOKE_INSTANT, "instant"}, {KARAOKE_FILL, "fill"}, {KARAOKE_OUTLINE, "outline"}};
constexpr code_name FLAG_NAMES[] = {
    {STYLE_FLAG_REGULAR, "regular"},     {STYLE_FLAG_ITALIC, "italic"},       {STYLE_FLAG_BOLD, "bold"},
    {STYLE_FLAG_UNDERLINE, "underline"}, {STYLE_FLAG_STRIKEOUT, "strikeout"},
};

template <size_t N> const char *name_of(const code_name (&table)[N], uint32_t code)
{
    for (const code_name &entry : table) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

template <size_t N> std::string name_or_number(const code_name (&table)[N], uint32_t code)
{
    const char *name = name_of(table, code);
    return name ? name : std::to_string(code);
}

} // namespace

bool format_from_name(const char *name, uint32_t &format)
{
    for (const code_name &entry : FORMAT_NAMES) {
        if (strcasecmp(name, entry.name) == 0) {
            format = entry.code;
            return true;
        }
    }
    return false;
}

bool format_from_extension(const std::string &path, uint32_t &format)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string extension = path.substr(dot);
    for (const code_name &entry : EXTENSIONS) {
        if (strcasecmp(extension.c_str(), entry.name) == 0) {
            format = entry.code;
            return true;
        }
    }
    return false;
}

const char *format_name(uint32_t format)
{
    const char *name = name_of(FORMAT_NAMES, format);
    return name ? name : "unknown";
}

std::string status_name(ZNstatus status)
{
    const char *name = name_of(STATUS_NAMES, status);
    return name ? name : "status " + std::to_string(status);
}

std::string halign_name(uint32_t code) { return name_or_number(HALIGN_NAMES, code); }
std::string valign_name(uint32_t code) { return name_or_number(VALIGN_NAMES, code); }
std::string border_style_name(uint32_t code) { return name_or_number(BORDER_NAMES, code); }
std::string relative_to_name(uint32_t code) { return name_or_number(RELATIVE_TO_NAMES, code); }
std::string collisions_name(uint32_t code) { return name_or_number(COLLISIONS_NAMES, code); }
std::string wrap_style_name(uint32_t code) { return name_or_number(WRAP_NAMES, code); }
std::string karaoke_kind_name(uint32_t code) { return name_or_number(KARAOKE_NAMES, code); }

std::string flags_names(uint8_t flags)
{
    std::string names;
    uint32_t named = 0;
    for (const code_name &entry : FLAG_NAMES) {
        named |= entry.code;
        if (flags & entry.code)
            names += (names.empty() ? "" : "|") + std::string(entry.name);
    }
    if (flags & ~named)
        names += (names.empty() ? "" : "|") + std::to_string(flags & ~named);
    return names.empty() ? "none" : names;
}

std::string colour_text(uint32_t colour)
{
    char text[sizeof "#AARRGGBB"];
    std::snprintf(text, sizeof text, "#%08X", unsigned(colour));
    return text;
}

} // namespace dump
