// SPDX-License-Identifier: MIT
#include "utf8_repair.h"

#include "utf8_check.h"

namespace textsubs_charset {

namespace {

// Copies well-formed sequences unchanged and writes U+FFFD for a byte that sequence_length
// refuses, counting the lines where that happens by the newlines copied so far.
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD
constexpr size_t REPLACEMENT_SIZE = sizeof REPLACEMENT - 1;

} // namespace

bool repair_utf8(const unsigned char *data, size_t size, size_t max_size, text_buffer &out, replacements &replaced)
{
    out.clear();
    // Only a first guess, since a replaced byte grows from one to three.
    if (!out.make_room(size < max_size ? size : max_size))
        return false;
    size_t line = 1, last_line = 0;
    size_t i = 0;
    while (i < size) {
        const size_t length = sequence_length(data + i, size - i);
        const size_t grows = length ? length : REPLACEMENT_SIZE;
        // Testing grows first keeps the subtraction from wrapping; at size 8 of 10, a three-byte
        // sequence fails.
        if (grows > max_size || out.size() > max_size - grows || !out.make_room(grows))
            return false;
        if (length) {
            out.append(reinterpret_cast<const char *>(data + i), length);
            line += data[i] == '\n';
            i += length;
            continue;
        }
        out.append(REPLACEMENT, REPLACEMENT_SIZE);
        replaced.count++;
        if (replaced.line_count == 0 || line != last_line) {
            replaced.line_count++;
            last_line = line;
            if (replaced.lines.size() < replacements::LINES_KEPT)
                replaced.lines.push_back(line);
        }
        // Moves one byte only, so a cut-off E2 82 before a letter gives two replacements and the
        // letter survives.
        i++;
    }
    return out.terminate();
}

} // namespace textsubs_charset
