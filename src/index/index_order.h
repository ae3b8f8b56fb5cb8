// SPDX-License-Identifier: MIT
// What the filling pass of the timing scan learned about the order of the
// index it built, so that seeking can use a binary search where the index
// ascends and keep the linear walk where it does not.
#ifndef TEXTSUBS_INDEX_INDEX_ORDER_H
#define TEXTSUBS_INDEX_INDEX_ORDER_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// Kept in the handle's allocation after the public record (index/handle_block.h),
// whose layout has no room for it. It describes one particular index: the
// first ascending_count entries of `entries` have non-decreasing start times.
struct index_order {
    const textsubs_index_entry *entries; // null: nothing is known
    uint32_t ascending_count;
};

// Called where a pass of the scan starts over: nothing is known any more.
void forget_index_order(textsubs_context *handle);

// Called at the end of a filling pass that ran to its end (after sorting);
// sorted: the whole index was just sorted, so it ascends without a walk.
void record_index_order(textsubs_context *handle, bool sorted);

// How many leading entries of the handle's index are known to ascend; never
// more than index_count, and 0 for an index the filling pass did not finish.
uint32_t known_ascending_entries(const textsubs_context *handle);

} // namespace textsubs

#endif
