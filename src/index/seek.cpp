// SPDX-License-Identifier: MIT
// Moving the current-entry position: by time, and one entry on.
#include "index/index_order.h"
#include "index/index_position.h"
#include "textsubs.h"
#include "zn_platform.h"

using namespace textsubs;

namespace {

// The first of entries [0, count), which ascend, whose start is at or after
// the time; count when none is.
uint32_t lower_bound(const textsubs_index_entry *entries, uint32_t count, uint32_t time_ms)
{
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (entries[mid].start_ms < time_ms)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The first entry in index order whose start is at or after the time, or
// index_count when none is. The leading entries known to ascend are searched
// by halves, the rest one at a time.
uint32_t first_starting_at_or_after(const textsubs_context *h, uint32_t time_ms)
{
    const uint32_t ascending = known_ascending_entries(h);
    const uint32_t found = lower_bound(h->index, ascending, time_ms);
    if (found < ascending)
        return found;
    for (uint32_t i = ascending; i < h->index_count; i++) {
        if (h->index[i].start_ms >= time_ms)
            return i;
    }
    return h->index_count;
}

} // namespace

extern "C" {

TEXTSUBS_API ZNstatus zntextsubs_seek(textsubs_context *handle, uint32_t time_ms)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    handle->index_position = POSITION_BEFORE_FIRST;
    if (handle->index_count == 0)
        return ZN_OK;
    // The entry before the first one that starts at or after the time; none
    // when that is the first entry or when no entry starts that late.
    const uint32_t first = first_starting_at_or_after(handle, time_ms);
    if (first > 0 && first < handle->index_count)
        handle->index_position = int32_t(first - 1);
    return ZN_OK;
}

TEXTSUBS_API ZNstatus zntextsubs_next_entry(textsubs_context *handle, uint32_t *end_out)
{
    if (!handle || !end_out)
        return ZN_BAD_ARGUMENT;
    if (int64_t(handle->index_position) < int64_t(handle->index_count) - 1) {
        handle->index_position++;
        *end_out = handle->index[handle->index_position].end_ms;
        return ZN_OK;
    }
    return ZN_END_OF_DATA;
}

} // extern "C"
