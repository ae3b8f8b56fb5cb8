// SPDX-License-Identifier: MIT
// Per-format rules that recognise a timing entry in one line of a file.
#ifndef TEXTSUBS_INDEX_TIMING_RULES_H
#define TEXTSUBS_INDEX_TIMING_RULES_H

#include <stddef.h>

#include "base/decimal.h"
#include "base/line_facts.h"
#include "index/byte_order_mark.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// Every byte of that buffer is initialised before the first line is read,
// and a line begins at most a byte-order mark after its start, so a rule
// may read this many bytes of any line before it knows the line's length.
// The bytes after a short line's terminator are left from earlier lines: a
// rule reading them must reach the same decision whatever they hold.
constexpr uint32_t TIMING_LINE_PEEK = TIMING_LINE_CAPACITY - UTF8_BOM_LENGTH;

constexpr uint32_t SAMI_NO_END = 0xFFFFFFFFu;

enum class timing_result {
    skip,  // not an entry
    entry, // an entry: times as asked (and for SubRip the position) filled in
    fail,  // the whole pass fails with ZN_ERROR
};

struct timing_match {
    uint32_t start_ms;
    uint32_t end_ms;
    bool has_position; // the rule found the entry position itself
    uint64_t position;
};

// What a pass needs of a line that is an entry: the counting pass only
// that it is one, the filling pass its times too. Whether a line is an
// entry never depends on the times, so both passes recognise the same lines.
enum class timing_need {
    match_only,
    times,
};

// Every number field of a timing line is cut after at most this many
// characters, so its value stays far below where ZNasciiToUInt32 saturates.
constexpr uint32_t CLOCK_NUMBER_MAX_LENGTH = 4;

// The value ZNasciiToUInt32 reads from a number field cut after at most
// width characters (width at most CLOCK_NUMBER_MAX_LENGTH): blanks skipped,
// then the digits up to the first other byte; 0 where none is written.
// Read inline because a timing line holds eight of them; never reads past
// width characters.
inline uint32_t clock_number(const char *field, uint32_t width)
{
    const char *p = field;
    const char *const end = field + width;
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    uint32_t value = 0;
    for (uint32_t digit; p < end && (digit = static_cast<unsigned char>(*p - '0')) <= 9; p++)
        value = value * 10 + digit;
    return value;
}

// Where a number of a clock is, and how many characters it may take before
// the cut that follows it.
struct clock_number_field {
    uint32_t offset;
    uint32_t width;
};

// Where a format writes the numbers of a clock, and what one unit of its
// last number is in milliseconds.
struct clock_layout {
    clock_number_field hours, minutes, seconds, fraction;
    uint32_t fraction_ms;
};

// A number every character of which should be a digit: its value, with
// non_digit set when one is not (the value is then to be read again).
inline uint32_t digits_at(const char *clock, clock_number_field field, bool &non_digit)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < field.width; i++) {
        const uint32_t digit = static_cast<unsigned char>(clock[field.offset + i] - '0');
        non_digit |= digit > 9;
        value = value * 10 + digit;
    }
    return value;
}

// The time of a clock whose fields are cut. Usually every number is written
// with all its digits, which is read without the tests for blanks and ends.
inline uint32_t clock_ms(const char *clock, const clock_layout &layout)
{
    bool non_digit = false;
    uint32_t hours = digits_at(clock, layout.hours, non_digit);
    uint32_t minutes = digits_at(clock, layout.minutes, non_digit);
    uint32_t seconds = digits_at(clock, layout.seconds, non_digit);
    uint32_t fraction = digits_at(clock, layout.fraction, non_digit);
    if (non_digit) {
        hours = clock_number(clock + layout.hours.offset, layout.hours.width);
        minutes = clock_number(clock + layout.minutes.offset, layout.minutes.width);
        seconds = clock_number(clock + layout.seconds.offset, layout.seconds.width);
        fraction = clock_number(clock + layout.fraction.offset, layout.fraction.width);
    }
    return hours * 3600000u + minutes * 60000u + seconds * 1000u + fraction * layout.fraction_ms;
}

// A rule reads and may cut the line in place, and measures it only if it
// needs the length. The times in match are filled in only when need asks
// for them.
typedef timing_result (*timing_rule)(textsubs_context *handle, char *line, timing_need need, timing_match *match);

timing_result srt_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);
timing_result ssa_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);
timing_result microdvd_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);
timing_result sami_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);

// Sorts SubStation entries by start time, equal starts in file order.
void sort_timing_index(textsubs_index_entry *entries, uint32_t count);

} // namespace textsubs

#endif
