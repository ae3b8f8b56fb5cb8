// SPDX-License-Identifier: MIT
#include "text_lines.h"

#include <cstdio>

namespace textsubs_diagnose {

namespace {

constexpr size_t EXCERPT_LENGTH = 40;

// Folds ASCII letters only and ignores the locale, so bytes of UTF-8 or other encodings must match
// exactly.
char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

} // namespace

// Both readers hold one byte less than their capacity, as a C string buffer does for its ending
// NUL. Only the timing scan drops a UTF-8 byte-order mark; a header scan leaves it in the first
// piece.
line_cursor::line_cursor(std::string_view data, line_reader reader)
    : data_(data),
      room_((reader == line_reader::timing_scan ? textsubs::TIMING_LINE_CAPACITY : textsubs::HEADER_LINE_CAPACITY) -
            1),
      drops_mark_(reader == line_reader::timing_scan)
{
}

// Hands out data in the pieces a fixed line buffer would give: a line longer than room_ comes back
// in several calls. Each text is a view into data, which must outlive it.
bool line_cursor::next(numbered_line &line)
{
    if (position_ >= data_.size())
        return false;
    const bool first = position_ == 0;
    const std::string_view rest = data_.substr(position_);
    const size_t lf = rest.substr(0, room_).find('\n');
    std::string_view piece;
    // Set before number_ moves on, and number_ moves only past an LF, so all pieces of a long line
    // carry the same number.
    line.number = number_;
    if (lf != std::string_view::npos) {
        piece = rest.substr(0, lf);
        position_ += lf + 1;
        number_++;
    } else {
        // No LF within reach: either the line is longer than the buffer, or it is the last one and
        // ends without an LF.
        piece = rest.substr(0, room_);
        position_ += piece.size();
        // A full buffer followed by its LF: the LF still belongs to this piece.
        if (piece.size() == room_ && position_ < data_.size() && data_[position_] == '\n') {
            // Without this step the next call would start at the LF and return an extra empty
            // piece. With room for 4, "abcd" and its LF come back as one piece.
            position_++;
            number_++;
        }
    }
    if (first && drops_mark_ && starts_with(piece, UTF8_BOM))
        piece.remove_prefix(UTF8_BOM.size());
    // Text after a NUL is hidden, as a C string would hide it, but position_ has already passed
    // the whole piece. With no NUL, find gives npos and the piece stays whole.
    line.text = piece.substr(0, piece.find('\0'));
    return true;
}

std::string_view as_text(const unsigned char *data, size_t size)
{
    // A null pointer becomes an empty view whatever size says.
    return data ? std::string_view(reinterpret_cast<const char *>(data), size) : std::string_view();
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool starts_with_folded(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); i++) {
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    }
    return true;
}

size_t find_folded(std::string_view text, std::string_view pattern)
{
    // Written as a sum because text.size() - pattern.size() would wrap around when the pattern is
    // the longer one.
    for (size_t i = 0; i + pattern.size() <= text.size(); i++) {
        if (starts_with_folded(text.substr(i), pattern))
            return i;
    }
    return std::string_view::npos;
}

std::string_view skip_blanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Blank-only text gives an empty view. Callers also compare sizes before and after to learn
    // whether a line was indented.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view without_cr(std::string_view text)
{
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string excerpt(std::string_view text)
{
    text = without_cr(text);
    std::string shown = "\"";
    // The limit counts bytes of the source, not of the output, so 40 escaped bytes show as 160
    // characters.
    for (size_t i = 0; i < text.size() && i < EXCERPT_LENGTH; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Everything outside printable ASCII is escaped, so the message stays on one line and
        // valid in any encoding: a UTF-8 "é" shows as \xC3\xA9.
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            // The size of the sample literal covers the four characters and the ending NUL.
            char escaped[sizeof "\\xHH"];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
            shown += escaped;
        }
    }
    shown += text.size() > EXCERPT_LENGTH ? "...\"" : "\"";
    return shown;
}

std::string ordinal(size_t number)
{
    constexpr size_t TEENS_FROM = 11, TEENS_TO = 13;
    const char *suffix = "th";
    // 11 to 13 keep "th" in every hundred, so 111 gives "111th" while 21 gives "21st".
    if (number % 100 < TEENS_FROM || number % 100 > TEENS_TO) {
        switch (number % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(number) + suffix;
}

std::string at_line(size_t number, const std::string &what) { return "line " + std::to_string(number) + ": " + what; }

} // namespace textsubs_diagnose
