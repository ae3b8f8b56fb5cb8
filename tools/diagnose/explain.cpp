// SPDX-License-Identifier: MIT
// The explanation of a file that gave no entry, most telling cause first:
// bytes that are not lines of text, a failed open the format's checks can
// explain, lines that look like timing lines but were skipped, and last
// what the format's entries need.
#include <cstdio>

#include "diagnose.h"
#include "encoding.h"
#include "format_checks.h"
#include "text_lines.h"
#include "textsubs.h"

namespace textsubs_diagnose {

namespace {

// "; the content looks like SAMI (sami)" when it looks like another format.
std::string other_format_hint(const unsigned char *data, size_t size, uint32_t format)
{
    const uint32_t detected = detect_format(data, size);
    const format_check *check = format_check_for(detected);
    if (!check || detected == format ||
        (textsubs_format_is_substation(detected) && textsubs_format_is_substation(format)))
        return "";
    return std::string("; the content looks like ") + check->label + " (" + textsubs_format_name(detected) + ")";
}

std::string skipped_sentence(const skipped_lines &skipped)
{
    std::string sentence = at_line(skipped.first_line, skipped.first_reason);
    // The first line is already in the sentence, so a count of 2 gives "(1 more such line)" and 3
    // gives "(2 more such lines)".
    if (skipped.count > 1)
        sentence += " (" + std::to_string(skipped.count - 1) + " more such line" + (skipped.count > 2 ? "s" : "") + ")";
    return sentence;
}

} // namespace

std::string explain_failure(const unsigned char *data, size_t size, uint32_t format, uint32_t open_status)
{
    const std::string_view text = as_text(data, size);
    if (text.empty())
        return "the file is empty";
    const std::string problem = encoding_problem(text);
    if (!problem.empty())
        return problem;
    const format_check *check = format_check_for(format);
    if (!check)
        return "no line looks like SubRip, SubStation, MicroDVD or SAMI";
    if (open_status != ZN_OK) {
        const std::string why = check->explain_open(text, open_status);
        if (!why.empty())
            return why;
    }
    // Runs after a failed open too: a skipped line tells more than the bare status below.
    const skipped_lines skipped = check->find_skipped(text);
    if (skipped.count > 0)
        return skipped_sentence(skipped);
    if (open_status != ZN_OK)
        return "the library could not open it (status " + std::to_string(open_status) + ")";
    // explain_none presumes that no line was skipped, which the return above ensures.
    return check->explain_none(text) + other_format_hint(data, size, format);
}

std::string warn_skipped(const unsigned char *data, size_t size, uint32_t format)
{
    const format_check *check = format_check_for(format);
    if (!check || size == 0)
        return "";
    const skipped_lines skipped = check->find_skipped(as_text(data, size));
    if (skipped.count == 0)
        return "";
    const std::string first = at_line(skipped.first_line, skipped.first_reason);
    if (skipped.count == 1)
        return "1 line looks like a timing line but was skipped: " + first;
    return std::to_string(skipped.count) + " lines look like timing lines but were skipped; the first is " + first;
}

} // namespace textsubs_diagnose
