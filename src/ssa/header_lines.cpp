// SPDX-License-Identifier: MIT
// Header lines from a file or from a memory buffer.
//
// In a buffer a line ends at the first CR ahead, or at the first LF when no
// CR is left; a last line without either is not delivered. Every search stops
// at the buffer's byte count.
#include "ssa/header_lines.h"

namespace textsubs {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// Offset of the first c at or after from, or size when there is none.
uint32_t find_byte(const char *text, uint32_t from, uint32_t size, char c)
{
    while (from < size && text[from] != c)
        from++;
    return from;
}

// The offset where the line at the cursor ends, or size when it has no end.
// The CR found is kept until the cursor passes it, so that a buffer without
// CR is searched for one only once.
uint32_t memory_line_end(header_line_source &s)
{
    if (s.next_cr < s.position)
        s.next_cr = find_byte(s.text, s.position, s.size, CR);
    if (s.next_cr < s.size)
        return s.next_cr;
    return find_byte(s.text, s.position, s.size, LF);
}

bool next_memory_line(header_line_source &s, char (&line)[HEADER_LINE_CAPACITY], int32_t &line_number)
{
    while (s.position < s.size) {
        const uint32_t start = s.position;
        const uint32_t end = memory_line_end(s);
        if (end >= s.size)
            return false;
        // Past the end character, and past a LF that follows it.
        s.position = end + 1;
        if (s.position < s.size && s.text[s.position] == LF)
            s.position++;
        const uint32_t length = end - start;
        if (length < HEADER_LINE_CAPACITY) {
            ZNMemcpy(line, s.text + start, length);
            line[length] = '\0';
            return true;
        }
        count_up(line_number); // too long: counted, not delivered
    }
    return false;
}

} // namespace

ZNstatus start_header_lines(header_line_source &s, ZNfile file, const char *text, uint32_t size)
{
    s.file = file;
    s.text = text;
    s.size = text ? size : 0;
    s.position = 0;
    if (!text)
        return ZNSeekFile(file, 0, 0);
    s.next_cr = find_byte(text, 0, s.size, CR);
    return ZN_OK;
}

bool next_header_line(header_line_source &s, char (&line)[HEADER_LINE_CAPACITY], int32_t &line_number)
{
    if (s.text)
        return next_memory_line(s, line, line_number);
    return ZNReadLineFile(s.file, line, HEADER_LINE_CAPACITY) == ZN_OK;
}

} // namespace textsubs
