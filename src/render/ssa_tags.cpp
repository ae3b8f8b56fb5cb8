// SPDX-License-Identifier: MIT
// Reading one override block: splitting it into tags and handing each tag
// to the row of the matching table that takes it.
#include "render/ssa_tags.h"

#include "render/ssa_tag_walk.h"

namespace textsubs {

void parse_tag_block(tag_context &c, char *block, char *block_end) { read_tag_block(c, block, block_end); }

} // namespace textsubs

using namespace textsubs;

// With the inside-transform flag set the look-changing tags fill the record
// at transform_count. A run with no free slot there has no such record, and
// those tags then write a scratch state that is dropped.
extern "C" TEXTSUBS_API ZNstatus parse_ssa_tags(textsubs_context *handle, char *block, textsubs_line *line,
                                                uint8_t in_transform, uint32_t start_ms, uint32_t end_ms)
{
    char *const block_end = block + ZNasciiLength(block);
    tag_context c = run_tag_context(handle, line, block_end, start_ms, end_ms);
    if (!in_transform) {
        parse_tag_block(c, block, block_end);
        return ZN_OK;
    }
    textsubs_segment &run = handle->segment;
    textsubs_run_state scratch = run.state;
    c.target = &scratch;
    if (run.transform_count < TEXTSUBS_MAX_TRANSFORMS && run.transforms[run.transform_count])
        c.target = run.transforms[run.transform_count];
    c.in_transform = true;
    parse_tag_block(c, block, block_end);
    return ZN_OK;
}
