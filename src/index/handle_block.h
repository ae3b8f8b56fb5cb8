// SPDX-License-Identifier: MIT
// The handle's one allocation: the public record first, then the state that
// the library keeps per handle but the record's fixed layout has no field for
// (today only what the index knows of its order, hence its place here). Every
// handle comes from zntextsubs_open, which allocates this block, so the
// private part is always inside the allocation.
#ifndef TEXTSUBS_INDEX_HANDLE_BLOCK_H
#define TEXTSUBS_INDEX_HANDLE_BLOCK_H

#include "index/index_order.h"
#include "textsubs.h"

namespace textsubs {

struct handle_block {
    textsubs_context context; // first, so a handle pointer is the block's address
    index_order order;
};

inline handle_block *block_of(textsubs_context *handle) { return reinterpret_cast<handle_block *>(handle); }

inline const handle_block *block_of(const textsubs_context *handle)
{
    return reinterpret_cast<const handle_block *>(handle);
}

} // namespace textsubs

#endif
