// SPDX-License-Identifier: MIT
// MicroDVD: an entry's line begins with "{" and holds two "}" ("{25}{75}Hi").
#include "format_checks.h"
#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

using textsubs::MICRODVD_FRAME_CLOSE;
using textsubs::MICRODVD_FRAME_OPEN;

const char RULE[] = "a MicroDVD line begins with {start}{end}, frame numbers in braces, as in {25}{75}Hello";

// Only the opening brace and two closing ones count; what stands between them is not checked, so
// "{a}{b}Hi" matches as well as "{25}{75}Hi".
bool matches_rule(std::string_view line)
{
    if (line.empty() || line[0] != MICRODVD_FRAME_OPEN)
        return false;
    const size_t first_close = line.find(MICRODVD_FRAME_CLOSE);
    return first_close != std::string_view::npos &&
           line.find(MICRODVD_FRAME_CLOSE, first_close + 1) != std::string_view::npos;
}

// "{25}" or "[25]" after any blanks.
bool looks_like_timing(std::string_view line)
{
    const std::string_view text = skip_blanks(line);
    // The size test guards text[1]. The digit keeps out lines such as "[music]", which open with a
    // bracket but hold no frame number.
    return text.size() > 1 && (text[0] == MICRODVD_FRAME_OPEN || text[0] == '[') && is_digit(text[1]);
}

std::string skip_reason(std::string_view line)
{
    // Called only for lines that fail matches_rule and pass looks_like_timing, so text is not
    // empty here and text[0] can be read.
    const std::string_view text = skip_blanks(line);
    if (text.size() != line.size())
        return excerpt(line) + " begins with a blank; " + RULE;
    if (text[0] == '[')
        return excerpt(line) + " has its frame numbers in square brackets; " + RULE;
    // With indented and square-bracket lines dealt with above, what remains begins with "{" and a
    // digit but lacks a second "}".
    return excerpt(line) + " has one {frame} only; " + RULE;
}

} // namespace

skipped_lines microdvd_skipped(std::string_view data)
{
    skipped_lines skipped;
    // Reads with the timing scan's buffer size, so a very long line is judged piece by piece.
    line_cursor lines(data, line_reader::timing_scan);
    numbered_line line;
    while (lines.next(line)) {
        if (matches_rule(line.text))
            skipped.take(line.number);
        else if (looks_like_timing(line.text))
            skipped.add(line.number, skip_reason(line.text));
    }
    return skipped;
}

std::string microdvd_none(std::string_view) { return std::string("no line begins with {start}{end}; ") + RULE; }

} // namespace textsubs_diagnose
