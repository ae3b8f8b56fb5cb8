// SPDX-License-Identifier: MIT
// Reading one override block: splitting it into tags and handing each tag
// to the row of the matching table that takes it.
#include "render/ssa_tags.h"

#include "base/byte_words.h"

namespace textsubs {

namespace {

enum class tag_end { more_follow, last, unclosed_transform };

// A transform runs up to and including its first ")"; the character after
// that is cut. Any other tag runs to the next "\", which is cut. Both are
// looked for up to the block's terminator, the first zero byte from name;
// *end is set to the tag's terminator.
tag_end cut_tag(char *name, char *block_end, char **end, char **next)
{
    if (name[0] == 't') {
        char *const closing = find_byte(name, block_end, ')');
        if (closing == block_end)
            return tag_end::unclosed_transform;
        *end = closing + 1;
        if (*end == block_end)
            return tag_end::last;
        closing[1] = '\0';
        *next = closing + 2; // at most the block's terminator
        return tag_end::more_follow;
    }
    char *const closing = find_byte(name, block_end, '\\');
    *end = closing;
    if (closing == block_end)
        return tag_end::last;
    *closing = '\0';
    *next = closing + 1;
    return tag_end::more_follow;
}

} // namespace

// The block's first character stands for the "\" of the first tag, whatever
// it is. A transform without its ")" ends the block: it and every tag after
// it are ignored.
void parse_tag_block(tag_context &c, char *block, char *block_end)
{
    if (block == block_end)
        return;
    char *name = block + 1;
    for (;;) {
        char *next = nullptr, *end = nullptr;
        const tag_end how = cut_tag(name, block_end, &end, &next);
        if (how == tag_end::unclosed_transform)
            return;
        if (const tag_row *row = match_tag(name, c.readable_end))
            row->handler(c, tag_text{name, name + row->length, end});
        if (how == tag_end::last)
            return;
        name = next;
    }
}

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
