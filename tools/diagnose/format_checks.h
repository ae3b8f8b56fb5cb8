// SPDX-License-Identifier: MIT
// What each format's timing rule accepts, restated from the library's
// timing scan so that the checks can say which lines it skipped and why.
#ifndef TEXTSUBS_DIAGNOSE_FORMAT_CHECKS_H
#define TEXTSUBS_DIAGNOSE_FORMAT_CHECKS_H

#include <cstdint>
#include <string>
#include <string_view>

namespace textsubs_diagnose {

// Lines that look like timing lines but that the rule skips: how many, and
// the first with the reason (a sentence without its line number).
struct skipped_lines {
    size_t count = 0;
    size_t first_line = 0;
    std::string first_reason;

    void add(size_t line, const std::string &reason);
};

struct format_check {
    uint32_t format;   // TEXTSUBS_FORMAT_*
    const char *label; // the format in sentences: "SubRip", beside its short name "srt"
    // Why open failed with status, or "" when this format's checks cannot tell.
    std::string (*explain_open)(std::string_view data, uint32_t status);
    skipped_lines (*find_skipped)(std::string_view data);
    // Why no line is an entry, when no line was skipped.
    std::string (*explain_none)(std::string_view data);
};

// The checks of a TEXTSUBS_FORMAT_* code, or null.
const format_check *format_check_for(uint32_t format);

// Each format's checks, in their own files.
std::string no_open_failure(std::string_view data, uint32_t status);
skipped_lines srt_skipped(std::string_view data);
std::string srt_none(std::string_view data);
skipped_lines microdvd_skipped(std::string_view data);
std::string microdvd_none(std::string_view data);
skipped_lines sami_skipped(std::string_view data);
std::string sami_none(std::string_view data);
std::string substation_open_failure(std::string_view data, uint32_t status);
skipped_lines substation_skipped(std::string_view data);
std::string substation_none(std::string_view data);

} // namespace textsubs_diagnose

#endif
