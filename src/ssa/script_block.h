// SPDX-License-Identifier: MIT
// The start of the handle's one allocation: the public record, then what the
// SubStation header parse learns that the record's fixed layout has no field
// for. index/handle_block.h builds the whole block on it. Every handle comes
// from zntextsubs_open, which allocates that block, so this part is always
// inside the allocation.
#ifndef TEXTSUBS_SSA_SCRIPT_BLOCK_H
#define TEXTSUBS_SSA_SCRIPT_BLOCK_H

#include "textsubs.h"

namespace textsubs {

struct script_block {
    textsubs_context context; // first, so a handle pointer is the block's address
    // How many commas stand before the text of a line with the "Dialogue"
    // prefix (ssa/event_line.h). Set by the [Events] "Format:" line that
    // gives the Text column, kept and reset with the event columns.
    uint32_t prefixed_text_commas;
};

inline script_block *script_block_of(textsubs_context *handle) { return reinterpret_cast<script_block *>(handle); }

inline const script_block *script_block_of(const textsubs_context *handle)
{
    return reinterpret_cast<const script_block *>(handle);
}

} // namespace textsubs

#endif
