// SPDX-License-Identifier: MIT
// The order of a sorted SubStation index and the two sorts that give it.
// Entries are filled in file order, so their file offsets rise and (start,
// offset) is a unique key: its sorted order is the stable order by start
// (equal starts in file order), whichever sort gives it.
#ifndef TEXTSUBS_INDEX_INDEX_SORT_H
#define TEXTSUBS_INDEX_INDEX_SORT_H

#include "textsubs.h"

namespace textsubs {

inline bool entry_before(const textsubs_index_entry &a, const textsubs_index_entry &b)
{
    return a.start_ms != b.start_ms ? a.start_ms < b.start_ms : a.file_offset < b.file_offset;
}

// For short ranges: O(n^2) moves, little work per entry.
void insertion_sort(textsubs_index_entry *entries, uint32_t count);

// An introspective sort on the key: no input costs more than O(n log n).
void comparison_sort(textsubs_index_entry *entries, uint32_t count);

// An in-place radix sort on the start time, finished on the key by the
// comparison sort where starts agree or a range is short.
void radix_sort(textsubs_index_entry *entries, uint32_t count);

} // namespace textsubs

#endif
