// SPDX-License-Identifier: MIT
// The exported default records and column-name tables, and their getters.
#include "textsubs.h"

#include <stddef.h>

#include "core/library.h"

extern "C" {

TEXTSUBS_API textsubs_style Default_style = {
    "Default style",
    nullptr, // set to DEFAULT_FONT_NAME on first use
    40,
    0xFFFFFFFFu,
    0x00000000u,
    0xFF000000u,
    0x80101010u,
    STYLE_FLAG_REGULAR,
    100,
    100,
    0,
    0,
    BORDER_OUTLINE,
    2,
    3,
    ALIGN_CENTER,
    VALIGN_BOTTOM,
    10,
    10,
    0,
    40,
    40,
    255,
    0,
    RELATIVE_TO_ZERO,
};

TEXTSUBS_API textsubs_header Default_header = {
    2,
    "<Default header>",
    "<None>",
    "<None>",
    "<None>",
    "<None>",
    0,
    "<None>",
    "<None>",
    "<None>",
    0,
    0,
    720,
    100,
    0,
    WRAP_SMART,
    0,
    {},
};

const char *const Style_info_string[TEXTSUBS_STYLE_COLUMN_COUNT] = {
    "Name",      "Fontname",    "Fontsize",  "PrimaryColour", "SecondaryColour", "OutlineColour", "BackColour",
    "Bold",      "Italic",      "Underline", "StrikeOut",     "ScaleX",          "ScaleY",        "Spacing",
    "Angle",     "BorderStyle", "Outline",   "Shadow",        "Alignment",       "MarginL",       "MarginR",
    "MarginT",   "MarginB",     "MarginV",   "AlphaLevel",    "Encoding",        "RelativeTo",
};

const char *const Dialogue_info_string[TEXTSUBS_EVENT_COLUMN_COUNT] = {
    "Marked", "Start", "End", "Style", "Name", "MarginL", "MarginR", "MarginV", "Effect", "Text",
};

TEXTSUBS_API textsubs_style *zntextsubs_get_default_style(void)
{
    if (!__atomic_load_n(&Default_style.font_name, __ATOMIC_RELAXED))
        textsubs::store_default_font_name();
    return &Default_style;
}

TEXTSUBS_API textsubs_style *zntextsubs_get_default_style_ptr(textsubs_context *handle)
{
    return handle ? &handle->base_style : nullptr;
}

TEXTSUBS_API textsubs_header *zntextsubs_get_default_header(void) { return &Default_header; }

} // extern "C"

namespace textsubs {

// Relaxed is enough: every store writes the same constant, so there is no
// order to keep, only a race to avoid.
void store_default_font_name()
{
    __atomic_store_n(&Default_style.font_name, static_cast<const char *>(DEFAULT_FONT_NAME), __ATOMIC_RELAXED);
}

// The whole record, its font name taken by an atomic load.
void copy_default_style(textsubs_style *to)
{
    constexpr uint32_t field = offsetof(textsubs_style, font_name);
    constexpr uint32_t after = field + sizeof Default_style.font_name;
    const char *base = reinterpret_cast<const char *>(&Default_style);
    char *copy = reinterpret_cast<char *>(to);
    ZNMemcpy(copy, base, field);
    ZNMemcpy(copy + after, base + after, sizeof(textsubs_style) - after);
    to->font_name = __atomic_load_n(&Default_style.font_name, __ATOMIC_RELAXED);
}

} // namespace textsubs
