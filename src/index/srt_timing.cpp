// SPDX-License-Identifier: MIT
// SubRip timing lines: "00:00:01,500 --> 00:00:04,000" at fixed offsets.
#include "base/literals.h"
#include "index/timing_rules.h"

namespace textsubs {

namespace {

constexpr uint32_t SRT_TIMING_LENGTH = 29; // "00:00:00,000 --> 00:00:00,000"
constexpr uint32_t ARROW_OFFSET = 13;
const char ARROW[] = "-->";

// Offsets of the separators that are cut, and of the numbers they end.
const uint32_t SEPARATOR_OFFSETS[] = {2, 5, 8, 12, 19, 22, 25, 29};

struct clock_fields {
    uint32_t hours, minutes, seconds, millis;
};
const clock_fields START_FIELDS = {0, 3, 6, 9};
const clock_fields END_FIELDS = {17, 20, 23, 26};

uint32_t time_ms(const char *line, const clock_fields &f)
{
    return number_at(line, f.hours) * 3600000u + number_at(line, f.minutes) * 60000u +
           number_at(line, f.seconds) * 1000u + number_at(line, f.millis);
}

} // namespace

timing_result srt_timing_line(textsubs_context *h, char *line, uint32_t len, timing_need need, timing_match *m)
{
    if (len < SRT_TIMING_LENGTH || !ZNNCompareAscii(line + ARROW_OFFSET, ARROW, literal_length(ARROW)))
        return timing_result::skip;
    if (need == timing_need::times) {
        for (uint32_t offset : SEPARATOR_OFFSETS)
            line[offset] = '\0';
        m->start_ms = time_ms(line, START_FIELDS);
        m->end_ms = time_ms(line, END_FIELDS);
    }
    // The entry's text begins right after its timing line. A failed query
    // skips the line, so it is asked in both passes.
    if (ZNGetCurrentPositionOfFile(h->file, &m->position) != ZN_OK)
        return timing_result::skip;
    m->has_position = true;
    return timing_result::entry;
}

} // namespace textsubs
