// SPDX-License-Identifier: MIT
// Override tags that change the look of the text after them: scales,
// spacing, font, rotation, border, shadow, colours, alphas and the style
// flag bits. They write the target state.
#include "base/decimal.h"
#include "base/hexadecimal.h"
#include "render/ssa_tags.h"

#include "ssa/script_values.h"

namespace textsubs {

namespace {

constexpr uint32_t RGB_MASK = 0x00FFFFFFu;
constexpr uint32_t BYTE_MASK = 0xFFu;
constexpr uint32_t OPAQUE = 0xFFu;
constexpr uint32_t ALPHA_SHIFT = 24;

// Scripts write a transparency; records hold an opacity.
uint32_t alpha_rule(uint32_t old, uint32_t transparency)
{
    return (((OPAQUE - transparency) & BYTE_MASK) << ALPHA_SHIFT) | (old & RGB_MASK);
}

// "&H" digits closed by "&": the tag's last character is cut before the
// digits are read.
uint32_t closed_hex_argument(const tag_text &tag)
{
    remove_last_character(tag);
    uint32_t value = 0;
    read_hex_uint32(tag.argument, &value);
    return value;
}

void set_colour(uint32_t &colour, const tag_text &tag) { colour = recoloured(colour, closed_hex_argument(tag)); }

void set_alpha(uint32_t &colour, const tag_text &tag) { colour = alpha_rule(colour, closed_hex_argument(tag)); }

// Nonzero sets the bit, 0 clears it; the other bits stay.
void set_flag(uint8_t &flags, uint8_t bit, const tag_text &tag)
{
    uint32_t value = 0;
    read_hex_uint32(tag.argument, &value);
    if (value != 0)
        flags |= bit;
    else
        flags &= uint8_t(~bit);
}

struct rotation_axis {
    char letter;
    int32_t textsubs_run_state::*field;
};

constexpr rotation_axis ROTATION_AXES[] = {
    {'x', &textsubs_run_state::rotate_x},
    {'y', &textsubs_run_state::rotate_y},
    {'z', &textsubs_run_state::rotate_z},
};

} // namespace

void horizontal_scale(tag_context &c, const tag_text &tag) { ZNasciiToUInt8(tag.argument, &c.target->scale_x); }

void vertical_scale(tag_context &c, const tag_text &tag) { ZNasciiToUInt8(tag.argument, &c.target->scale_y); }

void letter_spacing(tag_context &c, const tag_text &tag) { read_uint32(tag.argument, &c.target->spacing); }

void font_size(tag_context &c, const tag_text &tag) { read_uint32(tag.argument, &c.target->font_size); }

// The name is not copied: it points into the block, and ends where the tag
// ends.
void font_name(tag_context &c, const tag_text &tag) { c.target->font_name = tag.argument; }

// The axis letter follows "fr", in lower case only; without one the tag is
// skipped.
void rotation(tag_context &c, const tag_text &tag)
{
    for (const rotation_axis &axis : ROTATION_AXES) {
        if (tag.argument[0] == axis.letter) {
            ZNasciiToInt32(tag.argument + 1, &(c.target->*axis.field));
            return;
        }
    }
}

void border_width(tag_context &c, const tag_text &tag) { read_uint32(tag.argument, &c.target->border); }

void shadow_depth(tag_context &c, const tag_text &tag) { read_uint32(tag.argument, &c.target->shadow); }

void primary_colour(tag_context &c, const tag_text &tag) { set_colour(c.target->primary_colour, tag); }

// ‘\cBBGGRR’: digits right after the "c", nothing cut.
void primary_colour_unclosed(tag_context &c, const tag_text &tag)
{
    uint32_t value = 0;
    read_hex_uint32(tag.argument, &value);
    c.target->primary_colour = recoloured(c.target->primary_colour, value);
}

void secondary_colour(tag_context &c, const tag_text &tag) { set_colour(c.target->secondary_colour, tag); }

void outline_colour(tag_context &c, const tag_text &tag) { set_colour(c.target->outline_colour, tag); }

void back_colour(tag_context &c, const tag_text &tag) { set_colour(c.target->back_colour, tag); }

void primary_alpha(tag_context &c, const tag_text &tag) { set_alpha(c.target->primary_colour, tag); }

void secondary_alpha(tag_context &c, const tag_text &tag) { set_alpha(c.target->secondary_colour, tag); }

void outline_alpha(tag_context &c, const tag_text &tag) { set_alpha(c.target->outline_colour, tag); }

void back_alpha(tag_context &c, const tag_text &tag) { set_alpha(c.target->back_colour, tag); }

void bold(tag_context &c, const tag_text &tag) { set_flag(c.target->flags, STYLE_FLAG_BOLD, tag); }

void italic(tag_context &c, const tag_text &tag) { set_flag(c.target->flags, STYLE_FLAG_ITALIC, tag); }

void underline(tag_context &c, const tag_text &tag) { set_flag(c.target->flags, STYLE_FLAG_UNDERLINE, tag); }

void strikeout(tag_context &c, const tag_text &tag) { set_flag(c.target->flags, STYLE_FLAG_STRIKEOUT, tag); }

} // namespace textsubs
