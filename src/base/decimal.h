// SPDX-License-Identifier: MIT
// Short runs of decimal digits, read without the platform's conversions.
#ifndef TEXTSUBS_BASE_DECIMAL_H
#define TEXTSUBS_BASE_DECIMAL_H

#include <stddef.h>
#include <stdint.h>

#include "zn_platform.h"

namespace textsubs {

// Runs of up to this many digits cannot reach INT32_MAX, nor so UINT32_MAX.
constexpr uint32_t EXACT_DIGITS = 9;

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// The digits text begins with, at most EXACT_DIGITS of them: how many, with
// their value. The terminator is no digit, so the walk stops on it at the
// latest.
inline uint32_t leading_digits(const char *text, uint32_t *value)
{
    uint32_t read = 0, digits = 0;
    for (; digits < EXACT_DIGITS && is_digit(text[digits]); digits++)
        read = read * 10 + uint32_t(text[digits] - '0');
    *value = read;
    return digits;
}

// A run of 1 to EXACT_DIGITS digits followed by anything but a digit: true
// with its value, which is what every conversion of the platform gives for
// such text. Any other text (blanks, a sign, junk, a longer number) is false.
inline bool short_digit_run(const char *text, uint32_t *value)
{
    uint32_t read = 0;
    const uint32_t digits = leading_digits(text, &read);
    if (digits == 0 || is_digit(text[digits]))
        return false;
    *value = read;
    return true;
}

// short_digit_run for text that ends at end (not included) rather than at a
// terminator: end counts as a byte that is no digit.
inline bool short_digit_run(const char *text, const char *end, uint32_t *value)
{
    uint32_t read = 0, digits = 0;
    for (; digits < EXACT_DIGITS && text + digits < end && is_digit(text[digits]); digits++)
        read = read * 10 + uint32_t(text[digits] - '0');
    if (digits == 0 || (text + digits < end && is_digit(text[digits])))
        return false;
    *value = read;
    return true;
}

// ZNasciiToUInt32 for a caller that does not look at its status.
inline void read_uint32(const char *text, uint32_t *out)
{
    if (!short_digit_run(text, out))
        (void)ZNasciiToUInt32(text, out);
}

// A field of digits only, whose terminator is at cut, short enough never to
// saturate: true with its value. Frame numbers and SAMI start times are
// nearly always such fields.
inline bool digits_only_field(const char *field, const char *cut, uint32_t *value)
{
    const ptrdiff_t length = cut - field;
    if (length >= 1 && length <= ptrdiff_t(EXACT_DIGITS)) {
        uint32_t read = 0;
        bool non_digit = false;
        for (const char *p = field; p < cut; p++) {
            non_digit |= !is_digit(*p);
            read = read * 10 + uint32_t(static_cast<unsigned char>(*p - '0'));
        }
        if (!non_digit) {
            *value = read;
            return true;
        }
    }
    return false;
}

// The value ZNasciiToUInt32 reads from text, its status not looked at.
inline uint32_t platform_uint32(const char *text)
{
    uint32_t value = 0;
    (void)ZNasciiToUInt32(text, &value);
    return value;
}

// The value ZNasciiToUInt32 reads from field, whose terminator is at cut:
// a field of digits only is read inline; any other goes to the platform.
inline uint32_t decimal_field(const char *field, const char *cut)
{
    uint32_t value = 0;
    if (digits_only_field(field, cut, &value))
        return value;
    return platform_uint32(field);
}

} // namespace textsubs

#endif
