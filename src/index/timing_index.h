// SPDX-License-Identifier: MIT
// The timing index scan: two passes over the file, one counting entries and
// one filling the index allocated at the counted size.
#ifndef TEXTSUBS_INDEX_TIMING_INDEX_H
#define TEXTSUBS_INDEX_TIMING_INDEX_H

#include "index/entry_reader.h"
#include "index/timing_rules.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// What the index and the entry reader know of one format.
struct entry_format {
    timing_rule timing;        // null: no line is an entry
    bool entry_starts_at_line; // the entry's text begins at its timing line (else the rule says where)
    bool sorted;               // the filled index is sorted by start time
    entry_gatherer gather;     // null: a read hands out empty text
};

// Counting pass when counter is non-null (adds to *counter), filling pass
// when it is null (fills handle->index up to index_capacity, then sorts the
// entries where the format asks for it).
ZNstatus scan_timing_index(textsubs_context *handle, const entry_format &format, uint32_t *counter);

} // namespace textsubs

#endif
