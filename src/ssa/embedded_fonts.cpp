// SPDX-License-Identifier: MIT
// Embedded fonts: counting in the main pass, decoding in the font pass.
//
// The passes read the same lines and agree on which belong to which font: a
// font is its "fontname:" line and the data lines the main pass counted
// after it. Lines ahead of the first font, and a 17th and later font with
// its data lines, belong to no font in either pass.
#include "base/literals.h"
#include "ssa/embedded_fonts.h"

namespace textsubs {

namespace {

const char FONT_NAME_PREFIX[] = "fontname:";

// Each character stands for six bits: its code minus 33. Groups of four
// characters give three bytes; a shorter last group gives what its bits
// fill, with the missing characters as zero bits.
constexpr uint32_t ENCODING_OFFSET = 33;
constexpr uint32_t BITS_PER_CHARACTER = 6;
constexpr uint32_t CHARACTERS_PER_GROUP = 4;
constexpr uint32_t BYTES_PER_GROUP = 3;
constexpr uint32_t BITS_PER_BYTE = 8;

bool is_font_name_line(const char *line)
{
    return ZNNCompareAscii(line, FONT_NAME_PREFIX, literal_length(FONT_NAME_PREFIX));
}

// Unsigned arithmetic keeps the bits of characters outside the alphabet
// well defined: they wrap instead of going negative.
uint32_t group_value(const char *group, uint32_t characters)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < CHARACTERS_PER_GROUP; i++) {
        const uint32_t bits = i < characters ? uint32_t(uint8_t(group[i])) - ENCODING_OFFSET : 0;
        value = (value << BITS_PER_CHARACTER) + bits;
    }
    return value;
}

void append_bytes(font_bytes &out, uint32_t value, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++) {
        if (out.size >= out.capacity)
            return;
        const uint32_t shift = (BYTES_PER_GROUP - 1 - i) * BITS_PER_BYTE;
        out.data[out.size++] = uint8_t(value >> shift);
    }
}

uint64_t font_buffer_size(int32_t line_count)
{
    const uint64_t lines = line_count > 0 ? uint64_t(line_count) : 0;
    return lines * FONT_BYTES_PER_LINE + FONT_BUFFER_SLACK;
}

// Opens the next font the main pass counted. Its data lines are passed over
// even when its buffer cannot be had, so the next font starts at its own
// "fontname:" line.
void open_next_font(header_scan &scan)
{
    textsubs_context *h = scan.handle;
    const uint32_t k = h->header.font_count;
    if (k >= h->font_count || k >= TEXTSUBS_MAX_FONTS)
        return; // a font the main pass did not count
    const int32_t line_count = h->font_lines[k].line_count;
    const uint64_t bytes = font_buffer_size(line_count);
    textsubs_font &font = h->header.fonts[k];
    font.data = bytes <= UINT32_MAX ? static_cast<uint8_t *>(ZNMalloc(uint32_t(bytes))) : nullptr;
    font.size = 0;
    h->header.font_count = k + 1;
    scan.remaining_font_lines = line_count;
    scan.decoding_font = font.data ? &font : nullptr;
    scan.decoding_capacity = font.data ? uint32_t(bytes) : 0;
}

void decode_into_font(header_scan &scan, const char *line)
{
    textsubs_font *font = scan.decoding_font;
    if (!font)
        return;
    font_bytes out = {font->data, font->size, scan.decoding_capacity};
    decode_font_data_line(line, ZNasciiLength(line), out);
    font->size = out.size;
}

} // namespace

void decode_font_data_line(const char *line, uint32_t length, font_bytes &out)
{
    uint32_t at = 0;
    for (; length - at >= CHARACTERS_PER_GROUP; at += CHARACTERS_PER_GROUP)
        append_bytes(out, group_value(line + at, CHARACTERS_PER_GROUP), BYTES_PER_GROUP);
    const uint32_t rest = length - at;
    if (rest > 1) // a single character holds less than a byte
        append_bytes(out, group_value(line + at, rest), rest - 1);
}

void count_fonts_line(header_scan &scan, char *line)
{
    textsubs_context *h = scan.handle;
    if (is_font_name_line(line)) {
        scan.counting_font = NO_FONT;
        if (h->font_count >= TEXTSUBS_MAX_FONTS)
            return; // no room: this font and its data lines are ignored
        const uint32_t f = h->font_count++;
        h->font_lines[f].first_line = scan.line_number;
        h->font_lines[f].line_count = 0;
        scan.counting_font = int32_t(f);
        return;
    }
    if (scan.counting_font != NO_FONT)
        count_up(h->font_lines[scan.counting_font].line_count);
}

void decode_fonts_line(header_scan &scan, char *line)
{
    if (scan.remaining_font_lines > 0) {
        scan.remaining_font_lines--;
        decode_into_font(scan, line);
        return;
    }
    if (is_font_name_line(line))
        open_next_font(scan);
}

void release_decoded_fonts(textsubs_header &header)
{
    for (uint32_t i = 0; i < header.font_count && i < TEXTSUBS_MAX_FONTS; i++) {
        if (header.fonts[i].data)
            ZNFree(header.fonts[i].data);
        header.fonts[i].data = nullptr;
        header.fonts[i].size = 0;
    }
    header.font_count = 0;
}

} // namespace textsubs
