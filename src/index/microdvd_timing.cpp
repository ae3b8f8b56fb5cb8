// SPDX-License-Identifier: MIT
// MicroDVD lines: "{start}{end}text" with frame numbers, converted by the
// frame rate (forced or from the profile).
#include "index/timing_rules.h"

namespace textsubs {

namespace {

// The first "}" from text on, or null when the line ends first. A byte loop
// costs less than a platform search here: the frame numbers are short.
char *find_close(char *text)
{
    for (char *c = text; *c != '\0'; c++) {
        if (*c == MICRODVD_FRAME_CLOSE)
            return c;
    }
    return nullptr;
}

bool has_two_closes(char *line)
{
    char *const first_close = find_close(line + 1);
    return first_close && find_close(first_close + 1);
}

// A frame field of 1 to EXACT_DIGITS digits closed by "}", read in
// the one walk that finds its close. Anything else (junk, blanks, signs,
// long numbers) is left to the general reading: close is then null.
struct short_field {
    char *close;
    uint32_t value;
};

short_field read_short_field(char *field)
{
    uint32_t value = 0;
    const uint32_t digits = leading_digits(field, &value);
    if (digits == 0 || field[digits] != MICRODVD_FRAME_CLOSE)
        return {nullptr, 0};
    return {field + digits, value};
}

// Start and end frames of a line opening with "{", cut at both closes, or
// false when it holds fewer than two "}". The general path finds both closes
// first and reads the numbers between; the short path reads them in the same
// walk.
struct frame_fields {
    char *first_close;
    char *second_close;
    uint32_t start_frame;
    uint32_t end_frame;
};

bool split_frames(char *line, frame_fields *f)
{
    const short_field start = read_short_field(line + 1);
    // The byte after the first "}" must be neither the terminator nor the
    // second "}" for the end field to start two bytes on.
    if (start.close && start.close[1] != '\0' && start.close[1] != MICRODVD_FRAME_CLOSE) {
        const short_field end = read_short_field(start.close + 2);
        if (end.close) {
            *f = {start.close, end.close, start.value, end.value};
            *start.close = '\0';
            *end.close = '\0';
            return true;
        }
    }
    char *const first_close = find_close(line + 1);
    char *const second_close = first_close ? find_close(first_close + 1) : nullptr;
    if (!second_close)
        return false;
    // The character after the first "}" (normally "{") may be anything; when
    // it is the second "}", the end frame is read from the text after it.
    char *const end_field = first_close + 2;
    *f = {first_close, second_close, 0, 0};
    *first_close = '\0';
    *second_close = '\0';
    f->start_frame = decimal_field(line + 1, first_close);
    f->end_frame = decimal_field(end_field, end_field <= second_close ? second_close : end_field);
    return true;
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
    if (uint64_t(num) * den == 0) // either is zero: one test instead of two
        return timing_result::fail;
    if (line[0] != MICRODVD_FRAME_OPEN)
        return timing_result::skip;
    if (need == timing_need::match_only)
        return has_two_closes(line) ? timing_result::entry : timing_result::skip;
    frame_fields f;
    if (!split_frames(line, &f))
        return timing_result::skip;
    m->start_ms = frame_ms(f.start_frame, num, den);
    m->end_ms = frame_ms(f.end_frame, num, den);
    return timing_result::entry;
}

} // namespace textsubs
