// SPDX-License-Identifier: MIT
#include "format_checks.h"

#include "textsubs.h"

namespace textsubs_diagnose {

namespace {

// SSA and ASS share the same three checks and differ only in their label. A code without a row
// here has no checks, so lookup gives null.
constexpr format_check FORMAT_CHECKS[] = {
    {TEXTSUBS_FORMAT_SRT, "SubRip", no_open_failure, srt_skipped, srt_none},
    {TEXTSUBS_FORMAT_SSA, "SubStation", substation_open_failure, substation_skipped, substation_none},
    {TEXTSUBS_FORMAT_ASS, "Advanced SubStation", substation_open_failure, substation_skipped, substation_none},
    {TEXTSUBS_FORMAT_MICRODVD, "MicroDVD", no_open_failure, microdvd_skipped, microdvd_none},
    {TEXTSUBS_FORMAT_SAMI, "SAMI", no_open_failure, sami_skipped, sami_none},
};

} // namespace

void skipped_lines::add(size_t line, const std::string &reason)
{
    // The test sees the count before the increment, so only the first call stores its line and
    // reason.
    if (count++ == 0) {
        first_line = line;
        first_reason = reason;
    }
}

const format_check *format_check_for(uint32_t format)
{
    // The pointer returned points into a constant table that lives as long as the program, so
    // callers keep it freely and never free it.
    for (const format_check &check : FORMAT_CHECKS) {
        if (check.format == format)
            return &check;
    }
    return nullptr;
}

// These formats' timing scans never fail as a whole.
std::string no_open_failure(std::string_view, uint32_t) { return ""; }

} // namespace textsubs_diagnose
