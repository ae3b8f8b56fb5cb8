// SPDX-License-Identifier: MIT
// Lines of a file as the library reads them: split at LF (a CR before it
// stays), cut into pieces the size of a line buffer, each ending at its
// first NUL byte; and small text helpers for the checks.
#ifndef TEXTSUBS_DIAGNOSE_TEXT_LINES_H
#define TEXTSUBS_DIAGNOSE_TEXT_LINES_H

#include <cstddef>
#include <string>
#include <string_view>

namespace textsubs_diagnose {

// The library's line buffers: the timing scan's and the SubStation header
// scanner's, each holding that many bytes less one for the NUL.
constexpr size_t TIMING_LINE_CAPACITY = 128;
constexpr size_t HEADER_LINE_CAPACITY = 512;

struct numbered_line {
    std::string_view text; // without the LF; up to the first NUL
    size_t number;         // 1 for the file's first line
};

// Walks the lines of data, after a UTF-8 byte-order mark at its start. A
// line longer than capacity - 1 bytes comes as several pieces with the same
// number, as the platform's line reading delivers it.
class line_cursor {
  public:
    line_cursor(std::string_view data, size_t capacity);
    bool next(numbered_line &line);

  private:
    std::string_view data_;
    size_t room_;
    size_t position_ = 0;
    size_t number_ = 1;
};

// The bytes of data as a string view.
std::string_view as_text(const unsigned char *data, size_t size);

bool starts_with(std::string_view text, std::string_view prefix);
// ASCII letters compared without regard to case.
bool starts_with_folded(std::string_view text, std::string_view prefix);
size_t find_folded(std::string_view text, std::string_view pattern);
// text without leading blanks (spaces and tabs).
std::string_view skip_blanks(std::string_view text);
// text without a trailing CR.
std::string_view without_cr(std::string_view text);
bool is_digit(char c);

// A line shown in a message: quoted, at most a few dozen characters, bytes
// outside printable ASCII as \xHH.
std::string excerpt(std::string_view text);

// "line 3: " + what.
std::string at_line(size_t number, const std::string &what);

} // namespace textsubs_diagnose

#endif
