// SPDX-License-Identifier: MIT
// Where the header scanner's lines come from: the handle's file, or a text
// buffer that the host holds (not necessarily NUL-terminated).
#ifndef TEXTSUBS_SSA_HEADER_LINES_H
#define TEXTSUBS_SSA_HEADER_LINES_H

#include "ssa/header_scanner.h"

namespace textsubs {

struct header_line_source {
    ZNfile file;      // file mode when text is null
    const char *text; // memory mode: the buffer and its byte count
    uint32_t size;
    uint32_t position; // offset of the next line
    uint32_t next_cr;  // offset of the first CR at or after position; size when none
};

// Starts reading from the beginning: seeks the file to 0 (a failing status
// is returned unchanged) or puts the cursor at the buffer's start.
ZNstatus start_header_lines(header_line_source &source, ZNfile file, const char *text, uint32_t size);

// Delivers the next line, NUL-terminated, into line; false when there is
// none. Memory-mode lines too long for the buffer are passed over and
// counted into line_number.
bool next_header_line(header_line_source &source, char (&line)[HEADER_LINE_CAPACITY], int32_t &line_number);

} // namespace textsubs

#endif
