// SPDX-License-Identifier: MIT
// How SubStation scripts write alignment, wrapping and colours, and the codes
// the records hold for them. Style fields, [Script Info] keys and override
// tags each parse their number at their own width and map it here.
#ifndef TEXTSUBS_SSA_SCRIPT_VALUES_H
#define TEXTSUBS_SSA_SCRIPT_VALUES_H

#include "base/record_colour.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

struct alignment {
    uint32_t halign; // ALIGN_*, or KEEP_HALIGN
    uint32_t valign; // VALIGN_*
};

// Keypad values (v4+ scripts, "\an"): 1 to 9, bottom row first, left to
// right; 0 and 10 or more are left and middle.
inline constexpr alignment KEYPAD_ALIGNMENTS[] = {
    {ALIGN_LEFT, VALIGN_MIDDLE}, // 0, and 10 or more
    {ALIGN_LEFT, VALIGN_BOTTOM},   {ALIGN_CENTER, VALIGN_BOTTOM}, {ALIGN_RIGHT, VALIGN_BOTTOM},
    {ALIGN_LEFT, VALIGN_MIDDLE},   {ALIGN_CENTER, VALIGN_MIDDLE}, {ALIGN_RIGHT, VALIGN_MIDDLE},
    {ALIGN_LEFT, VALIGN_TOP},      {ALIGN_CENTER, VALIGN_TOP},    {ALIGN_RIGHT, VALIGN_TOP},
};
inline constexpr uint32_t KEYPAD_VALUE_COUNT = sizeof KEYPAD_ALIGNMENTS / sizeof KEYPAD_ALIGNMENTS[0];

inline alignment keypad_alignment(uint32_t value)
{
    return KEYPAD_ALIGNMENTS[value < KEYPAD_VALUE_COUNT ? value : 0];
}

// Legacy values (v4 scripts, "\a"): the two low bits choose the column (0
// keeps the one there is), bit 4 the top row, else bit 8 the middle row, else
// the bottom row.
inline constexpr uint32_t KEEP_HALIGN = 0;
inline constexpr uint32_t LEGACY_COLUMN_BITS = 3;
inline constexpr uint32_t LEGACY_TOP_BIT = 4;
inline constexpr uint32_t LEGACY_MIDDLE_BIT = 8;
inline constexpr uint32_t LEGACY_HALIGNS[LEGACY_COLUMN_BITS + 1] = {KEEP_HALIGN, ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT};

inline alignment legacy_alignment_of(uint32_t value)
{
    const uint32_t valign = (value & LEGACY_TOP_BIT)      ? VALIGN_TOP
                            : (value & LEGACY_MIDDLE_BIT) ? VALIGN_MIDDLE
                                                          : VALIGN_BOTTOM;
    return {LEGACY_HALIGNS[value & LEGACY_COLUMN_BITS], valign};
}

// Wrap styles 0 to 3 ("WrapStyle:", "\q"); any other value wraps the smart way.
inline constexpr uint32_t WRAP_STYLE_CODES[] = {WRAP_SMART, WRAP_END_OF_LINE, WRAP_NONE, WRAP_SMART_LOWER};
inline constexpr uint32_t WRAP_STYLE_COUNT = sizeof WRAP_STYLE_CODES / sizeof WRAP_STYLE_CODES[0];

inline uint32_t wrap_style_code(uint32_t value) { return value < WRAP_STYLE_COUNT ? WRAP_STYLE_CODES[value] : WRAP_SMART; }

// Scripts write colours as BBGGRR; records hold RRGGBB. The fourth byte of
// the value is not part of the result.
inline constexpr uint32_t COLOUR_BYTE_MASK = 0xFFu;
inline constexpr uint32_t COLOUR_GREEN_MASK = 0x0000FF00u;
inline constexpr uint32_t COLOUR_OUTER_BYTE_SHIFT = 16;

inline uint32_t rgb_from_script_bgr(uint32_t bbggrr)
{
    return ((bbggrr & COLOUR_BYTE_MASK) << COLOUR_OUTER_BYTE_SHIFT) | (bbggrr & COLOUR_GREEN_MASK) |
           ((bbggrr >> COLOUR_OUTER_BYTE_SHIFT) & COLOUR_BYTE_MASK);
}

// A colour code in a line ("\c", MicroDVD's "{c:$...}") changes the colour
// and keeps the record's opacity.
inline uint32_t recoloured(uint32_t record_colour, uint32_t bbggrr)
{
    return (record_colour & RECORD_OPACITY_MASK) | rgb_from_script_bgr(bbggrr);
}

} // namespace textsubs

#endif
