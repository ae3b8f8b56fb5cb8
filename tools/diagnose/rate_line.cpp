// SPDX-License-Identifier: MIT
#include "rate_line.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t MAX_RATE_DECIMALS = 6;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// The frame fields a rate line opens with: "{0}" or "{1}".
constexpr size_t FRAME_FIELD_SIZE = 3;

// Accepts digits only: no sign, blank or empty text. On failure value may hold a partial result,
// so callers must test the return first.
bool parse_unsigned(std::string_view digits, uint64_t &value)
{
    if (digits.empty())
        return false;
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
        // Testing after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit arithmetic cannot overflow however many digits come.
        if (value > UINT32_MAX)
            return false;
    }
    return true;
}

bool parse_rate(std::string_view text, uint64_t &num, uint64_t &den)
{
    const size_t slash = text.find('/');
    const size_t dot = text.find('.');
    den = 1;
    // A slash is looked for before a dot, so "23.9/1" goes to parse_unsigned, which refuses the
    // dot.
    if (slash != std::string_view::npos)
        return parse_unsigned(text.substr(0, slash), num) && parse_unsigned(text.substr(slash + 1), den);
    if (dot == std::string_view::npos)
        return parse_unsigned(text, num);
    const std::string_view fraction_digits = text.substr(dot + 1);
    uint64_t whole = 0, fraction = 0;
    // At most six decimals keep den at 1000000 or less, so whole * den below fits easily in 64
    // bits.
    if (fraction_digits.empty() || fraction_digits.size() > MAX_RATE_DECIMALS ||
        !parse_unsigned(text.substr(0, dot), whole) || !parse_unsigned(fraction_digits, fraction))
        return false;
    for (size_t i = 0; i < fraction_digits.size(); i++)
        den *= 10;
    // "23.976" gives whole 23, fraction 976 and den 1000, hence 23976/1000. The fraction is not
    // reduced: "25.0" becomes 250/10.
    num = whole * den + fraction;
    return num <= UINT32_MAX;
}

// Takes "{0}" or "{1}" off the front of text.
bool skip_frame_field(std::string_view &text)
{
    if (text.size() < FRAME_FIELD_SIZE || text[0] != '{' || (text[1] != '0' && text[1] != '1') || text[2] != '}')
        return false;
    text.remove_prefix(FRAME_FIELD_SIZE);
    return true;
}

bool trailing_blank(char c) { return c == '\r' || c == ' ' || c == '\t'; }

} // namespace

extern "C" bool textsubs_parse_frame_rate(const char *text, size_t size, uint32_t *num, uint32_t *den)
{
    uint64_t n = 0, d = 0;
    // Zero is refused on either side, so callers can divide by both parts. The outputs are written
    // only on success.
    if (!text || !parse_rate(std::string_view(text, size), n, d) || n == 0 || d == 0)
        return false;
    *num = uint32_t(n);
    *den = uint32_t(d);
    return true;
}

extern "C" bool textsubs_find_rate_line(const unsigned char *data, size_t size, textsubs_rate_line *line)
{
    if (!data)
        return false;
    std::string_view text(reinterpret_cast<const char *>(data), size);
    const size_t line_end = text.find('\n');
    if (line_end != std::string_view::npos)
        text = text.substr(0, line_end);
    // The end offset is stored in 32 bits, so a longer first line is refused before the cast.
    if (text.size() > UINT32_MAX)
        return false;
    // Taken before the mark, fields and blanks are cut off, so it counts from the start of data:
    // "{1}{1}25" with CR LF gives 9, the offset of the LF.
    const uint32_t end = uint32_t(text.size());
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    // Each successful call moves text past one field, so the second call tests the next three
    // bytes.
    if (!skip_frame_field(text) || !skip_frame_field(text))
        return false;
    while (!text.empty() && trailing_blank(text.back()))
        text.remove_suffix(1);
    textsubs_rate_line found = {0, 0, end};
    if (!textsubs_parse_frame_rate(text.data(), text.size(), &found.num, &found.den))
        return false;
    *line = found;
    return true;
}

extern "C" bool textsubs_is_rate_line_entry(const textsubs_rate_line *line, uint32_t file_offset)
{
    // An entry on the next line starts after the LF, beyond end, so only text that begins within
    // the first line passes.
    return line && file_offset < line->end;
}
