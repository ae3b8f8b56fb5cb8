// SPDX-License-Identifier: MIT
// SAMI: an entry's line holds "<SYNC Start=" in any letter case and a ">",
// and is long enough for "<SYNC Start=0><P>".
#include "format_checks.h"
#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

using textsubs::SAMI_MIN_LENGTH;
constexpr std::string_view SYNC_TAG = textsubs::SAMI_SYNC_TAG;
constexpr std::string_view SYNC_WORD = "<SYNC";
constexpr std::string_view SAMI_TAG = "<SAMI";

bool matches_rule(std::string_view line)
{
    // The ">" may stand anywhere in the line, even before the tag, and the length is that of the
    // whole line, not of the tag alone.
    return line.size() >= SAMI_MIN_LENGTH && find_folded(line, SYNC_TAG) != std::string_view::npos &&
           line.find('>') != std::string_view::npos;
}

std::string skip_reason(std::string_view line)
{
    // Tested first, so a line with no ">" gets this reason even when its tag is also spelled
    // differently.
    if (line.find('>') == std::string_view::npos)
        return excerpt(line) + " does not close its <SYNC> tag on the line; the library reads <SYNC Start=N> "
                               "within one line";
    if (find_folded(line, SYNC_TAG) == std::string_view::npos)
        return excerpt(line) + " writes the tag otherwise; the library reads <SYNC Start=N> as written here "
                               "(one blank, no blank around \"=\"; any letter case)";
    // The caller passes only lines that fail matches_rule, so once the ">" and the tag are found,
    // length is the one test left to fail. "<SYNC Start=0>" alone has 14 characters, for example.
    return excerpt(line) + " has only " + std::to_string(line.size()) + " characters; a line with <SYNC Start=N> " +
           "needs at least " + std::to_string(SAMI_MIN_LENGTH) + ", as in <SYNC Start=0><P>";
}

} // namespace

skipped_lines sami_skipped(std::string_view data)
{
    skipped_lines skipped;
    line_cursor lines(data, line_reader::timing_scan);
    numbered_line line;
    while (lines.next(line)) {
        // The full rule goes first; a line that fails it counts as skipped only if it holds the
        // shorter "<SYNC". That catches "<SYNC  Start=5>" with two blanks, while ordinary text
        // lines pass unreported.
        if (matches_rule(line.text))
            skipped.take(line.number);
        else if (find_folded(line.text, SYNC_WORD) != std::string_view::npos)
            skipped.add(line.number, skip_reason(line.text));
    }
    return skipped;
}

std::string sami_none(std::string_view data)
{
    // Searches the whole data at once, not line by line, since the tag only changes the wording of
    // the answer.
    const bool has_sami_tag = find_folded(data, SAMI_TAG) != std::string_view::npos;
    return std::string("no <SYNC Start=N> tag") + (has_sami_tag ? "" : " (nor a <SAMI> tag)") +
           "; every SAMI entry begins with one";
}

} // namespace textsubs_diagnose
