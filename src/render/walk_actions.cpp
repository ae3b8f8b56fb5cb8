// SPDX-License-Identifier: MIT
// The actions that every walk over a line shares: appending to the output,
// and copying one character or a stretch of plain text.
#include "base/byte_scan.h"
#include "render/char_size.h"
#include "render/line_render.h"

namespace textsubs {

namespace {

bool is_vertical(const line_render &r) { return r.line->style.angle == VERTICAL_TEXT_ANGLE; }

bool is_single_byte(const line_render &r, char byte) { return char_size(r.handle, uint8_t(byte)) == 1; }

// The first stop of ends at or after from, or limit.
char *bounded_stop(char *from, const char *limit, const bool *ends)
{
    char *end = from;
    while (end < limit && !ends[uint8_t(*end)])
        end++;
    return end;
}

// Stretches shorter than this, as those between the tags of a karaoke line
// are, are copied inline, as two pieces of a power of two that overlap
// where the size is none; a call costs more.
constexpr uint32_t SHORT_STRETCH = 8;
constexpr uint32_t HALF_SHORT_STRETCH = SHORT_STRETCH / 2;
constexpr uint32_t QUARTER_SHORT_STRETCH = SHORT_STRETCH / 4;

template <uint32_t Piece> void copy_ends(char *to, const char *from, uint32_t size)
{
    __builtin_memcpy(to, from, Piece);
    __builtin_memcpy(to + size - Piece, from + size - Piece, Piece);
}

void copy_stretch(char *to, const char *from, uint32_t size)
{
    if (size >= SHORT_STRETCH)
        ZNMemcpy(to, from, size);
    else if (size >= HALF_SHORT_STRETCH)
        copy_ends<HALF_SHORT_STRETCH>(to, from, size);
    else if (size >= QUARTER_SHORT_STRETCH)
        copy_ends<QUARTER_SHORT_STRETCH>(to, from, size);
    else if (size == 1)
        to[0] = from[0];
}

} // namespace

void append_byte(line_render &r, char byte)
{
    uint32_t &length = output_length(r);
    ZNMemcpy(r.out + length, &byte, 1);
    length++;
}

step_result copy_character(line_render &r)
{
    if (*r.cursor == CARRIAGE_RETURN) {
        r.cursor++;
        return step_result::next;
    }
    uint32_t size = char_size(r.handle, uint8_t(*r.cursor));
    const uint32_t left = uint32_t(r.text_end - r.cursor);
    if (size > left)
        size = left; // a character cut short by the end of the text: copy what is there
    const bool vertical = is_vertical(r);
    const uint32_t step = size + (vertical ? 1 : 0);
    uint32_t &length = output_length(r);
    // A step of several bytes must end before the buffer's last byte, so that
    // the terminator never lands inside it; one that does not is left out.
    if (step > 1 && step >= r.out_size - length)
        return step_result::text_done;
    ZNMemcpy(r.out + length, r.cursor, size);
    length += size;
    r.cursor += size;
    if (vertical)
        append_byte(r, LINE_BREAK);
    return step_result::next;
}

step_result copy_text(line_render &r, const stop_bytes &stops)
{
    if (is_vertical(r) || *r.cursor == CARRIAGE_RETURN || !is_single_byte(r, *r.cursor))
        return copy_character(r);
    // Each byte of the stretch is a step of one byte, which goes in while
    // the output length is below the output size.
    uint32_t &length = output_length(r);
    const uint32_t room = r.out_size - length;
    const uint32_t left = uint32_t(r.text_end - r.cursor);
    const char *limit = r.cursor + (left < room ? left : room);
    // One table tells both a stop and, in UTF-8, a byte of several.
    const bool *const ends = r.handle->encoding == TEXTSUBS_ENCODING_SINGLE_BYTE ? stops.has : stops.ends_utf8_stretch;
    // The byte at the cursor was handed over by the step. A zero byte inside
    // the text ends the stretch too; the next step copies it.
    char *end = limit == r.text_end ? first_in_set(r.cursor + 1, ends) : bounded_stop(r.cursor + 1, limit, ends);
    const uint32_t size = uint32_t(end - r.cursor);
    char *const to = r.out + length;
    length += size;
    copy_stretch(to, r.cursor, size);
    r.cursor = end;
    return step_result::next;
}

} // namespace textsubs
