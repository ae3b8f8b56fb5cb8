// SPDX-License-Identifier: MIT
// Compile-time helpers for the text literals the library matches against.
#ifndef TEXTSUBS_BASE_LITERALS_H
#define TEXTSUBS_BASE_LITERALS_H

#include <stdint.h>

namespace textsubs {

// Length of a literal without its terminator.
template <uint32_t N> constexpr uint32_t literal_length(const char (&)[N]) { return N - 1; }

// Whether text begins with the first n bytes of word, none of them zero.
// The first differing byte ends the test, so none past text's terminator
// is read. Inline, as the timing rules test every line with it.
inline bool begins_with(const char *text, const char *word, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++) {
        if (text[i] != word[i])
            return false;
    }
    return true;
}

// Whether text begins with a literal.
template <uint32_t N> bool begins_with(const char *text, const char (&word)[N])
{
    return begins_with(text, word, N - 1);
}

// Whether text holds c before its terminator, for checks when compiling.
constexpr bool holds_character(const char *text, char c)
{
    return *text != '\0' && (*text == c || holds_character(text + 1, c));
}

// Whether two texts are equal, for checks when compiling.
constexpr bool same_text(const char *a, const char *b)
{
    return *a == *b && (*a == '\0' || same_text(a + 1, b + 1));
}

} // namespace textsubs

#endif
