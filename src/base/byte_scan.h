// SPDX-License-Identifier: MIT
// Finding the first byte of a set in terminated text, without a bound.
#ifndef TEXTSUBS_BASE_BYTE_SCAN_H
#define TEXTSUBS_BASE_BYTE_SCAN_H

#include <stdint.h>

namespace textsubs {

// A set of byte values, one flag per value.
struct byte_set {
    bool has[UINT8_MAX + 1];
};

// The set of the given bytes and the zero byte, for first_in_set.
constexpr byte_set byte_set_of(const char *bytes)
{
    byte_set set = {};
    set.has[0] = true;
    for (const char *b = bytes; *b != '\0'; b++)
        set.has[uint8_t(*b)] = true;
    return set;
}

// Bytes tested a round by first_in_set.
constexpr uint32_t BYTE_SCAN_UNROLL = 4;

// The first byte at or after from whose flag is set. The zero byte's flag
// must be set, so that the text's terminator ends the scan: a byte is read
// only once the one before it was not in the set, so none past the
// terminator is. The unrolled rounds save the loop's own tests. Char is
// char or const char.
template <typename Char> inline Char *first_in_set(Char *from, const bool *has)
{
    for (Char *round = from;; round += BYTE_SCAN_UNROLL) {
        if (has[uint8_t(round[0])])
            return round;
        if (has[uint8_t(round[1])])
            return round + 1;
        if (has[uint8_t(round[2])])
            return round + 2;
        if (has[uint8_t(round[3])])
            return round + 3;
    }
}

} // namespace textsubs

#endif
