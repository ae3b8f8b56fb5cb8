// SPDX-License-Identifier: MIT
// SubStation "Dialogue:" lines: Start and End fields found by their event
// columns, written H:MM:SS.CC.
#include "index/timing_rules.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {

// Offsets in a field of the separators that are cut, and of the numbers.
const uint32_t CLOCK_SEPARATORS[] = {1, 4, 7, 10};
constexpr clock_layout CLOCK = {{0, 1}, {2, 2}, {5, 2}, {8, 2}, 10};

// A timer (a speed in percent) that leaves the clocks as written: the
// largest clock, 9:99:99.99, times 100 stays within 32 bits, so scaling by
// it would give every clock back unchanged.
constexpr uint32_t TIMER_AS_WRITTEN = 100;
constexpr uint64_t LARGEST_CLOCK_MS = 9 * 3600000ull + 99 * 60000ull + 99 * 1000ull + 99 * 10ull;
static_assert(LARGEST_CLOCK_MS * TIMER_AS_WRITTEN <= UINT32_MAX, "scaling at 100 % never wraps");

// The commas of an event line are looked for eight bytes at a time.
typedef uint64_t byte_word;
constexpr uint32_t WORD_BYTES = sizeof(byte_word);
constexpr byte_word EVERY_BYTE = 0x0101010101010101ull;
constexpr byte_word LOW_SEVEN_BITS = 0x7F * EVERY_BYTE;

// Eight bytes with the first in the lowest bits, whatever the byte order.
byte_word load_word(const char *bytes)
{
    byte_word word = 0;
    for (uint32_t i = 0; i < WORD_BYTES; i++)
        word |= byte_word(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return word;
}

// The top bit of every byte of word that is a comma, and no other bit;
// the sum stays within each byte, so no byte disturbs the next.
byte_word comma_bytes(byte_word word)
{
    const byte_word zero_where_comma = word ^ (EVERY_BYTE * static_cast<unsigned char>(FIELD_SEPARATOR));
    return ~(((zero_where_comma & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | zero_where_comma | LOW_SEVEN_BITS);
}

// Finds where the fields of both columns begin by counting commas from the
// line's start, in one walk that ends at the later of the two; false when
// the line ends before both are known. The prefix holds no comma, so the
// walk may begin after it. It reads whole words only: a comma among the last
// bytes that fill no word could begin no field long enough for a clock.
bool locate_fields(char *from, const char *line_end, int32_t start_col, int32_t end_col, char **start_field,
                   char **end_field)
{
    char *start = nullptr, *end = nullptr;
    int32_t count = 0;
    for (char *c = from; line_end - c >= WORD_BYTES; c += WORD_BYTES) {
        for (byte_word commas = comma_bytes(load_word(c)); commas != 0; commas &= commas - 1) {
            char *const comma = c + __builtin_ctzll(commas) / 8;
            count++;
            if (count == start_col)
                start = comma + 1;
            if (count == end_col)
                end = comma + 1;
            if (start && end) {
                *start_field = start;
                *end_field = end;
                return true;
            }
        }
    }
    return false;
}
static_assert(WORD_BYTES <= SSA_CLOCK_FIELD_LENGTH + 1, "a comma the walk leaves out begins too short a field");

// Whether a field holds a whole clock before the line ends.
bool holds_clock(const char *field, const char *line_end)
{
    return line_end - field >= ptrdiff_t(SSA_CLOCK_FIELD_LENGTH);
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
timing_result ssa_timing_line(textsubs_context *h, char *line, timing_need need, timing_match *m)
{
    const int32_t start_col = h->event_columns[EVENT_START];
    const int32_t end_col = h->event_columns[EVENT_END];
    if (start_col == COLUMN_ABSENT || end_col == COLUMN_ABSENT)
        return timing_result::fail;
    if (!begins_with(line, DIALOGUE_PREFIX))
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
    if (timer != 0 && timer != TIMER_AS_WRITTEN) {
        m->start_ms = m->start_ms * 100u / timer;
        m->end_ms = m->end_ms * 100u / timer;
    }
    return timing_result::entry;
}

} // namespace textsubs
