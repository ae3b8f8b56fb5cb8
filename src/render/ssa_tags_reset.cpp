// SPDX-License-Identifier: MIT
// ‘\r’ and ‘\rName’: the target takes the colours, flags and font of a style
// again. Border, shadow, scales, spacing and rotations stay as they were.
#include "render/ssa_tags.h"

namespace textsubs {

namespace {

// The script's style of that exact name, or the line's own style when the
// name is empty or no style has it.
const textsubs_style &reset_source(const tag_context &c, const char *name)
{
    if (name[0] == '\0')
        return c.line->style;
    const textsubs_context &h = *c.handle;
    const uint32_t count = h.style_count < TEXTSUBS_MAX_STYLES ? h.style_count : TEXTSUBS_MAX_STYLES;
    for (uint32_t i = 0; i < count; i++) {
        if (ZNCompareAscii(name, h.styles[i].name))
            return h.styles[i];
    }
    return c.line->style;
}

} // namespace

void reset_to_style(tag_context &c, const tag_text &tag)
{
    const textsubs_style &source = reset_source(c, tag.argument);
    textsubs_run_state &target = *c.target;
    target.primary_colour = source.primary_colour;
    target.secondary_colour = source.secondary_colour;
    target.outline_colour = source.outline_colour;
    target.back_colour = source.back_colour;
    target.flags = source.flags;
    target.font_name = source.font_name;
    target.font_size = source.font_size;
}

} // namespace textsubs
