// SPDX-License-Identifier: MIT
// SAMI lines holding "<SYNC Start=N>"; entries carry no end time.
#include "base/literals.h"
#include "index/timing_rules.h"

namespace textsubs {

const char SAMI_SYNC_TAG[] = "<SYNC Start=";

namespace {
constexpr uint32_t SAMI_MIN_LENGTH = 17; // "<SYNC Start=0><P>"
}

timing_result sami_timing_line(textsubs_context *, char *line, uint32_t len, timing_need need, timing_match *m)
{
    char *sync = nullptr, *close = nullptr;
    if (len < SAMI_MIN_LENGTH || ZNFindAsciiStringCaseInsensitively(line, SAMI_SYNC_TAG, &sync) < 0 ||
        !ZNFindAsciiCharacter(line, '>', &close))
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    *close = '\0';
    uint32_t start = 0;
    (void)ZNasciiToUInt32(sync + literal_length(SAMI_SYNC_TAG), &start);
    m->start_ms = start;
    m->end_ms = SAMI_NO_END;
    return timing_result::entry;
}

} // namespace textsubs
