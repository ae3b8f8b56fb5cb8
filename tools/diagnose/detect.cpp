// SPDX-License-Identifier: MIT
// The format a file's content looks like, from its first telling line: a
// "[Script Info]" or "[Events]" heading (SubStation, its ScriptType telling
// ssa from ass), "<SAMI" or "<SYNC", a line beginning with {n}{n}, or a
// SubRip timing line.
#include <algorithm>

#include "diagnose.h"
#include "text_lines.h"
#include "textsubs.h"

namespace textsubs_diagnose {

namespace {

constexpr std::string_view SCRIPT_INFO_HEADING = "[Script Info]";
constexpr std::string_view EVENTS_HEADING = "[Events]";
constexpr std::string_view SCRIPT_TYPE_KEY = "ScriptType:";
constexpr std::string_view ASS_STYLES_HEADING = "[V4+ Styles]";
constexpr std::string_view SSA_STYLES_HEADING = "[V4 Styles]";
constexpr std::string_view SAMI_TAG = "<SAMI";
constexpr std::string_view SYNC_TAG = "<SYNC";
constexpr std::string_view ARROW = "-->";

// "{12}{34}" at the start of the line.
bool begins_with_frames(std::string_view line)
{
    size_t i = 0;
    for (int frame = 0; frame < 2; frame++) {
        if (i >= line.size() || line[i++] != '{' || i >= line.size() || !is_digit(line[i]))
            return false;
        while (i < line.size() && is_digit(line[i]))
            i++;
        if (i >= line.size() || line[i++] != '}')
            return false;
    }
    return true;
}

// A clock before and after the arrow: "00:00:01,000 --> 00:00:02,000".
bool is_srt_timing(std::string_view line)
{
    const size_t arrow = line.find(ARROW);
    if (arrow == std::string_view::npos)
        return false;
    const std::string_view before = line.substr(0, arrow), after = line.substr(arrow + ARROW.size());
    return before.find(':') != std::string_view::npos && after.find(':') != std::string_view::npos &&
           before.find_first_of("0123456789") != std::string_view::npos;
}

// Lines ending at LF, CR LF or a CR alone: detection looks at the text,
// whatever the library would make of its line ends.
class lines_at_any_end {
  public:
    explicit lines_at_any_end(std::string_view data) : data_(data)
    {
        if (starts_with(data_, UTF8_BOM))
            data_.remove_prefix(UTF8_BOM.size());
    }
    bool next(std::string_view &line)
    {
        if (position_ >= data_.size())
            return false;
        const size_t end = std::min(data_.find_first_of("\r\n", position_), data_.size());
        line = data_.substr(position_, end - position_);
        line = line.substr(0, line.find('\0'));
        position_ = end + (data_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        return true;
    }

  private:
    std::string_view data_;
    size_t position_ = 0;
};

// ass or ssa: "ScriptType: v4.00+" is ass, "v4.00" ssa; without a
// ScriptType the styles heading tells, and ass is the common case.
uint32_t substation_kind(lines_at_any_end &lines)
{
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view text = skip_blanks(line);
        if (starts_with_folded(text, SCRIPT_TYPE_KEY)) {
            const bool plus = text.find('+') != std::string_view::npos;
            return plus ? TEXTSUBS_FORMAT_ASS : TEXTSUBS_FORMAT_SSA;
        }
        if (starts_with_folded(text, ASS_STYLES_HEADING))
            return TEXTSUBS_FORMAT_ASS;
        if (starts_with_folded(text, SSA_STYLES_HEADING))
            return TEXTSUBS_FORMAT_SSA;
    }
    return TEXTSUBS_FORMAT_ASS;
}

} // namespace

uint32_t detect_format(const unsigned char *data, size_t size)
{
    lines_at_any_end lines(as_text(data, size));
    std::string_view line;
    while (lines.next(line)) {
        const std::string_view text = skip_blanks(line);
        if (starts_with_folded(text, SCRIPT_INFO_HEADING) || starts_with_folded(text, EVENTS_HEADING))
            return substation_kind(lines);
        if (find_folded(text, SAMI_TAG) != std::string_view::npos || starts_with_folded(text, SYNC_TAG))
            return TEXTSUBS_FORMAT_SAMI;
        if (begins_with_frames(text))
            return TEXTSUBS_FORMAT_MICRODVD;
        if (is_srt_timing(text))
            return TEXTSUBS_FORMAT_SRT;
    }
    return 0;
}

} // namespace textsubs_diagnose
