// SPDX-License-Identifier: MIT
// The exported default records and their getters.
#include <stddef.h>

#include "core/default_font.h"
#include "textsubs.h"
#include "zn_platform.h"

extern "C" {

TEXTSUBS_API textsubs_style Default_style = {
    /* name = */ "Default style",
    /* font_name = */ nullptr, // set to DEFAULT_FONT_NAME on first use
    /* font_size = */ 40,
    /* primary_colour = */ 0xFFFFFFFFu,
    /* secondary_colour = */ 0x00000000u,
    /* outline_colour = */ 0xFF000000u,
    /* back_colour = */ 0x80101010u,
    /* flags = */ STYLE_FLAG_REGULAR,
    /* scale_x = */ 100,
    /* scale_y = */ 100,
    /* spacing = */ 0,
    /* angle = */ 0,
    /* border_style = */ BORDER_OUTLINE,
    /* outline = */ 2,
    /* shadow = */ 3,
    /* halign = */ ALIGN_CENTER,
    /* valign = */ VALIGN_BOTTOM,
    /* margin_l = */ 10,
    /* margin_r = */ 10,
    /* margin_v = */ 0,
    /* margin_t = */ 40,
    /* margin_b = */ 40,
    /* alpha_level = */ 255,
    /* encoding = */ 0,
    /* relative_to = */ RELATIVE_TO_ZERO,
};

TEXTSUBS_API textsubs_header Default_header = {
    /* script_version = */ 2,
    /* title = */ "<Default header>",
    /* original_script = */ "<None>",
    /* original_translation = */ "<None>",
    /* original_editing = */ "<None>",
    /* original_timing = */ "<None>",
    /* synch_point = */ 0,
    /* script_updated_by = */ "<None>",
    /* update_details = */ "<None>",
    /* script_type = */ "<None>",
    /* collisions = */ 0,
    /* play_res_x = */ 0,
    /* play_res_y = */ 720,
    /* play_depth = */ 100,
    /* timer = */ 0,
    /* wrap_style = */ WRAP_SMART,
    /* font_count = */ 0,
    /* fonts = */ {},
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
