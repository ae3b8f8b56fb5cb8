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

// The number at an offset of a timing line whose fields are cut; 0 where
// none is written.
inline uint32_t number_at(const char *line, uint32_t offset)
{
    uint32_t value = 0;
    (void)ZNasciiToUInt32(line + offset, &value);
    return value;
}

// A rule reads and may cut the line in place; len is its length. The
// times in match are filled in only when need asks for them.
typedef timing_result (*timing_rule)(textsubs_context *handle, char *line, uint32_t len, timing_need need,
                                     timing_match *match);

timing_result srt_timing_line(textsubs_context *handle, char *line, uint32_t len, timing_need need,
                              timing_match *match);
timing_result ssa_timing_line(textsubs_context *handle, char *line, uint32_t len, timing_need need,
                              timing_match *match);
timing_result microdvd_timing_line(textsubs_context *handle, char *line, uint32_t len, timing_need need,
                                   timing_match *match);
timing_result sami_timing_line(textsubs_context *handle, char *line, uint32_t len, timing_need need,
                               timing_match *match);

// The text that starts every SAMI entry, searched without regard to case.
extern const char SAMI_SYNC_TAG[];

// Sorts SubStation entries by start time, equal starts in file order.
void sort_timing_index(textsubs_index_entry *entries, uint32_t count);

} // namespace textsubs

#endif
