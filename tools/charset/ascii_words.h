// SPDX-License-Identifier: MIT
// Eight bytes at a time: whether a word read from text holds a byte outside
// ASCII, and how many ASCII bytes come before the first such byte.
#ifndef TEXTSUBS_CHARSET_ASCII_WORDS_H
#define TEXTSUBS_CHARSET_ASCII_WORDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace textsubs_charset {

constexpr size_t WORD_SIZE = sizeof(uint64_t);

constexpr uint64_t HIGH_BITS = 0x8080808080808080ull;

// The high bit of each byte of the 8 bytes at data, in memory order.
inline uint64_t high_bits(const unsigned char *data)
{
    uint64_t word;
    std::memcpy(&word, data, WORD_SIZE);
    return word & HIGH_BITS;
}

// The ASCII bytes before the first byte whose high bit is set (high is not 0).
inline size_t ascii_before(uint64_t high)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return size_t(__builtin_clzll(high)) / 8;
#else
    return size_t(__builtin_ctzll(high)) / 8;
#endif
}

// Byte k (0 first in memory) of a word read from text.
inline unsigned byte_at(uint64_t word, size_t k)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return unsigned(word >> (8 * (WORD_SIZE - 1 - k))) & 0xFF;
#else
    return unsigned(word >> (8 * k)) & 0xFF;
#endif
}

} // namespace textsubs_charset

#endif
