// SPDX-License-Identifier: MIT
// SubStation "Dialogue:" lines: Start and End fields found by their event
// columns, written H:MM:SS.CC.
#include "base/byte_words.h"
#include "index/timing_rules.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {

// Signed, to compare with the distances between pointers.
constexpr ptrdiff_t CLOCK_FIELD_LENGTH = SSA_CLOCK_FIELD_LENGTH;

// Offsets in a field of the separators that are cut, and of the numbers.
const uint32_t CLOCK_SEPARATORS[] = {1, 4, 7, 10};
constexpr clock_layout CLOCK = {{0, 1}, {2, 2}, {5, 2}, {8, 2}, 10};

// A timer (a speed in percent) that leaves the clocks as written: the
// largest clock, 9:99:99.99, times 100 stays within 32 bits, so scaling by
// it would give every clock back unchanged.
constexpr uint32_t TIMER_AS_WRITTEN = 100;
constexpr uint64_t LARGEST_CLOCK_MS = 9 * 3600000ull + 99 * 60000ull + 99 * 1000ull + 99 * 10ull;
static_assert(LARGEST_CLOCK_MS * TIMER_AS_WRITTEN <= UINT32_MAX, "scaling at 100 % never wraps");

// Whether the line begins with the event prefix, tested on every line of
// the script: its first word against the prefix's first eight bytes, then
// the rest byte by byte. The buffer holds the bytes whatever the line's
// length, and a short line's terminator differs from every byte of the
// prefix, so the stale bytes after it never decide.
constexpr byte_word word_of_literal(const char *text)
{
    byte_word word = 0;
    for (uint32_t i = 0; i < WORD_BYTES; i++)
        word |= byte_word(static_cast<unsigned char>(text[i])) << (BITS_PER_BYTE * i);
    return word;
}
static_assert(DIALOGUE_PREFIX_LENGTH >= WORD_BYTES, "the prefix fills its first word");
static_assert(DIALOGUE_PREFIX_LENGTH <= TIMING_LINE_PEEK, "the prefix is read before the length");
constexpr byte_word DIALOGUE_FIRST_WORD = word_of_literal(DIALOGUE_PREFIX);

bool starts_with_dialogue(const char *line)
{
    if (load_word(line) != DIALOGUE_FIRST_WORD)
        return false;
    return begins_with(line + WORD_BYTES, DIALOGUE_PREFIX + WORD_BYTES, DIALOGUE_PREFIX_LENGTH - WORD_BYTES);
}

// Finds where the fields of both columns begin by counting commas from the
// line's start, in one walk that ends at the later of the two; false when
// the line ends before both are known. The prefix holds no comma, so the
// walk may begin after it. It reads only words that lie wholly before the
// line's terminator: a comma among the last bytes that fill no word could
// begin no field long enough for a clock. The line is not measured: the
// walk stops at the first word that holds a zero byte, or at the peek limit,
// which no whole word of the longest line reaches past.
bool locate_fields(char *from, const char *peek_end, int32_t start_col, int32_t end_col, char **start_field,
                   char **end_field)
{
    char *start = nullptr, *end = nullptr;
    int32_t count = 0;
    for (char *c = from; peek_end - c >= WORD_BYTES; c += WORD_BYTES) {
        const byte_word word = load_word(c);
        if (zero_bytes(word) != 0)
            return false;
        for (byte_word commas = bytes_equal_to(word, FIELD_SEPARATOR); commas != 0; commas &= commas - 1) {
            char *const comma = c + first_marked_byte(commas);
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
static_assert(WORD_BYTES <= CLOCK_FIELD_LENGTH + 1, "a comma the walk leaves out begins too short a field");
// The end of the last whole word of the longest line a timing line buffer
// holds, counted from the line's start, that the walk from the prefix reads.
constexpr uint32_t LONGEST_LINE = TIMING_LINE_CAPACITY - 1;
constexpr uint32_t LAST_WHOLE_WORD_END =
    DIALOGUE_PREFIX_LENGTH + (LONGEST_LINE - DIALOGUE_PREFIX_LENGTH) / WORD_BYTES * WORD_BYTES;
static_assert(LAST_WHOLE_WORD_END <= TIMING_LINE_PEEK, "the peek limit cuts no word the line holds whole");

// Whether a field holds a whole clock before the line ends: no zero byte
// among its first CLOCK_FIELD_LENGTH. Read as two words that overlap where
// they lie within the peek limit; measured otherwise.
bool holds_clock(const char *field, const char *line, const char *peek_end)
{
    if (peek_end - field < CLOCK_FIELD_LENGTH)
        return line + ZNasciiLength(line) - field >= CLOCK_FIELD_LENGTH;
    return (zero_bytes(load_word(field)) | zero_bytes(load_word(field + CLOCK_FIELD_LENGTH - WORD_BYTES))) == 0;
}
static_assert(2 * WORD_BYTES >= CLOCK_FIELD_LENGTH, "two words cover a clock field");

void cut_clock_field(char *field)
{
    for (uint32_t offset : CLOCK_SEPARATORS)
        field[offset] = '\0';
}

// A clock as written "H:MM:SS.CC" (its separators cut or not), read from
// the word of its bytes 2 to 9, where the two-digit numbers stand at bytes
// 0, 3 and 6 of the word. Each byte xor '0' is its digit's value when it is
// one, below 10; every other byte gives 10 or more.
constexpr uint32_t PAIRS_OFFSET = 2;
constexpr byte_word PAIR_DIGITS = 0xFFFF00FFFF00FFFFull; // the digits of the word
constexpr byte_word HIGH_NIBBLES = 0xF0 * EVERY_BYTE;
constexpr byte_word LOW_NIBBLES = 0x0F * EVERY_BYTE;
constexpr byte_word TEN_OR_MORE = 0x06 * EVERY_BYTE; // pushes 10..15 into bit 4
constexpr byte_word BIT_FOUR = 0x10 * EVERY_BYTE;
constexpr uint32_t DIGIT_BASE = 10;
constexpr uint32_t BYTE_MASK = 0xFF;
constexpr uint32_t MINUTES_BYTE = 0, SECONDS_BYTE = 3, FRACTION_BYTE = 6;
static_assert(CLOCK.minutes.offset == PAIRS_OFFSET + MINUTES_BYTE && CLOCK.seconds.offset == PAIRS_OFFSET + SECONDS_BYTE &&
                  CLOCK.fraction.offset == PAIRS_OFFSET + FRACTION_BYTE && CLOCK.hours.offset == 0 &&
                  CLOCK.hours.width == 1,
              "the word read matches the clock's layout");

// A clock with a number that is not all digits, read field by field; out
// of line, so that the usual clock is read with no registers to save.
__attribute__((noinline, cold)) uint32_t read_clock_by_fields(const char *clock) { return clock_ms(clock, CLOCK); }

// The clock's time, as clock_ms gives it; the digits are read from one word
// when all seven are digits, and field by field otherwise.
uint32_t read_clock(const char *clock)
{
    const byte_word values = load_word(clock + PAIRS_OFFSET) ^ (EVERY_BYTE * static_cast<unsigned char>('0'));
    const uint32_t hours = static_cast<unsigned char>(clock[0] ^ '0');
    const byte_word not_digit = (values & HIGH_NIBBLES) | (((values & LOW_NIBBLES) + TEN_OR_MORE) & BIT_FOUR);
    if ((not_digit & PAIR_DIGITS) != 0 || hours >= DIGIT_BASE)
        return read_clock_by_fields(clock);
    // Each byte becomes ten times its digit plus the next byte's digit: at
    // most 99, so no byte carries into the next.
    const byte_word digits = values & PAIR_DIGITS;
    const byte_word pairs = digits * DIGIT_BASE + (digits >> BITS_PER_BYTE);
    const uint32_t minutes = uint32_t(pairs >> (BITS_PER_BYTE * MINUTES_BYTE)) & BYTE_MASK;
    const uint32_t seconds = uint32_t(pairs >> (BITS_PER_BYTE * SECONDS_BYTE)) & BYTE_MASK;
    const uint32_t fraction = uint32_t(pairs >> (BITS_PER_BYTE * FRACTION_BYTE)) & BYTE_MASK;
    return hours * 3600000u + minutes * 60000u + seconds * 1000u + fraction * CLOCK.fraction_ms;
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
    const char *const peek_end = line + TIMING_LINE_PEEK;
    char *start = nullptr, *end = nullptr;
    if (!locate_fields(line + DIALOGUE_PREFIX_LENGTH, peek_end, start_col, end_col, &start, &end))
        return timing_result::skip;
    // Both fields are measured, then both cut, before either is converted.
    if (!holds_clock(start, line, peek_end) || !holds_clock(end, line, peek_end))
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    cut_clock_field(start);
    cut_clock_field(end);
    m->start_ms = read_clock(start);
    m->end_ms = read_clock(end);
    const uint32_t timer = h->header.timer;
    if (timer != 0 && timer != TIMER_AS_WRITTEN) {
        m->start_ms = m->start_ms * 100u / timer;
        m->end_ms = m->end_ms * 100u / timer;
    }
    return timing_result::entry;
}

} // namespace textsubs
