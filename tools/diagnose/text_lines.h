// SPDX-License-Identifier: MIT
// Lines of a file as the library reads them: split at LF (a CR before it
// stays), cut into pieces the size of a line buffer, each ending at its
// first NUL byte; and small text helpers for the checks.
#ifndef TEXTSUBS_DIAGNOSE_TEXT_LINES_H
#define TEXTSUBS_DIAGNOSE_TEXT_LINES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "base/line_facts.h"

namespace textsubs_diagnose {

inline constexpr std::string_view UTF8_BOM = textsubs::UTF8_BOM;

// The library's two line readers: the timing scan's, which drops a UTF-8
// byte-order mark from the first line it reads, and the SubStation header
// scanner's, which keeps it as the first bytes of that line. Each reads
// into its own size of buffer.
enum class line_reader { timing_scan, header_scan };

struct numbered_line {
    std::string_view text; // without the LF; up to the first NUL
    size_t number;         // 1 for the file's first line
};

// Walks the lines of data as reader gets them. A line longer than its
// buffer holds comes as several pieces with the same number, as the
// platform's line reading delivers it; a byte-order mark the reader drops
// still takes its room in the first piece.
class line_cursor {
  public:
    line_cursor(std::string_view data, line_reader reader);
    bool next(numbered_line &line);

  private:
    std::string_view data_;
    size_t room_;
    bool drops_mark_;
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

// "1st", "2nd", "14th".
std::string ordinal(size_t number);

// "line 3: " + what.
std::string at_line(size_t number, const std::string &what);

} // namespace textsubs_diagnose

#endif
