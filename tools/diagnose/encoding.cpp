// SPDX-License-Identifier: MIT
// The checks run on the file's first bytes, where a text file shows what
// it is; binary content is told by NUL bytes or by many control bytes.
#include "encoding.h"

#include <algorithm>

#include "text_lines.h"
#include "unicode_form.h"

namespace textsubs_diagnose {

namespace {

constexpr size_t SAMPLE_SIZE = 64 * 1024;
// Share of the sample (in percent) above which control bytes mean binary content.
constexpr size_t CONTROL_PERCENT = 5;
const char DECODE_FIRST[] = "; the library reads UTF-8 or single-byte text, so it must be decoded first";

// Text still in a wide form: the library would stop each line at its first NUL.
std::string wide_encoding(std::string_view data)
{
    const unicode_form form = find_unicode_form(data);
    if (!form.wide())
        return "";
    const char *how =
        form.mark_size ? " text, by its byte-order mark" : " text, by the NUL bytes between its ASCII characters";
    return std::string(form.description) + how + DECODE_FIRST;
}

bool is_control(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == 0x7F;
}

std::string binary_content(std::string_view data)
{
    const std::string_view sample = data.substr(0, SAMPLE_SIZE);
    const size_t nul = sample.find('\0');
    if (nul != std::string_view::npos) {
        const size_t line = size_t(std::count(sample.begin(), sample.begin() + nul, '\n')) + 1;
        return at_line(line, "a NUL byte (at byte " + std::to_string(nul) +
                                 "): binary content, not a text subtitle file");
    }
    const size_t controls = size_t(std::count_if(sample.begin(), sample.end(),
                                                 [](char c) { return is_control(static_cast<unsigned char>(c)); }));
    if (controls * 100 > sample.size() * CONTROL_PERCENT)
        return "binary content (" + std::to_string(controls) + " of the first " + std::to_string(sample.size()) +
               " bytes are control characters), not a text subtitle file";
    return "";
}

// More CRs alone than LFs: the library splits lines at LF only, so the
// file reads as a few very long lines.
std::string cr_line_ends(std::string_view data)
{
    size_t lone_crs = 0, lfs = 0;
    for (size_t i = 0; i < data.size(); i++) {
        if (data[i] == '\n')
            lfs++;
        else if (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))
            lone_crs++;
    }
    if (lone_crs <= lfs)
        return "";
    return "lines end with CR alone (" + std::to_string(lone_crs) + " CR and " + std::to_string(lfs) +
           " LF line ends); the library splits lines at LF: convert the line ends to LF or CR LF";
}

} // namespace

std::string encoding_problem(std::string_view data)
{
    std::string problem = wide_encoding(data);
    if (problem.empty())
        problem = binary_content(data);
    if (problem.empty())
        problem = cr_line_ends(data);
    return problem;
}

} // namespace textsubs_diagnose
