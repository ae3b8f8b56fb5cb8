// SPDX-License-Identifier: MIT
// Internal declarations shared by the subsystems of the library.
#ifndef TEXTSUBS_CORE_LIBRARY_H
#define TEXTSUBS_CORE_LIBRARY_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// The built-in font name every open stores into Default_style.
extern const char DEFAULT_FONT_NAME[];

constexpr int32_t COLUMN_ABSENT = -1;
constexpr int32_t POSITION_BEFORE_FIRST = -1;

// Length of a literal without its terminator.
template <uint32_t N> constexpr uint32_t literal_length(const char (&)[N]) { return N - 1; }

// Whether two texts are equal, for checks when compiling.
constexpr bool same_text(const char *a, const char *b)
{
    return *a == *b && (*a == '\0' || same_text(a + 1, b + 1));
}

} // namespace textsubs

#endif
