// SPDX-License-Identifier: MIT
// SAMI lines holding "<SYNC Start=N>"; entries carry no end time.
#include "base/literals.h"
#include "index/timing_rules.h"

namespace textsubs {

namespace {

// Whether the line opens with the tag exactly as written, as generated files
// and most real ones do: the first match in any case is then at the start.
// Stops at the first differing byte, so never reads past the terminator.
bool opens_with_tag(const char *line) { return begins_with(line, SAMI_SYNC_TAG); }

// Whether the line holds at least n bytes, reading no further than that.
bool holds_at_least(const char *line, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++)
        if (line[i] == '\0')
            return false;
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the digits of a quoted start value begin: after blanks, a double or
// single quote and blanks again, as HTML allows an attribute value to be
// written (Start="9209"); nullptr when the value is not quoted. The closing
// quote, or its absence, does not matter: the digits end at any other byte.
const char *quoted_digits(const char *value)
{
    while (is_blank(*value))
        value++;
    if (*value != '"' && *value != '\'')
        return nullptr;
    value++;
    while (is_blank(*value))
        value++;
    return value;
}

// The start time written after "=", up to cut (the end of the tag, or the
// value itself when the line's first ">" stands before the tag). Plain
// digits, as nearly every file writes them, are read as a field; a quoted
// value from its digits on, as the platform reads a number; anything else
// as the platform reads it.
uint32_t start_value(const char *value, const char *cut)
{
    uint32_t start = 0;
    if (digits_only_field(value, cut, &start))
        return start;
    if (const char *digits = quoted_digits(value)) {
        read_uint32(digits, &start);
        return start;
    }
    return platform_uint32(value);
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
    m->start_ms = start_value(number, close >= number ? close : number);
    m->end_ms = SAMI_NO_END;
    return timing_result::entry;
}

} // namespace textsubs
