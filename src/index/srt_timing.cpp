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

// Offsets of the two clocks; each is laid out the same way.
constexpr uint32_t START_CLOCK = 0, END_CLOCK = 17;
constexpr clock_layout CLOCK = {{0, 2}, {3, 2}, {6, 2}, {9, 3}, 1};

} // namespace

timing_result srt_timing_line(textsubs_context *h, char *line, timing_need need, timing_match *m)
{
    if (ZNasciiLength(line) < SRT_TIMING_LENGTH || !ZNNCompareAscii(line + ARROW_OFFSET, ARROW, literal_length(ARROW)))
        return timing_result::skip;
    if (need == timing_need::times) {
        for (uint32_t offset : SEPARATOR_OFFSETS)
            line[offset] = '\0';
        m->start_ms = clock_ms(line + START_CLOCK, CLOCK);
        m->end_ms = clock_ms(line + END_CLOCK, CLOCK);
    }
    // The entry's text begins right after its timing line. A failed query
    // skips the line, so it is asked in both passes.
    if (ZNGetCurrentPositionOfFile(h->file, &m->position) != ZN_OK)
        return timing_result::skip;
    m->has_position = true;
    return timing_result::entry;
}

} // namespace textsubs
