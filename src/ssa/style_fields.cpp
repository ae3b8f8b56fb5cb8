// SPDX-License-Identifier: MIT
// How each field of a "Style:" line is stored, by the column it stands in.
#include "ssa/style_line.h"
#include "ssa/style_values.h"

namespace textsubs {

namespace {

// Maps each style column to a function that reads the field's text and writes the matching member
// of the target. The functions share one signature, so STYLE_FIELD_RULES can hold them as plain
// pointers, and templates over a member pointer serve the columns that differ only in where the
// value goes. None of them clears the style first: flags are added to what is there, and an
// unknown border value changes nothing, so the target must hold its starting values before the
// first field is stored.
constexpr uint32_t MAX_TEXT_LENGTH = TEXTSUBS_TEXT_FIELD_SIZE - 1;
constexpr char ZERO_DIGIT = '0';
constexpr uint32_t MAX_ALPHA_LEVEL = 255;

void store_name(const style_target &t, const char *field) { ZNNCopyAscii(t.style->name, field, MAX_TEXT_LENGTH); }

// Writes through the target's separate pointer, which must have room for MAX_TEXT_LENGTH
// characters and a terminator.
void store_font_name(const style_target &t, const char *field) { ZNNCopyAscii(t.font_name, field, MAX_TEXT_LENGTH); }

template <uint32_t textsubs_style::*Field> void store_unsigned(const style_target &t, const char *field)
{
    (void)ZNasciiToUInt32(field, &(t.style->*Field));
}

// The member is a single byte, so these columns hold 0 to 255.
template <uint8_t textsubs_style::*Field> void store_byte(const style_target &t, const char *field)
{
    (void)ZNasciiToUInt8(field, &(t.style->*Field));
}

template <int32_t textsubs_style::*Field> void store_signed(const style_target &t, const char *field)
{
    (void)ZNasciiToInt32(field, &(t.style->*Field));
}

template <uint32_t textsubs_style::*Field> void store_colour(const style_target &t, const char *field)
{
    t.style->*Field = script_colour(field);
}

// "0" turns the flag off; any other value, an empty one included, turns it on.
template <uint8_t Flag> void store_flag(const style_target &t, const char *field)
{
    // A field of "1" or "-1" adds the bit; "0" leaves flags unchanged, so bits set by other
    // columns survive.
    if (field[0] != ZERO_DIGIT)
        t.style->flags |= Flag;
}

void store_border(const style_target &t, const char *field)
{
    uint8_t value = 0;
    (void)ZNasciiToUInt8(field, &value);
    store_border_style(*t.style, value);
}

void store_alignment_field(const style_target &t, const char *field)
{
    // The number is read into a local first because it is a script code that store_alignment still
    // has to split into halign and valign.
    uint8_t value = 0;
    (void)ZNasciiToUInt8(field, &value);
    store_alignment(*t.style, value, t.script_version);
}

// Scripts write the transparency; the style holds the opacity.
void store_alpha_level(const style_target &t, const char *field)
{
    uint32_t transparency = 0;
    (void)ZNasciiToUInt32(field, &transparency);
    // Keeps the result within 0 to 255: a transparency of 0 gives 255, and 1000 is treated as 255
    // and gives 0.
    if (transparency > MAX_ALPHA_LEVEL)
        transparency = MAX_ALPHA_LEVEL;
    t.style->alpha_level = MAX_ALPHA_LEVEL - transparency;
}

void store_relative_to(const style_target &t, const char *field)
{
    t.style->relative_to = field[0] == ZERO_DIGIT ? RELATIVE_TO_ZERO : RELATIVE_TO_NONZERO;
}

} // namespace

// The heading that scripts of version 0 use for the OutlineColour column.
const char LEGACY_OUTLINE_COLOUR_NAME[] = "TertiaryColour";

// Not indexable by column number: MarginV stands before MarginT and MarginB, so the rule at index
// 21 is MarginV while STYLE_MARGIN_T is 21. Find a rule by comparing its column.
const style_field_rule STYLE_FIELD_RULES[] = {
    {STYLE_NAME, store_name},
    {STYLE_FONTNAME, store_font_name},
    {STYLE_FONTSIZE, store_unsigned<&textsubs_style::font_size>},
    {STYLE_PRIMARY_COLOUR, store_colour<&textsubs_style::primary_colour>},
    {STYLE_SECONDARY_COLOUR, store_colour<&textsubs_style::secondary_colour>},
    {STYLE_OUTLINE_COLOUR, store_colour<&textsubs_style::outline_colour>},
    {STYLE_BACK_COLOUR, store_colour<&textsubs_style::back_colour>},
    {STYLE_BOLD, store_flag<STYLE_FLAG_BOLD>},
    {STYLE_ITALIC, store_flag<STYLE_FLAG_ITALIC>},
    {STYLE_UNDERLINE, store_flag<STYLE_FLAG_UNDERLINE>},
    {STYLE_STRIKE_OUT, store_flag<STYLE_FLAG_STRIKEOUT>},
    {STYLE_SCALE_X, store_byte<&textsubs_style::scale_x>},
    {STYLE_SCALE_Y, store_byte<&textsubs_style::scale_y>},
    {STYLE_SPACING, store_unsigned<&textsubs_style::spacing>},
    {STYLE_ANGLE, store_signed<&textsubs_style::angle>},
    {STYLE_BORDER_STYLE, store_border},
    {STYLE_OUTLINE, store_unsigned<&textsubs_style::outline>},
    {STYLE_SHADOW, store_unsigned<&textsubs_style::shadow>},
    {STYLE_ALIGNMENT, store_alignment_field},
    {STYLE_MARGIN_L, store_signed<&textsubs_style::margin_l>},
    {STYLE_MARGIN_R, store_signed<&textsubs_style::margin_r>},
    {STYLE_MARGIN_V, store_signed<&textsubs_style::margin_v>},
    {STYLE_MARGIN_T, store_signed<&textsubs_style::margin_t>},
    {STYLE_MARGIN_B, store_signed<&textsubs_style::margin_b>},
    {STYLE_ALPHA_LEVEL, store_alpha_level},
    {STYLE_ENCODING, store_unsigned<&textsubs_style::encoding>},
    {STYLE_RELATIVE_TO, store_relative_to},
};

// Taken from the array itself, so adding or removing a rule keeps it right.
const uint32_t STYLE_FIELD_RULE_COUNT = sizeof STYLE_FIELD_RULES / sizeof STYLE_FIELD_RULES[0];

} // namespace textsubs
