// SPDX-License-Identifier: MIT
// The [Fonts] section: fonts embedded as text, a "fontname:" line followed
// by lines of encoded data for each. The main pass counts each font's data
// lines; the font pass decodes them into one buffer per font.
#ifndef TEXTSUBS_SSA_EMBEDDED_FONTS_H
#define TEXTSUBS_SSA_EMBEDDED_FONTS_H

#include "ssa/header_scanner.h"

namespace textsubs {

// The encoder writes 60 bytes per line of 80 characters; a font's buffer
// holds that for each counted data line, and two bytes more.
constexpr uint32_t FONT_BYTES_PER_LINE = 60;
constexpr uint32_t FONT_BUFFER_SLACK = 2;

// Decoded bytes go here; bytes past the capacity are dropped.
struct font_bytes {
    uint8_t *data;
    uint32_t size;
    uint32_t capacity;
};

// Decodes one data line of length characters, appending to out.
void decode_font_data_line(const char *line, uint32_t length, font_bytes &out);

// Main pass and font pass handlers of the section.
void count_fonts_line(header_scan &scan, char *line);
void decode_fonts_line(header_scan &scan, char *line);

// Frees the decoded fonts of the header and leaves it with none.
void release_decoded_fonts(textsubs_header &header);

} // namespace textsubs

#endif
