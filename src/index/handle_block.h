// SPDX-License-Identifier: MIT
// The handle's one allocation: the public record with the SubStation part
// first (ssa/script_block.h), then the state that the index keeps per handle
// but the record's fixed layout has no field for: what it knows of its
// order. Every handle comes from zntextsubs_open, which allocates this
// block, so the private parts are always inside the allocation.
#ifndef TEXTSUBS_INDEX_HANDLE_BLOCK_H
#define TEXTSUBS_INDEX_HANDLE_BLOCK_H

#include "index/index_order.h"
#include "ssa/script_block.h"
#include "textsubs.h"

namespace textsubs {

struct handle_block {
    script_block script; // first, so a handle pointer is the block's address
    index_order order;
};

inline handle_block *block_of(textsubs_context *handle) { return reinterpret_cast<handle_block *>(handle); }

inline const handle_block *block_of(const textsubs_context *handle)
{
    return reinterpret_cast<const handle_block *>(handle);
}

} // namespace textsubs

#endif
