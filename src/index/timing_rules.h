// SPDX-License-Identifier: MIT
// Per-format rules that recognise a timing entry in one line of a file.
#ifndef TEXTSUBS_INDEX_TIMING_RULES_H
#define TEXTSUBS_INDEX_TIMING_RULES_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// Every timing scan line goes into a buffer of this size.
constexpr uint32_t TIMING_LINE_CAPACITY = 128;

constexpr uint32_t SAMI_NO_END = 0xFFFFFFFFu;

enum class timing_result {
    skip,  // not an entry
    entry, // an entry: times as asked (and for SubRip the position) filled in
    fail,  // the whole pass fails with ZN_ERROR
};

struct timing_match {
    uint32_t start_ms;
    uint32_t end_ms;
    bool has_position; // the rule found the entry position itself
    uint64_t position;
};

// What a pass needs of a line that is an entry: the counting pass only
// that it is one, the filling pass its times too. Whether a line is an
// entry never depends on the times, so both passes recognise the same lines.
enum class timing_need {
    match_only,
    times,
};

// Every number field of a timing line is cut after at most this many
// characters, so its value stays far below where ZNasciiToUInt32 saturates.
constexpr uint32_t CLOCK_NUMBER_MAX_LENGTH = 4;

// The value ZNasciiToUInt32 reads from a cut number field of at most
// CLOCK_NUMBER_MAX_LENGTH characters: blanks skipped, then the digits up to
// the first other byte; 0 where none is written. Read inline because a
// timing line holds eight of them; never reads past that length.
inline uint32_t clock_number(const char *field)
{
    const char *p = field;
    const char *const end = field + CLOCK_NUMBER_MAX_LENGTH;
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    uint32_t value = 0;
    for (; p < end && static_cast<unsigned char>(*p - '0') <= 9; p++)
        value = value * 10 + static_cast<uint32_t>(*p - '0');
    return value;
}

// The number at an offset of a timing line whose fields are cut.
inline uint32_t number_at(const char *line, uint32_t offset) { return clock_number(line + offset); }

// A rule reads and may cut the line in place, and measures it only if it
// needs the length. The times in match are filled in only when need asks
// for them.
typedef timing_result (*timing_rule)(textsubs_context *handle, char *line, timing_need need, timing_match *match);

timing_result srt_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);
timing_result ssa_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);
timing_result microdvd_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);
timing_result sami_timing_line(textsubs_context *handle, char *line, timing_need need, timing_match *match);

// The text that starts every SAMI entry, searched without regard to case.
extern const char SAMI_SYNC_TAG[];

// Sorts SubStation entries by start time, equal starts in file order.
void sort_timing_index(textsubs_index_entry *entries, uint32_t count);

} // namespace textsubs

#endif
