// SPDX-License-Identifier: MIT
#include "index/timing_rules.h"

namespace textsubs {

namespace {

// Finds the timing rule of a format by a linear search through a constant table, in which SSA and
// ASS share one rule.
struct format_rule {
    uint32_t format;
    timing_rule rule;
};

const format_rule FORMAT_RULES[] = {
    {TEXTSUBS_FORMAT_SRT, srt_timing_line},           {TEXTSUBS_FORMAT_SSA, ssa_timing_line},
    {TEXTSUBS_FORMAT_ASS, ssa_timing_line},           {TEXTSUBS_FORMAT_MICRODVD, microdvd_timing_line},
    {TEXTSUBS_FORMAT_SAMI, sami_timing_line},
};

} // namespace

timing_rule timing_rule_for(uint32_t format)
{
    for (const format_rule &r : FORMAT_RULES) {
        if (r.format == format)
            return r.rule;
    }
    // With a null rule, scan_timing_index still reads the lines but finds no entries.
    return nullptr;
}

} // namespace textsubs
