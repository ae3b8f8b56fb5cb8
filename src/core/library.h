// SPDX-License-Identifier: MIT
// Internal declarations shared by the subsystems of the library.
#ifndef TEXTSUBS_CORE_LIBRARY_H
#define TEXTSUBS_CORE_LIBRARY_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// The built-in font name every open stores into Default_style.
extern const char DEFAULT_FONT_NAME[];

// Opens on other threads store DEFAULT_FONT_NAME into Default_style while
// one copies it, so that field is only stored and read atomically.
void store_default_font_name();
void copy_default_style(textsubs_style *to);

// Event columns used by the timing scan and the line parameters.
enum event_column {
    EVENT_MARKED = 0,
    EVENT_START = 1,
    EVENT_END = 2,
    EVENT_STYLE = 3,
    EVENT_NAME = 4,
    EVENT_MARGIN_L = 5,
    EVENT_MARGIN_R = 6,
    EVENT_MARGIN_V = 7,
    EVENT_EFFECT = 8,
    EVENT_TEXT = 9,
};

constexpr int32_t COLUMN_ABSENT = -1;
constexpr int32_t POSITION_BEFORE_FIRST = -1;

inline bool is_substation(uint32_t format)
{
    return format == TEXTSUBS_FORMAT_SSA || format == TEXTSUBS_FORMAT_ASS;
}

// Length of a literal without its terminator.
template <uint32_t N> constexpr uint32_t literal_length(const char (&)[N]) { return N - 1; }

} // namespace textsubs

#endif
