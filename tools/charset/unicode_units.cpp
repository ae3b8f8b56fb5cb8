// SPDX-License-Identifier: MIT
#include "unicode_units.h"

#include <cstdint>

#include "statistical.h"

namespace textsubs_charset {

namespace {

// Looks a charset name up as a unit form, then turns the bytes into UTF-8 in one pass over the
// units. Each step reads a unit, joins a surrogate pair where there is one, swaps what is no
// character for U+FFFD, and writes up to four bytes. Room for the whole result is made before the
// loop, which therefore never reallocates.
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr uint32_t BYTE_ORDER_MARK = 0xFEFF;
constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;
constexpr uint32_t HIGH_SURROGATE = 0xD800, LOW_SURROGATE = 0xDC00, SURROGATE_END = 0xE000;
constexpr size_t LONGEST_FORM = 4; // bytes of UTF-8 for one code point

struct unit_name {
    const char *folded;
    unit_form form;
};

// Names stand here as folded_name leaves them, so "utf-16le" is found as UTF16LE.
constexpr unit_name UNIT_NAMES[] = {
    {"UTF16LE", {2, false, false}}, {"UTF16BE", {2, true, false}}, {"UTF16", {2, true, true}},
    {"UTF32LE", {4, false, false}}, {"UTF32BE", {4, true, false}}, {"UTF32", {4, true, true}},
};

uint32_t unit_at(const unsigned char *p, const unit_form &form)
{
    uint32_t value = 0;
    for (size_t k = 0; k < form.unit_size; k++) {
        // Takes the most significant byte first: little-endian 41 04 reads byte 1, then byte 0,
        // giving 0x0441.
        const size_t byte = form.big_endian ? k : form.unit_size - 1 - k;
        value = value << 8 | p[byte];
    }
    return value;
}

// Needs four bytes of room at to and a value no higher than U+10FFFF. U+0441 takes the two-byte
// branch and becomes D1 81.
size_t put_utf8(char *to, uint32_t c)
{
    if (c < 0x80) {
        to[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        to[0] = char(0xC0 | c >> 6);
        to[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        to[0] = char(0xE0 | c >> 12);
        to[1] = char(0x80 | (c >> 6 & 0x3F));
        to[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    to[0] = char(0xF0 | c >> 18);
    to[1] = char(0x80 | (c >> 12 & 0x3F));
    to[2] = char(0x80 | (c >> 6 & 0x3F));
    to[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// Where replacements stand, by the lines written so far.
class replacement_lines {
  public:
    void line_end() { line_++; }
    void replaced(size_t bytes, replacements &r)
    {
        r.count += bytes;
        // A second bad unit on the same line adds its bytes but no new line.
        if (r.line_count > 0 && line_ == last_)
            return;
        r.line_count++;
        last_ = line_;
        if (r.lines.size() < replacements::LINES_KEPT)
            r.lines.push_back(line_);
    }

  private:
    size_t line_ = 1, last_ = 0;
};

} // namespace

unit_form unit_form_of(const std::string &name)
{
    const std::string key = folded_name(name);
    for (const unit_name &entry : UNIT_NAMES) {
        if (key == entry.folded)
            return entry.form;
    }
    return {};
}

convert_status convert_units(const unsigned char *data, size_t size, unit_form form, size_t max_size,
                             text_buffer &out, replacements &replaced)
{
    // Only the names without a byte order come here; with LE or BE in the name, a leading mark is
    // converted like other characters.
    if (form.mark_decides) {
        // The mark, read in either order, gives the order and is left out; without one, big-endian.
        const uint32_t big = size >= form.unit_size ? unit_at(data, {form.unit_size, true, false}) : 0;
        const uint32_t little = size >= form.unit_size ? unit_at(data, {form.unit_size, false, false}) : 0;
        form.big_endian = little != BYTE_ORDER_MARK;
        if (big == BYTE_ORDER_MARK || little == BYTE_ORDER_MARK) {
            data += form.unit_size;
            size -= form.unit_size;
        }
    }
    out.clear();
    // No unit gives more than four bytes of UTF-8; pages never written cost nothing.
    const size_t units = size / form.unit_size + 1;
    const size_t bound = units > (SIZE_MAX / LONGEST_FORM) ? SIZE_MAX : units * LONGEST_FORM;
    // Four bytes past the limit let one character overshoot it and then be caught by the size
    // test.
    const size_t limit_room = max_size > SIZE_MAX - LONGEST_FORM ? SIZE_MAX : max_size + LONGEST_FORM;
    const size_t room = bound < limit_room ? bound : limit_room;
    if (!out.make_room(room))
        return convert_status::too_large;
    replacement_lines lines;
    size_t i = 0;
    while (i < size) {
        if (out.room() < LONGEST_FORM || out.size() > max_size)
            return convert_status::too_large;
        uint32_t c = REPLACEMENT_CHARACTER;
        size_t used = size - i < form.unit_size ? size - i : form.unit_size;
        bool bad = used < form.unit_size;
        if (!bad) {
            c = unit_at(data + i, form);
            if (form.unit_size == 2 && c >= HIGH_SURROGATE && c < LOW_SURROGATE && size - i >= 4) {
                const uint32_t low = unit_at(data + i + 2, form);
                if (low >= LOW_SURROGATE && low < SURROGATE_END) {
                    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // U+1F600.
                    c = 0x10000 + ((c - HIGH_SURROGATE) << 10) + (low - LOW_SURROGATE);
                    used = 4;
                }
            }
            // A surrogate left here had no partner; only its own unit is consumed, so the unit
            // after it is read afresh.
            bad = (c >= HIGH_SURROGATE && c < SURROGATE_END) || c > LAST_CODE_POINT;
        }
        if (bad) {
            lines.replaced(used, replaced);
            c = REPLACEMENT_CHARACTER;
        } else if (c == '\n') {
            lines.line_end();
        }
        out.advance(put_utf8(out.end(), c));
        i += used;
    }
    // The last character may have passed the limit after the loop's own test.
    return out.size() <= max_size && out.terminate() ? convert_status::ok : convert_status::too_large;
}

} // namespace textsubs_charset
