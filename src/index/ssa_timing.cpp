// SPDX-License-Identifier: MIT
// SubStation "Dialogue:" lines: Start and End fields found by their event
// columns, written H:MM:SS.CC.
#include "index/timing_rules.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {

constexpr int32_t CLOCK_FIELD_LENGTH = 11; // "0:00:00.00" and one more character

// Offsets in a field of the separators that are cut, and of the numbers.
const uint32_t CLOCK_SEPARATORS[] = {1, 4, 7, 10};
constexpr clock_layout CLOCK = {{0, 1}, {2, 2}, {5, 2}, {8, 2}, 10};

constexpr char COLUMN_SEPARATOR = ',';

// Whether the line begins with the event prefix; compared inline, as every
// line of the script is tested. The terminator differs from every byte of
// the prefix, so the loop stops at it.
bool starts_with_dialogue(const char *line)
{
    for (uint32_t i = 0; i < DIALOGUE_PREFIX_LENGTH; i++) {
        if (line[i] != DIALOGUE_PREFIX[i])
            return false;
    }
    return true;
}

constexpr bool holds_no_comma(const char *text)
{
    return *text == '\0' || (*text != COLUMN_SEPARATOR && holds_no_comma(text + 1));
}
static_assert(holds_no_comma(DIALOGUE_PREFIX), "the comma walk begins after the prefix");

// Finds where the fields of both columns begin by counting commas from the
// line's start, in one walk that ends at the later of the two; false when
// the line ends before both are known. The prefix holds no comma, so the
// walk may begin after it.
bool locate_fields(char *from, const char *line_end, int32_t start_col, int32_t end_col, char **start, char **end)
{
    *start = *end = nullptr;
    int32_t commas = 0;
    for (char *c = from; c < line_end; c++) {
        if (*c != COLUMN_SEPARATOR)
            continue;
        commas++;
        if (commas == start_col)
            *start = c + 1;
        if (commas == end_col)
            *end = c + 1;
        if (*start && *end)
            return true;
    }
    return false;
}

// Whether a field holds a whole clock before the line ends.
bool holds_clock(const char *field, const char *line_end) { return line_end - field >= CLOCK_FIELD_LENGTH; }

void cut_clock_field(char *field)
{
    for (uint32_t offset : CLOCK_SEPARATORS)
        field[offset] = '\0';
}

} // namespace

// A script without a Start or without an End column fails the whole scan,
// and so the open, at the first line read, whatever that line holds; a file
// without lines opens with an empty index.
timing_result ssa_timing_line(textsubs_context *h, char *line, timing_need need, timing_match *m)
{
    const int32_t start_col = h->event_columns[EVENT_START];
    const int32_t end_col = h->event_columns[EVENT_END];
    if (start_col == COLUMN_ABSENT || end_col == COLUMN_ABSENT)
        return timing_result::fail;
    if (!starts_with_dialogue(line))
        return timing_result::skip;
    const char *const line_end = line + ZNasciiLength(line);
    char *start = nullptr, *end = nullptr;
    if (!locate_fields(line + DIALOGUE_PREFIX_LENGTH, line_end, start_col, end_col, &start, &end))
        return timing_result::skip;
    // Both fields are measured, then both cut, before either is converted.
    if (!holds_clock(start, line_end) || !holds_clock(end, line_end))
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    cut_clock_field(start);
    cut_clock_field(end);
    m->start_ms = clock_ms(start, CLOCK);
    m->end_ms = clock_ms(end, CLOCK);
    const uint32_t timer = h->header.timer;
    if (timer != 0) {
        m->start_ms = m->start_ms * 100u / timer;
        m->end_ms = m->end_ms * 100u / timer;
    }
    return timing_result::entry;
}

} // namespace textsubs
