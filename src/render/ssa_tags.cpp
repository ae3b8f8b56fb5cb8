// SPDX-License-Identifier: MIT
// Reading one override block: splitting it into tags and handing each tag
// to the row of the matching table that takes it.
#include "render/ssa_tags.h"

#include "render/line_render.h"

namespace textsubs {

namespace {

enum class tag_end { more_follow, last, unclosed_transform };

// A transform runs up to and including its first ")"; the character after
// that is cut. Any other tag runs to the next "\", which is cut.
tag_end cut_tag(char *name, char **next)
{
    char *closing = nullptr;
    if (name[0] == 't') {
        if (!ZNFindAsciiCharacter(name, ')', &closing))
            return tag_end::unclosed_transform;
        if (closing[1] == '\0')
            return tag_end::last;
        closing[1] = '\0';
        *next = closing + 2; // at most the block's terminator
        return tag_end::more_follow;
    }
    if (!ZNFindAsciiCharacter(name, '\\', &closing))
        return tag_end::last;
    *closing = '\0';
    *next = closing + 1;
    return tag_end::more_follow;
}

} // namespace

void remove_last_character(const tag_text &tag)
{
    const uint32_t length = ZNasciiLength(tag.name);
    if (length > 0)
        tag.name[length - 1] = '\0';
}

// The block's first character stands for the "\" of the first tag, whatever
// it is. A transform without its ")" ends the block: it and every tag after
// it are ignored.
void parse_tag_block(tag_context &c, char *block)
{
    if (block[0] == '\0')
        return;
    char *name = block + 1;
    for (;;) {
        char *next = nullptr;
        const tag_end end = cut_tag(name, &next);
        if (end == tag_end::unclosed_transform)
            return;
        if (const tag_row *row = match_tag(name))
            row->handler(c, tag_text{name, name + row->length});
        if (end == tag_end::last)
            return;
        name = next;
    }
}

} // namespace textsubs

using namespace textsubs;

// With the inside-transform flag set the look-changing tags fill the record
// at transform_count. A run with no free slot there has no such record, and
// those tags then write a scratch state that is dropped.
void textsubs::read_override_block(textsubs_context *handle, char *block, textsubs_line *line, bool in_transform,
                                  uint32_t start_ms, uint32_t end_ms)
{
    textsubs_segment &run = handle->segment;
    textsubs_run_state scratch = run.state;
    textsubs_run_state *target = &run.state;
    if (in_transform) {
        target = &scratch;
        if (run.transform_count < TEXTSUBS_MAX_TRANSFORMS && run.transforms[run.transform_count])
            target = run.transforms[run.transform_count];
    }
    tag_context c = {handle, line, target, in_transform, start_ms, end_ms};
    parse_tag_block(c, block);
}

extern "C" TEXTSUBS_API ZNstatus parse_ssa_tags(textsubs_context *handle, char *block, textsubs_line *line,
                                                uint8_t in_transform, uint32_t start_ms, uint32_t end_ms)
{
    read_override_block(handle, block, line, in_transform != 0, start_ms, end_ms);
    return ZN_OK;
}
