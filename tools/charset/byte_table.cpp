// SPDX-License-Identifier: MIT
// The loop stores four bytes for every byte of input and moves on by the
// length of its form: no branch on the byte, and the buffer has three bytes
// of slack for the last store. Unassigned bytes are counted afterwards, by
// a second walk that runs only when one was seen.
#include "byte_table.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>

#include "ascii_words.h"
#include "utf8_check.h"

namespace textsubs_charset {

namespace {

constexpr unsigned char REPLACEMENT[] = {0xEF, 0xBF, 0xBD}; // U+FFFD
constexpr uint8_t REPLACEMENT_SIZE = sizeof REPLACEMENT;
constexpr size_t STORE_SIZE = sizeof(uint32_t);
// The slack past the bound: a store of a form, or a copied ASCII word.
constexpr size_t SLACK = WORD_SIZE;
constexpr uint8_t LENGTH_BITS = 0x07;

// Where U+FFFD stands in the text: its lines, as the other converters count them.
void count_unassigned(const unsigned char *data, size_t size, const uint8_t *length, uint8_t unassigned,
                      replacements &replaced)
{
    size_t line = 1, last_line = 0;
    for (size_t i = 0; i < size; i++) {
        line += data[i] == '\n';
        if (!(length[data[i]] & unassigned))
            continue;
        replaced.count++;
        if (replaced.line_count > 0 && line == last_line)
            continue;
        replaced.line_count++;
        last_line = line;
        if (replaced.lines.size() < replacements::LINES_KEPT)
            replaced.lines.push_back(line);
    }
}

} // namespace

bool byte_table::build(const char *charset)
{
    const iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool single_byte = true;
    for (unsigned b = 0; b < 256 && single_byte; b++) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        char in_byte = char(b), out[8];
        char *in = &in_byte, *to = out;
        size_t in_left = 1, to_left = sizeof out;
        const size_t result = iconv(cd, &in, &in_left, &to, &to_left);
        const size_t written = sizeof out - to_left;
        if (result == size_t(-1) && errno == EILSEQ) {
            std::memcpy(utf8_[b], REPLACEMENT, REPLACEMENT_SIZE);
            length_[b] = REPLACEMENT_SIZE | UNASSIGNED;
            has_unassigned_ = true;
            continue;
        }
        const auto *bytes = reinterpret_cast<const unsigned char *>(out);
        single_byte = result != size_t(-1) && in_left == 0 && written >= 1 && written <= STORE_SIZE &&
                      sequence_length(bytes, written) == written;
        if (!single_byte)
            break;
        std::memcpy(utf8_[b], bytes, written);
        length_[b] = uint8_t(written);
        ascii_kept_ = ascii_kept_ && (b >= 0x80 || (written == 1 && bytes[0] == b));
        longest_ = std::max(longest_, uint8_t(written));
    }
    iconv_close(cd);
    return single_byte;
}

convert_status byte_table::convert(const unsigned char *data, size_t size, size_t max_size, text_buffer &out,
                                   replacements &replaced) const
{
    out.clear();
    const size_t longest = std::max<size_t>(longest_, REPLACEMENT_SIZE * has_unassigned_);
    const size_t bound = size > (SIZE_MAX - SLACK) / longest ? SIZE_MAX : size * longest + SLACK;
    const size_t room = std::min(bound, max_size > SIZE_MAX - SLACK ? SIZE_MAX : max_size + SLACK);
    if (!out.make_room(room))
        return convert_status::too_large;
    char *const start = out.end();
    // With room for the bound no check is needed on the way; with a nearer
    // limit the text is written in steps that cannot pass it.
    const char *const stop = room >= bound ? nullptr : start + out.room() - SLACK;
    uint8_t seen = 0;
    char *const end = stop || !ascii_kept_ ? write_forms(data, size, start, stop, seen)
                                           : write_runs(data, size, start, seen);
    if (!end)
        return convert_status::too_large;
    out.advance(size_t(end - start));
    if (out.size() > max_size || !out.terminate())
        return convert_status::too_large;
    if (seen & UNASSIGNED)
        count_unassigned(data, size, length_, UNASSIGNED, replaced);
    return convert_status::ok;
}

char *byte_table::write_forms(const unsigned char *data, size_t size, char *to, const char *stop,
                              uint8_t &seen) const
{
    uint8_t lengths = 0;
    for (size_t i = 0; i < size; i++) {
        if (stop && to > stop)
            return nullptr;
        const unsigned char b = data[i];
        std::memcpy(to, utf8_[b], STORE_SIZE);
        lengths |= length_[b];
        to += length_[b] & LENGTH_BITS;
    }
    seen |= lengths;
    return to;
}

char *byte_table::write_runs(const unsigned char *data, size_t size, char *to, uint8_t &seen) const
{
    const unsigned char(*const forms)[4] = utf8_;
    const uint8_t *const lengths = length_;
    uint8_t gathered = 0;
    size_t i = 0;
    // A word at a time, read once into a register: copied as it is when it
    // is all ASCII, else each of its bytes through the table.
    for (; size - i >= WORD_SIZE; i += WORD_SIZE) {
        uint64_t word;
        std::memcpy(&word, data + i, WORD_SIZE);
        if ((word & HIGH_BITS) == 0) {
            std::memcpy(to, &word, WORD_SIZE);
            to += WORD_SIZE;
            continue;
        }
        for (size_t k = 0; k < WORD_SIZE; k++) {
            const unsigned b = byte_at(word, k);
            std::memcpy(to, forms[b], STORE_SIZE);
            gathered |= lengths[b];
            to += lengths[b] & LENGTH_BITS;
        }
    }
    uint8_t tail = 0;
    to = write_forms(data + i, size - i, to, nullptr, tail);
    seen |= gathered | tail;
    return to;
}

} // namespace textsubs_charset
