// SPDX-License-Identifier: MIT
// The timing index scan: two passes over the file, one counting entries and
// one filling the index allocated at the counted size.
#ifndef TEXTSUBS_INDEX_TIMING_INDEX_H
#define TEXTSUBS_INDEX_TIMING_INDEX_H

#include "core/library.h"

namespace textsubs {

// Counting pass when counter is non-null (adds to *counter), filling pass
// when it is null (fills handle->index up to index_capacity, then sorts
// SubStation entries).
ZNstatus build_timing_index(textsubs_context *handle, uint32_t *counter);

} // namespace textsubs

#endif
