// SPDX-License-Identifier: MIT
// SAMI lines holding "<SYNC Start=N>"; entries carry no end time.
#include "base/literals.h"
#include "index/timing_rules.h"

namespace textsubs {

const char SAMI_SYNC_TAG[] = "<SYNC Start=";

namespace {
constexpr uint32_t SAMI_MIN_LENGTH = 17; // "<SYNC Start=0><P>"

// Whether the line opens with the tag exactly as written, as generated files
// and most real ones do: the first match in any case is then at the start.
// Stops at the first differing byte, so never reads past the terminator.
bool opens_with_tag(const char *line)
{
    for (uint32_t i = 0; i < literal_length(SAMI_SYNC_TAG); i++)
        if (line[i] != SAMI_SYNC_TAG[i])
            return false;
    return true;
}

// Whether the line holds at least n bytes, reading no further than that.
bool holds_at_least(const char *line, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++)
        if (line[i] == '\0')
            return false;
    return true;
}

// Where the tag starts: the first match in any letter case.
char *find_sync_tag(char *line)
{
    if (opens_with_tag(line))
        return holds_at_least(line, SAMI_MIN_LENGTH) ? line : nullptr;
    char *sync = nullptr;
    if (ZNasciiLength(line) < SAMI_MIN_LENGTH || ZNFindAsciiStringCaseInsensitively(line, SAMI_SYNC_TAG, &sync) < 0)
        return nullptr;
    return sync;
}
} // namespace

timing_result sami_timing_line(textsubs_context *, char *line, timing_need need, timing_match *m)
{
    char *const sync = find_sync_tag(line);
    char *close = nullptr;
    if (!sync || !ZNFindAsciiCharacter(line, '>', &close))
        return timing_result::skip;
    if (need == timing_need::match_only)
        return timing_result::entry;
    *close = '\0';
    // The first ">" of the line may stand before the tag; the number then
    // runs on to whatever ends it.
    char *const number = sync + literal_length(SAMI_SYNC_TAG);
    m->start_ms = decimal_field(number, close >= number ? close : number);
    m->end_ms = SAMI_NO_END;
    return timing_result::entry;
}

} // namespace textsubs
