// SPDX-License-Identifier: MIT
// The host's side of reading and rendering shared by the benchmarks.
#include "entry_walks.h"

#include <cstring>

#include "zn_platform.h"

extern "C" __attribute__((noinline)) uint64_t textsubs_bench_read_in_time_order(textsubs_context *h)
{
    textsubs_raw_entry raw = {};
    uint32_t end = 0;
    uint64_t bytes = 0;
    // Rewinds the handle, so a second call on it walks from the first entry again instead of where
    // the last walk stopped.
    h->index_position = -1;
    while (zntextsubs_next_entry(h, &end) == ZN_OK) {
        const ZNstatus st = zntextsubs_get_current_entry(h, &raw);
        if (st == ZN_OK || st == ZN_END_OF_DATA)
            bytes += std::strlen(raw.text);
    }
    return bytes;
}

uint32_t free_runs(textsubs_line *line)
{
    uint32_t runs = 0;
    // Counted before textsubs_free_runs releases them; null slots add nothing, and the walk stops
    // at TEXTSUBS_MAX_SEGMENTS even if segment_count is larger.
    for (uint32_t i = 0; i < line->segment_count && i < TEXTSUBS_MAX_SEGMENTS; i++)
        runs += line->segments[i] != nullptr;
    textsubs_free_runs(line);
    return runs;
}
