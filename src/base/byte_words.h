// SPDX-License-Identifier: MIT
// Text read eight bytes at a time: loading a word, marking the bytes of a
// word that hold a value, and finding a byte in a bounded range.
#ifndef TEXTSUBS_BASE_BYTE_WORDS_H
#define TEXTSUBS_BASE_BYTE_WORDS_H

#include <stdint.h>

namespace textsubs {

typedef uint64_t byte_word;
constexpr uint32_t WORD_BYTES = sizeof(byte_word);
constexpr byte_word EVERY_BYTE = 0x0101010101010101ull;
constexpr byte_word LOW_SEVEN_BITS = 0x7F * EVERY_BYTE;
constexpr uint32_t BITS_PER_BYTE = 8;

// Eight bytes with the first in the lowest bits, whatever the byte order:
// one load, turned round on a big-endian machine.
inline byte_word load_word(const char *bytes)
{
    byte_word word;
    __builtin_memcpy(&word, bytes, WORD_BYTES);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// The top bit of every zero byte of word, and no other bit; the sum stays
// within each byte, so no byte disturbs the next.
inline byte_word zero_bytes(byte_word word)
{
    return ~(((word & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | word | LOW_SEVEN_BITS);
}

// The top bit of every byte of word that is c, and no other bit.
inline byte_word bytes_equal_to(byte_word word, char c)
{
    return zero_bytes(word ^ (EVERY_BYTE * static_cast<unsigned char>(c)));
}

// The first byte of a mark from bytes_equal_to or zero_bytes (not zero).
inline uint32_t first_marked_byte(byte_word marks) { return uint32_t(__builtin_ctzll(marks)) / BITS_PER_BYTE; }

// Marks as bytes_equal_to does, in fewer steps, but exact only up to the
// first byte that is c: a borrow from it may mark a byte after it too.
inline byte_word first_byte_equal_to(byte_word word, char c)
{
    const byte_word x = word ^ (EVERY_BYTE * static_cast<unsigned char>(c));
    return (x - EVERY_BYTE) & ~x & ~LOW_SEVEN_BITS;
}

// The first c from from up to end (not included), or end when there is
// none. Reads no byte at or past end: a range of a word or more is read in
// words, the last of which ends at end and may overlap the one before.
inline char *find_byte(char *from, char *end, char c)
{
    if (end - from < WORD_BYTES) {
        char *p = from;
        while (p < end && *p != c)
            p++;
        return p;
    }
    char *p = from;
    for (; end - p > WORD_BYTES; p += WORD_BYTES) {
        if (const byte_word marks = first_byte_equal_to(load_word(p), c))
            return p + first_marked_byte(marks);
    }
    // The bytes of the last word before p were read already, and none of
    // them is c, so the first mark after them is exact.
    char *const last = end - WORD_BYTES;
    const byte_word marks = first_byte_equal_to(load_word(last), c) >> (BITS_PER_BYTE * uint32_t(p - last));
    return marks ? p + first_marked_byte(marks) : end;
}

} // namespace textsubs

#endif
