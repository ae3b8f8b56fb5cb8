// SPDX-License-Identifier: MIT
// One pass: runs of ASCII eight bytes at a time, up to the first byte
// outside it, and each other sequence by the ranges of its second byte that
// its lead byte allows.
#include "utf8_check.h"

#include <cstdint>

#include "ascii_words.h"

namespace textsubs_charset {

namespace {



// The sequence length a lead byte begins and the range its second byte must
// fall in (which rules out overlong forms, surrogates and values past
// U+10FFFF); length 0 for a byte that cannot lead.
struct lead_rule {
    unsigned char first, last; // lead bytes
    unsigned length;
    unsigned char second_low, second_high;
};

constexpr lead_rule LEAD_RULES[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

const lead_rule *rule_for(unsigned char lead)
{
    for (const lead_rule &rule : LEAD_RULES) {
        if (lead >= rule.first && lead <= rule.last)
            return &rule;
    }
    return nullptr;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

size_t sequence_length(const unsigned char *data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char lead = data[0];
    if (lead < 0x80)
        return 1;
    const lead_rule *rule = rule_for(lead);
    if (!rule || size < rule->length)
        return 0;
    const unsigned char second = data[1];
    if (second < rule->second_low || second > rule->second_high)
        return 0;
    for (unsigned k = 2; k < rule->length; k++) {
        if (!is_continuation(data[k]))
            return 0;
    }
    return rule->length;
}

bool is_valid_utf8(const unsigned char *data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        if (size - i >= WORD_SIZE) {
            const uint64_t high = high_bits(data + i);
            if (high == 0) {
                i += WORD_SIZE;
                continue;
            }
            i += ascii_before(high);
        }
        const size_t length = sequence_length(data + i, size - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace textsubs_charset
