// SPDX-License-Identifier: MIT
// MicroDVD lines: "{start}{end}text" with frame numbers, converted by the
// frame rate (forced or from the profile).
#include "index/timing_rules.h"

namespace textsubs {

namespace {

constexpr char FRAME_OPEN = '{';
constexpr char FRAME_CLOSE = '}';

// The first "}" from text on, or null when the line ends first. A byte loop
// costs less than a platform search here: the frame numbers are short.
char *find_close(char *text)
{
    for (char *c = text; *c != '\0'; c++) {
        if (*c == FRAME_CLOSE)
            return c;
    }
    return nullptr;
}

uint32_t frame_ms(uint32_t frame, uint32_t num, uint32_t den)
{
    // The product is formed in 64 bits before the division; unsigned wrap is the rule.
    return uint32_t(uint64_t(frame) * 1000u * den / num);
}

} // namespace

timing_result microdvd_timing_line(textsubs_context *h, char *line, timing_need need, timing_match *m)
{
    const uint32_t num = h->rate_forced == 1 ? h->forced_rate_num : h->frame_rate_num;
    const uint32_t den = h->rate_forced == 1 ? h->forced_rate_den : h->frame_rate_den;
    if (num == 0 || den == 0)
        return timing_result::fail;
    if (line[0] != FRAME_OPEN)
        return timing_result::skip;
    char *const first_close = find_close(line + 1);
    char *const second_close = first_close ? find_close(first_close + 1) : nullptr;
    if (!second_close)
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    *first_close = '\0';
    *second_close = '\0';
    // The character after the first "}" (normally "{") may be anything; when
    // it is the second "}", the end frame is read from the text after it.
    char *const end_field = first_close + 2;
    const uint32_t start_frame = decimal_field(line + 1, first_close);
    const uint32_t end_frame = decimal_field(end_field, end_field <= second_close ? second_close : end_field);
    m->start_ms = frame_ms(start_frame, num, den);
    m->end_ms = frame_ms(end_frame, num, den);
    return timing_result::entry;
}

} // namespace textsubs
