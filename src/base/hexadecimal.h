// SPDX-License-Identifier: MIT
// Short runs of hexadecimal digits, read without the platform's conversion.
#ifndef TEXTSUBS_BASE_HEXADECIMAL_H
#define TEXTSUBS_BASE_HEXADECIMAL_H

#include <stdint.h>

#include "zn_platform.h"

namespace textsubs {

// Runs of up to this many digits fit 32 bits.
constexpr uint32_t EXACT_HEX_DIGITS = 8;
constexpr uint32_t NOT_HEX = 16;
constexpr uint32_t BITS_PER_HEX_DIGIT = 4;

// The value of every byte as a hexadecimal digit in either case, or NOT_HEX.
struct hex_digit_values {
    uint8_t of[UINT8_MAX + 1];
};

constexpr hex_digit_values hex_digit_table()
{
    hex_digit_values t = {};
    for (uint32_t byte = 0; byte <= UINT8_MAX; byte++) {
        const char c = char(byte);
        t.of[byte] = c >= '0' && c <= '9'   ? uint8_t(c - '0')
                     : c >= 'a' && c <= 'f' ? uint8_t(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? uint8_t(c - 'A' + 10)
                                            : uint8_t(NOT_HEX);
    }
    return t;
}

inline constexpr hex_digit_values HEX_DIGITS = hex_digit_table();

inline uint32_t hex_digit(char c) { return HEX_DIGITS.of[static_cast<unsigned char>(c)]; }

// A run of 1 to EXACT_HEX_DIGITS digits followed by anything but a digit:
// true with its value, which is what the platform's conversion gives for
// such text. Any other text (blanks, junk, a longer run) is false.
inline bool short_hex_run(const char *text, uint32_t *value)
{
    uint32_t read = 0, digits = 0;
    for (uint32_t d; digits < EXACT_HEX_DIGITS && (d = hex_digit(text[digits])) != NOT_HEX; digits++)
        read = read << BITS_PER_HEX_DIGIT | d;
    if (digits == 0 || hex_digit(text[digits]) != NOT_HEX)
        return false;
    *value = read;
    return true;
}

// ZNasciiHexToUint32 for a caller that does not look at its status.
inline void read_hex_uint32(const char *text, uint32_t *out)
{
    if (!short_hex_run(text, out))
        (void)ZNasciiHexToUint32(text, out);
}

} // namespace textsubs

#endif
