// SPDX-License-Identifier: MIT
// SubRip: a timing line has at least 29 characters with "-->" at offset 13
// ("00:00:01,500 --> 00:00:04,000"); the numbers themselves are not checked.
#include "format_checks.h"
#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

// Reports lines that have a clock and an arrow but miss the fixed layout. The position of the
// first arrow is found once per line, then decides both whether the line is a candidate and which
// reason it gets.
constexpr size_t SRT_TIMING_LENGTH = 29;
constexpr size_t ARROW_OFFSET = 13;
constexpr std::string_view ARROW = "-->";
const char RULE[] = "a SubRip timing line has 29 characters, HH:MM:SS,mmm --> HH:MM:SS,mmm, with the arrow at the 14th";

bool matches_rule(std::string_view line)
{
    // The length test must come first: substr throws when its offset lies past the end of the
    // line.
    return line.size() >= SRT_TIMING_LENGTH && line.substr(ARROW_OFFSET, ARROW.size()) == ARROW;
}

// An arrow with a clock before it: "0:00:01,000 --> 0:00:02,000".
bool looks_like_timing(std::string_view line, size_t arrow)
{
    // Without an arrow this is the whole line, which does no harm because npos is ruled out next.
    const std::string_view before = line.substr(0, arrow);
    return arrow != std::string_view::npos && before.find(':') != std::string_view::npos &&
           before.find_first_of("0123456789") != std::string_view::npos;
}

std::string skip_reason(std::string_view line, size_t arrow)
{
    // Offsets count from 0 and the message from 1: "0:00:01,000 --> 0:00:02,000" has its arrow at
    // offset 12, reported as character 13. An arrow in the right place leaves length as the cause.
    if (arrow != ARROW_OFFSET)
        return excerpt(line) + " looks like a timing line but has its arrow at character " +
               std::to_string(arrow + 1) + "; " + RULE;
    // Leaves out a trailing CR, which a person would not count.
    return excerpt(line) + " looks like a timing line but has " + std::to_string(without_cr(line).size()) +
           " characters; " + RULE;
}

} // namespace

skipped_lines srt_skipped(std::string_view data)
{
    skipped_lines skipped;
    line_cursor lines(data, TIMING_LINE_CAPACITY);
    numbered_line line;
    while (lines.next(line)) {
        const size_t arrow = line.text.find(ARROW);
        if (looks_like_timing(line.text, arrow) && !matches_rule(line.text))
            skipped.add(line.number, skip_reason(line.text, arrow));
    }
    return skipped;
}

std::string srt_none(std::string_view) { return std::string("no SubRip timing line; ") + RULE; }

} // namespace textsubs_diagnose
