// SPDX-License-Identifier: MIT
// The working state of one pass of the SubStation header scanner, which the
// section handlers read and update.
#ifndef TEXTSUBS_SSA_HEADER_SCANNER_H
#define TEXTSUBS_SSA_HEADER_SCANNER_H

#include "base/line_facts.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

constexpr int32_t NO_FONT = -1;

struct header_scan {
    textsubs_context *handle;
    bool font_pass;          // false: the main pass
    script_section section;  // the section the current line belongs to
    int32_t line_number;     // lines delivered so far, the current one included
    bool styles_format_seen; // a styles "Format:" line named Name and Fontname

    // Main pass: the font whose data lines are being counted, or NO_FONT.
    int32_t counting_font;
    // Font pass: data lines still to come for the current font, and where
    // they decode to (null when the font's buffer could not be had).
    int32_t remaining_font_lines;
    textsubs_font *decoding_font;
    uint32_t decoding_capacity;
};

// A section handler: gets each line of its section that is not a heading
// (nor a comment, where the section has comments). May cut the line in place.
typedef void (*section_line_handler)(header_scan &scan, char *line);

// Counts one more, stopping at the largest value rather than wrapping.
inline void count_up(int32_t &counter)
{
    if (counter < INT32_MAX)
        counter++;
}

} // namespace textsubs

#endif
