// SPDX-License-Identifier: MIT
#include "ssa/style_values.h"

namespace textsubs {

namespace {

const char HEX_PREFIXES[][3] = {"0x", "&H"};
constexpr uint32_t HEX_PREFIX_LENGTH = 2;

struct alignment {
    uint32_t halign;
    uint32_t valign;
};

// Keypad values 1 to 9: bottom row first, left to right.
const alignment KEYPAD_ALIGNMENTS[] = {
    {ALIGN_LEFT, VALIGN_BOTTOM}, {ALIGN_CENTER, VALIGN_BOTTOM}, {ALIGN_RIGHT, VALIGN_BOTTOM},
    {ALIGN_LEFT, VALIGN_MIDDLE}, {ALIGN_CENTER, VALIGN_MIDDLE}, {ALIGN_RIGHT, VALIGN_MIDDLE},
    {ALIGN_LEFT, VALIGN_TOP},    {ALIGN_CENTER, VALIGN_TOP},    {ALIGN_RIGHT, VALIGN_TOP},
};
constexpr uint32_t FIRST_KEYPAD_VALUE = 1;
constexpr uint32_t KEYPAD_VALUE_COUNT = sizeof KEYPAD_ALIGNMENTS / sizeof KEYPAD_ALIGNMENTS[0];
constexpr alignment KEYPAD_OTHER = {ALIGN_LEFT, VALIGN_MIDDLE}; // 0, and 10 or more

// Legacy values: the two low bits choose the column (0 keeps the preset),
// bit 4 the top row, else bit 8 the middle row, else the bottom row.
constexpr uint32_t KEEP_PRESET = 0;
const uint32_t LEGACY_HALIGN[] = {KEEP_PRESET, ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT};
constexpr uint8_t LEGACY_COLUMN_BITS = 3;
constexpr uint8_t LEGACY_TOP_BIT = 4;
constexpr uint8_t LEGACY_MIDDLE_BIT = 8;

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

void store_keypad_alignment(textsubs_style &style, uint8_t value)
{
    const uint32_t row = uint32_t(value) - FIRST_KEYPAD_VALUE;
    const alignment a = row < KEYPAD_VALUE_COUNT ? KEYPAD_ALIGNMENTS[row] : KEYPAD_OTHER;
    style.halign = a.halign;
    style.valign = a.valign;
}

void store_legacy_alignment(textsubs_style &style, uint8_t value)
{
    const uint32_t halign = LEGACY_HALIGN[value & LEGACY_COLUMN_BITS];
    if (halign != KEEP_PRESET)
        style.halign = halign;
    if (value & LEGACY_TOP_BIT)
        style.valign = VALIGN_TOP;
    else if (value & LEGACY_MIDDLE_BIT)
        style.valign = VALIGN_MIDDLE;
    else
        style.valign = VALIGN_BOTTOM;
}

} // namespace

uint32_t colour_from_script_layout(uint32_t v)
{
    return (~v & 0xFF000000u) | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

uint32_t script_colour(const char *field)
{
    uint32_t value = 0;
    if (has_hex_prefix(field))
        (void)ZNasciiHexToUint32(field + HEX_PREFIX_LENGTH, &value);
    else
        (void)ZNasciiToUInt32(field, &value);
    return colour_from_script_layout(value);
}

void store_alignment(textsubs_style &style, uint8_t value, int32_t script_version)
{
    if (script_version != 0)
        store_keypad_alignment(style, value);
    else
        store_legacy_alignment(style, value);
}

void store_border_style(textsubs_style &style, uint8_t value)
{
    for (const border_code &b : BORDER_CODES) {
        if (b.script_value == value)
            style.border_style = b.code;
    }
}

} // namespace textsubs
