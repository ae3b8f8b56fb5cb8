// SPDX-License-Identifier: MIT
// MicroDVD lines: "{start}{end}text" with frame numbers, converted by the
// frame rate (forced or from the profile).
#include "index/timing_rules.h"

namespace textsubs {

namespace {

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
    char *first_close = nullptr, *second_close = nullptr;
    if (line[0] != '{' || !ZNFindAsciiCharacter(line, '}', &first_close) ||
        !ZNFindAsciiCharacter(first_close + 1, '}', &second_close))
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    *first_close = '\0';
    *second_close = '\0';
    uint32_t start_frame = 0, end_frame = 0;
    (void)ZNasciiToUInt32(line + 1, &start_frame);
    // The character after the first "}" (normally "{") may be anything.
    (void)ZNasciiToUInt32(first_close + 2, &end_frame);
    m->start_ms = frame_ms(start_frame, num, den);
    m->end_ms = frame_ms(end_frame, num, den);
    return timing_result::entry;
}

} // namespace textsubs
