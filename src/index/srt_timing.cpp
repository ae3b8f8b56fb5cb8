// SPDX-License-Identifier: MIT
// SubRip timing lines: "00:00:01,500 --> 00:00:04,000" at fixed offsets.
#include "base/literals.h"
#include "index/timing_rules.h"

namespace textsubs {

namespace {

static_assert(SRT_ARROW_OFFSET + literal_length(SRT_ARROW) <= TIMING_LINE_PEEK, "the arrow is read before the length");

// Offsets of the two clocks; each is laid out the same way. Each number
// ends where its separator is, which clock_ms does not read past.
constexpr uint32_t START_CLOCK = 0, END_CLOCK = 17;
constexpr clock_layout CLOCK = {{0, 2}, {3, 2}, {6, 2}, {9, 3}, 1};

// Whether the arrow stands at its offset. Read before the line is measured,
// as most lines have no arrow there; on a line too short to hold it the
// bytes compared are left from earlier lines, and the length test that
// follows rejects the line whatever they are.
bool has_arrow(const char *line) { return begins_with(line + SRT_ARROW_OFFSET, SRT_ARROW); }

} // namespace

timing_result srt_timing_line(textsubs_context *h, char *line, timing_need need, timing_match *m)
{
    if (!has_arrow(line) || ZNasciiLength(line) < SRT_TIMING_LENGTH)
        return timing_result::skip;
    if (need == timing_need::times) {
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
