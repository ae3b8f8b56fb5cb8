// SPDX-License-Identifier: MIT
#include "ssa/style_values.h"

#include "ssa/script_values.h"

namespace textsubs {

namespace {

// Converts the fields of a "Style:" line into the values textsubs_style holds. Colours are parsed
// to a number and then rearranged; alignment and border codes are written straight into the style.
const char HEX_PREFIXES[][3] = {"0x", "&H"};
constexpr uint32_t HEX_PREFIX_LENGTH = 2;

struct border_code {
    uint8_t script_value;
    uint32_t code;
};
const border_code BORDER_CODES[] = {{1, BORDER_OUTLINE}, {3, BORDER_OPAQUE_BOX}};

bool has_hex_prefix(const char *field)
{
    for (const char *prefix : HEX_PREFIXES) {
        if (ZNNCompareAsciiCaseInsensitively(field, prefix, HEX_PREFIX_LENGTH))
            return true;
    }
    return false;
}

} // namespace

// The transparency byte of a script colour stands where the record's
// opacity does, and becomes it.
uint32_t colour_from_script_layout(uint32_t v)
{
    // For example, 0x80112233 gives 0x7F332211: the top byte is inverted, red and blue change
    // places.
    return (~v & RECORD_OPACITY_MASK) | rgb_from_script_bgr(v);
}

uint32_t script_colour(const char *field)
{
    // A value left at zero becomes opaque black, 0xFF000000.
    uint32_t value = 0;
    if (has_hex_prefix(field))
        (void)ZNasciiHexToUint32(field + HEX_PREFIX_LENGTH, &value);
    else
        (void)ZNasciiToUInt32(field, &value);
    return colour_from_script_layout(value);
}

void store_alignment(textsubs_style &style, uint8_t value, int32_t script_version)
{
    const alignment a = script_version != 0 ? keypad_alignment(value) : legacy_alignment_of(value);
    // KEEP_HALIGN leaves the style's halign as it was, while valign is overwritten either way.
    if (a.halign != KEEP_HALIGN)
        style.halign = a.halign;
    style.valign = a.valign;
}

void store_border_style(textsubs_style &style, uint8_t value)
{
    for (const border_code &b : BORDER_CODES) {
        if (b.script_value == value)
            style.border_style = b.code;
    }
}

} // namespace textsubs
