// SPDX-License-Identifier: MIT
// SubRip: a timing line is long enough and has the arrow at its offset
// ("00:00:01,500 --> 00:00:04,000"); the numbers themselves are not checked.
#include "format_checks.h"
#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

using textsubs::SRT_ARROW_OFFSET;
using textsubs::SRT_TIMING_LENGTH;
constexpr std::string_view ARROW = textsubs::SRT_ARROW;

std::string rule()
{
    // The offset counts from 0 and the sentence from 1, hence the added one.
    return "a SubRip timing line has " + std::to_string(SRT_TIMING_LENGTH) +
           " characters, HH:MM:SS,mmm --> HH:MM:SS,mmm, with the arrow at the " + ordinal(SRT_ARROW_OFFSET + 1);
}

bool matches_rule(std::string_view line)
{
    // The length test must come first: substr throws std::out_of_range when its offset lies past
    // the end of the line.
    return line.size() >= SRT_TIMING_LENGTH && line.substr(SRT_ARROW_OFFSET, ARROW.size()) == ARROW;
}

// An arrow with a clock before it: "0:00:01,000 --> 0:00:02,000".
bool looks_like_timing(std::string_view line, size_t arrow)
{
    // When arrow is npos this takes the whole line, which does no harm: the next test then rejects
    // it.
    const std::string_view before = line.substr(0, arrow);
    // Asking for both a colon and a digit before the arrow keeps dialogue such as "left --> right"
    // from being reported as a timing line.
    return arrow != std::string_view::npos && before.find(':') != std::string_view::npos &&
           before.find_first_of("0123456789") != std::string_view::npos;
}

std::string skip_reason(std::string_view line, size_t arrow)
{
    // An arrow at another offset is reported before the length. With the arrow in place, a line
    // that failed matches_rule can only be too short.
    if (arrow != SRT_ARROW_OFFSET)
        return excerpt(line) + " looks like a timing line but has its arrow at character " +
               std::to_string(arrow + 1) + "; " + rule();
    // The count leaves out a trailing CR, which a person would not see as a character of the line.
    return excerpt(line) + " looks like a timing line but has " + std::to_string(without_cr(line).size()) +
           " characters; " + rule();
}

} // namespace

skipped_lines srt_skipped(std::string_view data)
{
    skipped_lines skipped;
    line_cursor lines(data, line_reader::timing_scan);
    numbered_line line;
    while (lines.next(line)) {
        // Finds the first arrow only, once for both helpers. matches_rule looks at its fixed
        // offset by itself and does not depend on this result.
        const size_t arrow = line.text.find(ARROW);
        if (matches_rule(line.text))
            skipped.take(line.number);
        else if (looks_like_timing(line.text, arrow))
            skipped.add(line.number, skip_reason(line.text, arrow));
    }
    return skipped;
}

std::string srt_none(std::string_view) { return "no SubRip timing line; " + rule(); }

} // namespace textsubs_diagnose
