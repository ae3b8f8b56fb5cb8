// SPDX-License-Identifier: MIT
// SubStation "Dialogue:" lines: Start and End fields found by their event
// columns, written H:MM:SS.CC.
#include "index/timing_rules.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {

constexpr uint32_t CLOCK_FIELD_LENGTH = 11; // "0:00:00.00" and one more character

// Offsets in a field of the separators that are cut, and of the numbers.
const uint32_t CLOCK_SEPARATORS[] = {1, 4, 7, 10};
constexpr uint32_t HOURS = 0, MINUTES = 2, SECONDS = 5, CENTISECONDS = 8;

uint32_t clock_ms(const char *field)
{
    return number_at(field, HOURS) * 3600000u + number_at(field, MINUTES) * 60000u +
           number_at(field, SECONDS) * 1000u + number_at(field, CENTISECONDS) * 10u;
}

// Finds where the fields of both columns begin by counting commas; false
// when the line ends before both are known.
bool locate_fields(char *line, int32_t start_col, int32_t end_col, char **start, char **end)
{
    *start = *end = nullptr;
    int32_t commas = 0;
    char *cursor = line;
    while (!*start || !*end) {
        char *comma = nullptr;
        if (!ZNFindAsciiCharacter(cursor, ',', &comma))
            return false;
        cursor = comma + 1;
        commas++;
        if (commas == start_col)
            *start = cursor;
        if (commas == end_col)
            *end = cursor;
    }
    return true;
}

// Whether the text holds at least length characters before its terminator;
// reads at most length bytes.
bool holds_at_least(const char *text, uint32_t length)
{
    for (uint32_t i = 0; i < length; i++) {
        if (text[i] == '\0')
            return false;
    }
    return true;
}

void cut_clock_field(char *field)
{
    for (uint32_t offset : CLOCK_SEPARATORS)
        field[offset] = '\0';
}

} // namespace

// A script without a Start or without an End column fails the whole scan,
// and so the open, at the first line read, whatever that line holds; a file
// without lines opens with an empty index.
timing_result ssa_timing_line(textsubs_context *h, char *line, uint32_t, timing_need need, timing_match *m)
{
    const int32_t start_col = h->event_columns[EVENT_START];
    const int32_t end_col = h->event_columns[EVENT_END];
    if (start_col == COLUMN_ABSENT || end_col == COLUMN_ABSENT)
        return timing_result::fail;
    if (!ZNNCompareAscii(line, DIALOGUE_PREFIX, DIALOGUE_PREFIX_LENGTH))
        return timing_result::skip;
    char *start = nullptr, *end = nullptr;
    if (!locate_fields(line, start_col, end_col, &start, &end))
        return timing_result::skip;
    // Both fields are measured, then both cut, before either is converted.
    if (!holds_at_least(start, CLOCK_FIELD_LENGTH) || !holds_at_least(end, CLOCK_FIELD_LENGTH))
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    cut_clock_field(start);
    cut_clock_field(end);
    m->start_ms = clock_ms(start);
    m->end_ms = clock_ms(end);
    const uint32_t timer = h->header.timer;
    if (timer != 0) {
        m->start_ms = m->start_ms * 100u / timer;
        m->end_ms = m->end_ms * 100u / timer;
    }
    return timing_result::entry;
}

} // namespace textsubs
