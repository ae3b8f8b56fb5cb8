// The override tag names in matching order. Rows 1 to 30 are prefix tests
// that ignore letter case, so a short name takes every tag that begins with
// it and was not taken by an earlier row (a clip tag is read as a colour,
// ‘be1’ as bold). Rows 31 to 34 test only the first character, in lower case.
#include "render/ssa_tags.h"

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

bool matches(const char *tag, const char *name, const tag_row &row)
{
    if (row.match == tag_match::first_character)
        return tag[0] == name[0];
    return ZNNCompareAsciiCaseInsensitively(tag, name, row.length) != 0;
}

} // namespace

const tag_row TAG_ROWS[] = {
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

const uint32_t TAG_ROW_COUNT = sizeof TAG_ROWS / sizeof TAG_ROWS[0];

const tag_row *match_tag(const char *name)
{
    for (const tag_row &row : TAG_ROWS) {
        if (matches(name, row.name, row) || (row.other_name && matches(name, row.other_name, row)))
            return &row;
    }
    return nullptr;
}

} // namespace textsubs
