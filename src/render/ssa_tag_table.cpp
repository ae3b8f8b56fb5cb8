// SPDX-License-Identifier: MIT
// The override tag names in matching order. Rows 1 to 30 are prefix tests
// that ignore letter case, so a short name takes every tag that begins with
// it and was not taken by an earlier row (a clip tag is read as a colour,
// ‘be1’ as bold). Rows 31 to 34 test only the first character, in lower case.
#include "render/ssa_tag_match.h"

namespace textsubs {

namespace {

template <uint32_t N>
constexpr tag_row prefix(const char (&name)[N], tag_handler handler)
{
    return {name, nullptr, N - 1, tag_match::prefix_ignoring_case, handler};
}

template <uint32_t N>
constexpr tag_row prefix(const char (&name)[N], const char (&other_name)[N], tag_handler handler)
{
    return {name, other_name, N - 1, tag_match::prefix_ignoring_case, handler};
}

template <uint32_t N>
constexpr tag_row first_character(const char (&name)[N], tag_handler handler)
{
    static_assert(N == 2, "a first-character row names one character");
    return {name, nullptr, 1, tag_match::first_character, handler};
}

// Letter case as the prefix rows ignore it.
constexpr char lower_case(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// Whether the first length characters agree, letter case ignored. A row's
// name has no terminator within its length, so a shorter tag stops at its own.
bool same_prefix_ignoring_case(const char *tag, const char *name, uint32_t length)
{
    for (uint32_t i = 0; i < length; i++) {
        if (tag[i] != name[i] && lower_case(tag[i]) != lower_case(name[i]))
            return false;
    }
    return true;
}

bool matches(const char *tag, const char *name, const tag_row &row)
{
    if (row.match == tag_match::first_character)
        return tag[0] == name[0];
    return same_prefix_ignoring_case(tag, name, row.length);
}

} // namespace

constexpr tag_row TAG_ROWS[] = {
    prefix("an", numpad_alignment),                   // 1
    prefix("fscx", horizontal_scale),                 // 2
    prefix("fscy", vertical_scale),                   // 3
    prefix("fsp", letter_spacing),                    // 4
    prefix("fs", font_size),                          // 5
    prefix("fn", font_name),                          // 6
    prefix("fr", rotation),                           // 7
    prefix("bord", border_width),                     // 8
    prefix("shad", shadow_depth),                     // 9
    prefix("c&H", primary_colour),                    // 10
    prefix("c", primary_colour_unclosed),             // 11
    prefix("1c&H", primary_colour),                   // 12
    prefix("2c&H", secondary_colour),                 // 13
    prefix("3c&H", outline_colour),                   // 14
    prefix("4c&H", back_colour),                      // 15
    prefix("alpha&H", primary_alpha),                 // 16
    prefix("1a&H", primary_alpha),                    // 17
    prefix("2a&H", secondary_alpha),                  // 18
    prefix("3a&H", outline_alpha),                    // 19
    prefix("4a&H", back_alpha),                       // 20
    prefix("pos(", position),                         // 21
    prefix("move(", movement),                        // 22
    prefix("fade(", seven_value_fade),                // 23
    prefix("fad", two_value_fade),                    // 24
    prefix("kf", "ko", karaoke_two_letter),           // 25
    prefix("k", karaoke_one_letter),                  // 26
    prefix("b", bold),                                // 27
    prefix("i", italic),                              // 28
    prefix("u", underline),                           // 29
    prefix("s", strikeout),                           // 30
    first_character("a", legacy_alignment),           // 31
    first_character("q", wrapping_mode),              // 32
    first_character("t", transform),                  // 33
    first_character("r", reset_to_style),             // 34
};

static_assert(sizeof TAG_ROWS / sizeof TAG_ROWS[0] == TAG_ROW_COUNT, "the row count is the table's");

namespace {

// The indexes of ssa_tag_match.h, built from the table when compiling.
constexpr bool may_match(const tag_row &row, char byte, uint32_t position)
{
    if (position >= row.length)
        return true;
    if (row.match == tag_match::first_character)
        return byte == row.name[position];
    return lower_case(byte) == lower_case(row.name[position]) ||
           (row.other_name && lower_case(byte) == lower_case(row.other_name[position]));
}

constexpr rows_by_byte index_rows(uint32_t position)
{
    rows_by_byte index = {};
    for (uint32_t byte = 0; byte < BYTE_VALUES; byte++) {
        for (uint32_t i = 0; i < TAG_ROW_COUNT; i++) {
            if (may_match(TAG_ROWS[i], char(byte), position))
                index.rows[byte] |= row_set(1) << i;
        }
    }
    return index;
}

static_assert(TAG_ROW_COUNT <= 8 * sizeof(row_set), "every row has a bit");

// A name as a word, to be compared with a tag's first bytes in one step:
// the tag's word with the case bit set where the name has a letter, cut to
// the name's length, equals the name in lower case exactly when the bytes
// agree with letter case ignored (a byte with the case bit set is a given
// lower-case letter only when it was that letter in either case). A
// first-character row compares its one byte exactly. A tag shorter than the
// name fails at its terminator, which differs from every byte of a name
// with or without the case bit, so the tag need not be measured.
constexpr byte_word LETTER_CASE_BIT = 0x20;

constexpr bool is_letter(char c) { return lower_case(c) >= 'a' && lower_case(c) <= 'z'; }

constexpr name_word word_of(const char *name, const tag_row &row)
{
    name_word w = {0, 0};
    for (uint32_t i = 0; i < row.length; i++) {
        const bool folded = row.match == tag_match::prefix_ignoring_case && is_letter(name[i]);
        w.lowered |= byte_word(uint8_t(folded ? lower_case(name[i]) : name[i])) << (BITS_PER_BYTE * i);
        if (folded)
            w.case_bits |= LETTER_CASE_BIT << (BITS_PER_BYTE * i);
    }
    return w;
}

constexpr table_words words_of_rows()
{
    table_words t = {};
    for (uint32_t i = 0; i < TAG_ROW_COUNT; i++) {
        const tag_row &row = TAG_ROWS[i];
        t.rows[i].name = word_of(row.name, row);
        t.rows[i].other_name = word_of(row.other_name ? row.other_name : row.name, row);
        t.rows[i].length_mask = (byte_word(1) << (BITS_PER_BYTE * row.length)) - 1;
    }
    return t;
}

constexpr bool names_fit_a_word()
{
    for (const tag_row &row : TAG_ROWS) {
        if (row.length >= WORD_BYTES)
            return false;
    }
    return true;
}
static_assert(names_fit_a_word(), "every name is compared as one word, its mask shifted within it");

} // namespace

constexpr rows_by_byte ROWS_BY_FIRST_BYTE = index_rows(0);
constexpr rows_by_byte ROWS_BY_SECOND_BYTE = index_rows(1);
constexpr table_words ROW_WORDS = words_of_rows();

// A one-letter row is taken whatever the second byte is, so a tag that
// begins with the transform's letter gets the first row its first byte
// allows.
static_assert(TAG_ROWS[TRANSFORM_ROW].handler == transform && TAG_ROWS[TRANSFORM_ROW].length == 1 &&
                  first_row(ROWS_BY_FIRST_BYTE.rows[uint8_t(TRANSFORM_LETTER)]) == TRANSFORM_ROW,
              "every tag that begins with the transform's letter takes the transform row");

// Near the end of the text, where no word can be read: byte by byte.
const tag_row *match_tag_by_bytes(const char *name)
{
    for (row_set rows = ROWS_BY_FIRST_BYTE.rows[uint8_t(name[0])]; rows != 0; rows &= rows - 1) {
        const tag_row &row = TAG_ROWS[first_row(rows)];
        if (matches(name, row.name, row) || (row.other_name && matches(name, row.other_name, row)))
            return &row;
    }
    return nullptr;
}

} // namespace textsubs
