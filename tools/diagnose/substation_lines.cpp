// SPDX-License-Identifier: MIT
// SubStation: the [Events] "Format:" line gives the Start and End columns;
// without both, the library's timing scan fails the open. A "Dialogue:"
// line is an entry when both fields are there and hold a clock
// ("0:00:00.00") and one more character.
//
// The header is followed as the library's header scanner does: a line
// holding "]" and one of the section headings (first match in their
// order) enters that section, whatever the section was; a ";" line is a
// comment except in the fonts and graphics sections; "Format:" must begin
// the line (any letter case), and a column name matches only when it is
// written exactly and ends at a comma or at the line's end.
#include <algorithm>

#include "format_checks.h"
#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

using section = textsubs::script_section;

constexpr std::string_view EVENTS_HEADING = "[Events]";
constexpr int COLUMN_ABSENT = -1;
constexpr std::string_view FORMAT_PREFIX = textsubs::FORMAT_PREFIX;
constexpr std::string_view DIALOGUE_PREFIX = textsubs::DIALOGUE_PREFIX;
constexpr std::string_view COMMENT_PREFIX = "Comment:";
constexpr std::string_view START_NAME = "Start";
constexpr std::string_view END_NAME = "End";
using textsubs::SSA_CLOCK_FIELD_LENGTH;

// What the header tells about the event columns, and where.
struct events_survey {
    int start_column = COLUMN_ABSENT;
    int end_column = COLUMN_ABSENT;
    size_t events_line = 0;          // the first line entering [Events]
    size_t format_line = 0;          // the first "Format:" line in [Events]
    std::string format_text;         // and its text
    size_t indented_format_line = 0; // the first indented "Format:" line in [Events]
};

bool find_heading(std::string_view line, section &current)
{
    if (line.find(textsubs::SECTION_HEADING_CLOSE) == std::string_view::npos)
        return false;
    for (const textsubs::section_heading &heading : textsubs::SECTION_HEADINGS) {
        if (line.find(heading.tail) != std::string_view::npos) {
            current = heading.section;
            return true;
        }
    }
    return false;
}

bool ends_column_name(std::string_view line, size_t after)
{
    return after == line.size() || line[after] == ',' || line[after] == '\n' || line[after] == '\r';
}

// The column of name in a "Format:" line: the commas before its first
// whole occurrence.
void find_column(std::string_view line, std::string_view name, int &column)
{
    const size_t none = std::string_view::npos;
    for (size_t found = line.find(name); found != none; found = line.find(name, found + name.size())) {
        if (ends_column_name(line, found + name.size())) {
            column = int(std::count(line.begin(), line.begin() + found, ','));
            return;
        }
    }
}

bool is_comment(section current, std::string_view line)
{
    return textsubs::section_has_comments(current) && !line.empty() && line[0] == textsubs::SECTION_COMMENT_MARK;
}

void survey_events_line(events_survey &survey, const numbered_line &line, std::string_view text)
{
    if (starts_with_folded(text, FORMAT_PREFIX)) {
        if (survey.format_line == 0) {
            survey.format_line = line.number;
            survey.format_text = std::string(text);
        }
        find_column(text, START_NAME, survey.start_column);
        find_column(text, END_NAME, survey.end_column);
    } else if (survey.indented_format_line == 0 && starts_with_folded(skip_blanks(text), FORMAT_PREFIX)) {
        survey.indented_format_line = line.number;
    }
}

events_survey survey_events(std::string_view data)
{
    events_survey survey;
    section current = section::none;
    line_cursor lines(data, line_reader::header_scan);
    numbered_line line;
    while (lines.next(line)) {
        const std::string_view text = without_cr(line.text);
        if (is_comment(current, text))
            continue;
        if (find_heading(text, current)) {
            if (current == section::events && survey.events_line == 0)
                survey.events_line = line.number;
            continue;
        }
        if (current == section::events)
            survey_events_line(survey, line, text);
    }
    return survey;
}

// Why a "Format:" line gives no column for name: "Start ," or "start".
std::string missing_column(std::string_view format_text, std::string_view name)
{
    const std::string quoted = "\"" + std::string(name) + "\"";
    for (size_t found = format_text.find(name); found != std::string_view::npos;
         found = format_text.find(name, found + 1)) {
        const std::string_view after = skip_blanks(format_text.substr(found + name.size()));
        if (after.size() < format_text.size() - found - name.size() && (after.empty() || after[0] == ','))
            return "the [Events] \"Format:\" line has a blank after " + quoted +
                   "; a column name must end at its comma or at the line's end";
    }
    if (find_folded(format_text, name) != std::string_view::npos)
        return "the [Events] \"Format:\" line writes " + quoted + " in another letter case; column names are "
               "matched exactly";
    return "the [Events] \"Format:\" line names no " + std::string(name) + " column";
}

// The fields of a "Dialogue:" line at the two columns, found by counting
// commas; false when the line ends before both.
bool locate_fields(std::string_view line, int start_column, int end_column, size_t &start, size_t &end)
{
    bool have_start = false, have_end = false;
    int commas = 0;
    for (size_t i = 0; i < line.size() && !(have_start && have_end); i++) {
        if (line[i] != ',')
            continue;
        commas++;
        if (commas == start_column) {
            start = i + 1;
            have_start = true;
        }
        if (commas == end_column) {
            end = i + 1;
            have_end = true;
        }
    }
    return have_start && have_end;
}

// Why the timing scan skips a line that looks like a "Dialogue:" line, or
// "" when it is an entry.
std::string dialogue_problem(std::string_view line, const events_survey &survey)
{
    if (!starts_with(line, DIALOGUE_PREFIX)) {
        if (skip_blanks(line).size() != line.size())
            return excerpt(line) + " is indented; a \"Dialogue:\" line must begin at the start of the line";
        return excerpt(line) + " is not written \"Dialogue:\" with this letter case, as the library reads it";
    }
    if (survey.start_column == 0 || survey.end_column == 0)
        return excerpt(line) + " is skipped because the [Events] \"Format:\" line (line " +
               std::to_string(survey.format_line) + ") puts " + (survey.start_column == 0 ? "Start" : "End") +
               " first; the library finds a field after the commas before its column, so never the first";
    size_t start = 0, end = 0;
    if (!locate_fields(line, survey.start_column, survey.end_column, start, end))
        return excerpt(line) + " ends before its Start and End fields (fields " +
               std::to_string(survey.start_column + 1) + " and " + std::to_string(survey.end_column + 1) +
               " of the [Events] \"Format:\" line)";
    if (line.size() - start < SSA_CLOCK_FIELD_LENGTH || line.size() - end < SSA_CLOCK_FIELD_LENGTH)
        return excerpt(line) + " has a Start or End field shorter than a clock (H:MM:SS.CC) and one more "
                               "character";
    return "";
}

} // namespace

std::string substation_open_failure(std::string_view data, uint32_t)
{
    const events_survey survey = survey_events(data);
    if (survey.start_column != COLUMN_ABSENT && survey.end_column != COLUMN_ABSENT)
        return "";
    if (survey.events_line == 0 && find_folded(data, EVENTS_HEADING) != std::string_view::npos)
        return "the [Events] heading is written in another letter case; section names are matched exactly";
    if (survey.events_line == 0)
        return "no [Events] section, so no \"Format:\" line gives the Start and End columns";
    if (survey.format_line != 0) {
        const std::string_view missing = survey.start_column == COLUMN_ABSENT ? START_NAME : END_NAME;
        return at_line(survey.format_line, missing_column(survey.format_text, missing));
    }
    if (survey.indented_format_line != 0)
        return at_line(survey.indented_format_line,
                       "the [Events] \"Format:\" line is indented; it must begin at the start of the line");
    return at_line(survey.events_line, "the [Events] section has no \"Format:\" line naming Start and End");
}

skipped_lines substation_skipped(std::string_view data)
{
    skipped_lines skipped;
    const events_survey survey = survey_events(data);
    if (survey.start_column == COLUMN_ABSENT || survey.end_column == COLUMN_ABSENT)
        return skipped;
    line_cursor lines(data, line_reader::timing_scan);
    numbered_line line;
    while (lines.next(line)) {
        if (!starts_with_folded(skip_blanks(line.text), DIALOGUE_PREFIX))
            continue;
        const std::string problem = dialogue_problem(line.text, survey);
        if (problem.empty())
            skipped.take(line.number);
        else
            skipped.add(line.number, problem);
    }
    return skipped;
}

std::string substation_none(std::string_view data)
{
    line_cursor lines(data, line_reader::timing_scan);
    numbered_line line;
    while (lines.next(line)) {
        if (starts_with(line.text, COMMENT_PREFIX))
            return "the events are all \"Comment:\" lines; no \"Dialogue:\" line";
    }
    return "no \"Dialogue:\" line";
}

} // namespace textsubs_diagnose
