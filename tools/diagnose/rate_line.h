/* SPDX-License-Identifier: MIT */
/*
 * The frame rate a MicroDVD file may give on its first line, such as
 * "{1}{1}23.976": both frame numbers 0 or 1, after at most a UTF-8
 * byte-order mark. The library indexes that line as an entry like any
 * other; a host reads the rate from it, times the file with it, and never
 * shows that entry. One rule for the tool and the GStreamer element, in C
 * so that both call it; it allocates nothing and reads only the bytes given.
 */
#ifndef TEXTSUBS_DIAGNOSE_RATE_LINE_H
#define TEXTSUBS_DIAGNOSE_RATE_LINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A file's rate line: the rate num/den frames a second, and the offset just
 * past the line's text, below which lies the file offset of its entry. */
typedef struct textsubs_rate_line {
    uint32_t num;
    uint32_t den;
    uint32_t end;
} textsubs_rate_line;

/* A frame rate written as "25", "24000/1001" or "23.976" (at most six
 * decimals): size bytes at text, nothing around them; false for anything
 * else, a zero rate, or a part past 32 bits. */
bool textsubs_parse_frame_rate(const char *text, size_t size, uint32_t *num, uint32_t *den);

/* Whether size bytes of data begin with a rate line, which then fills
 * *line. Spaces, tabs and a CR after the rate belong to the line. */
bool textsubs_find_rate_line(const unsigned char *data, size_t size, textsubs_rate_line *line);

/* Whether the index entry whose text begins at file_offset is the rate
 * line found in the same bytes. */
bool textsubs_is_rate_line_entry(const textsubs_rate_line *line, uint32_t file_offset);

#ifdef __cplusplus
}
#endif

#endif
