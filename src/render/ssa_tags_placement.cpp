// SPDX-License-Identifier: MIT
// Override tags that place the whole line: alignment, position, movement,
// fades and the wrapping mode. They write the line record, also from inside
// a transform.
#include "base/byte_words.h"
#include "base/decimal.h"
#include "render/ssa_tags.h"

#include "ssa/script_values.h"

namespace textsubs {

namespace {

constexpr uint32_t OPAQUE = 255;
constexpr uint32_t TRANSPARENT = 0;

// The field that ends at the next separator, from *cursor on up to the tag's
// terminator at end; the separator is cut and *cursor moves past it. False
// when the separator is missing.
bool next_field(char **cursor, char *end, char separator, char **field)
{
    char *const found = find_byte(*cursor, end, separator);
    if (found == end)
        return false;
    *found = '\0';
    *field = *cursor;
    *cursor = found + 1;
    return true;
}

void convert(const char *field, int32_t *out) { ZNasciiToInt32(field, out); }

void convert(const char *field, uint32_t *out) { read_uint32(field, out); }

// The number in the next field, converted at the width of *out; false, and
// *out unchanged, when the separator is missing.
template <typename Number> bool read_number(char **cursor, char *end, char separator, Number *out)
{
    char *field = nullptr;
    if (!next_field(cursor, end, separator, &field))
        return false;
    convert(field, out);
    return true;
}

// The four-number form ends with y2 at the ")" and lasts the whole line.
void whole_line_movement(tag_context &c, char **cursor, char *end)
{
    textsubs_line &line = *c.line;
    if (!read_number(cursor, end, ')', &line.move_y2))
        return;
    line.move_t1 = c.start_ms;
    line.move_t2 = c.end_ms;
    line.has_move = 1;
}

// The six-number form adds two times from the line's start.
void timed_movement(tag_context &c, char **cursor, char *end)
{
    textsubs_line &line = *c.line;
    if (!read_number(cursor, end, ',', &line.move_y2) || !read_number(cursor, end, ',', &line.move_t1) ||
        !read_number(cursor, end, ')', &line.move_t2))
        return;
    line.move_t1 += c.start_ms;
    line.move_t2 += c.start_ms;
    line.has_move = 1;
}

// A seven-value fade names three transparencies, then four times.
constexpr uint32_t textsubs_line::*const FADE_ALPHAS[] = {
    &textsubs_line::fade_a1,
    &textsubs_line::fade_a2,
    &textsubs_line::fade_a3,
};
constexpr uint32_t textsubs_line::*const FADE_TIMES[] = {
    &textsubs_line::fade_t1,
    &textsubs_line::fade_t2,
    &textsubs_line::fade_t3,
    &textsubs_line::fade_t4,
};

} // namespace

void numpad_alignment(tag_context &c, const tag_text &tag)
{
    uint32_t number = 0;
    read_uint32(tag.argument, &number);
    const alignment a = keypad_alignment(number);
    c.line->style.halign = a.halign;
    c.line->style.valign = a.valign;
}

void legacy_alignment(tag_context &c, const tag_text &tag)
{
    uint32_t number = 0;
    read_uint32(tag.argument, &number);
    const alignment a = legacy_alignment_of(number);
    if (a.halign != KEEP_HALIGN)
        c.line->style.halign = a.halign;
    c.line->style.valign = a.valign;
}

// ‘pos(x,y)’: without a "," the tag is skipped. The ")" is cut as the tag's
// last character before the "," is, so that a tag ending in its "," still
// reads x whole.
void position(tag_context &c, const tag_text &tag)
{
    char *const comma = find_byte(tag.argument, tag.end, ',');
    if (comma == tag.end)
        return;
    remove_last_character(tag);
    *comma = '\0';
    ZNasciiToInt32(tag.argument, &c.line->pos_x);
    ZNasciiToInt32(comma + 1, &c.line->pos_y);
    c.line->has_pos = 1;
}

// Each number is stored as soon as the separator after it is found; a tag
// that runs out of separators stops there, sets no flag and shifts no time.
void movement(tag_context &c, const tag_text &tag)
{
    textsubs_line &line = *c.line;
    char *cursor = tag.argument;
    if (!read_number(&cursor, tag.end, ',', &line.move_x1) || !read_number(&cursor, tag.end, ',', &line.move_y1) ||
        !read_number(&cursor, tag.end, ',', &line.move_x2))
        return;
    if (find_byte(cursor, tag.end, ',') != tag.end)
        timed_movement(c, &cursor, tag.end);
    else
        whole_line_movement(c, &cursor, tag.end);
}

// Same storing rule as the movement: alphas go in inverted as they are read,
// times only get the line's start once all seven values are there.
void seven_value_fade(tag_context &c, const tag_text &tag)
{
    textsubs_line &line = *c.line;
    char *cursor = tag.argument;
    for (uint32_t textsubs_line::*alpha : FADE_ALPHAS) {
        uint32_t transparency = 0;
        if (!read_number(&cursor, tag.end, ',', &transparency))
            return;
        line.*alpha = OPAQUE - transparency;
    }
    const uint32_t time_count = sizeof FADE_TIMES / sizeof FADE_TIMES[0];
    for (uint32_t i = 0; i < time_count; i++) {
        if (!read_number(&cursor, tag.end, i + 1 < time_count ? ',' : ')', &(line.*FADE_TIMES[i])))
            return;
    }
    for (uint32_t textsubs_line::*time : FADE_TIMES)
        line.*time += c.start_ms;
    line.has_fade = 1;
}

// ‘fad(in,out)’ or ‘fadN’ (N both ways): a fade-in from the line's start and
// a fade-out to its end.
void two_value_fade(tag_context &c, const tag_text &tag)
{
    uint32_t fade_in = 0;
    uint32_t fade_out = 0;
    if (tag.argument[0] == '(') {
        char *cursor = tag.argument + 1;
        if (read_number(&cursor, tag.end, ',', &fade_in))
            read_number(&cursor, tag.end, ')', &fade_out);
    } else {
        ZNasciiToUInt32(tag.argument, &fade_in);
        fade_out = fade_in;
    }
    textsubs_line &line = *c.line;
    line.fade_a1 = TRANSPARENT;
    line.fade_a2 = OPAQUE;
    line.fade_a3 = TRANSPARENT;
    line.fade_t1 = c.start_ms;
    line.fade_t2 = c.start_ms + fade_in;
    line.fade_t3 = c.end_ms - fade_out;
    line.fade_t4 = c.end_ms;
    line.has_fade = 1;
}

void wrapping_mode(tag_context &c, const tag_text &tag)
{
    uint8_t number = 0;
    ZNasciiToUInt8(tag.argument, &number);
    c.line->wrap_style = wrap_style_code(number);
}

} // namespace textsubs
