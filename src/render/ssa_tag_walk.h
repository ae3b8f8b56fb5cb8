// SPDX-License-Identifier: MIT
// The walk over the tags of one override block, inline: a transform reads
// its inner tags with it in its own frame, and parse_tag_block the block's.
#ifndef TEXTSUBS_RENDER_SSA_TAG_WALK_H
#define TEXTSUBS_RENDER_SSA_TAG_WALK_H

#include "base/byte_words.h"
#include "render/ssa_tag_match.h"
#include "render/ssa_tags.h"

namespace textsubs {

enum class tag_end { more_follow, last, unclosed_transform };

// A transform runs up to and including its first ")"; the character after
// that is cut. Any other tag runs to the next "\", which is cut. Both are
// looked for up to the block's terminator, the first zero byte from name;
// *end is set to the tag's terminator.
inline tag_end cut_tag(char *name, char *block_end, char **end, char **next)
{
    if (name[0] == TRANSFORM_LETTER) {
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

// parse_tag_block's walk. The block's first character stands for the "\" of
// the first tag, whatever it is. A transform without its ")" ends the block:
// it and every tag after it are ignored.
inline void read_tag_block(tag_context &c, char *block, char *block_end)
{
    if (block == block_end)
        return;
    char *name = block + 1;
    for (;;) {
        char *next = nullptr, *end = nullptr;
        const tag_end how = cut_tag(name, block_end, &end, &next);
        if (how == tag_end::unclosed_transform)
            return;
        const tag_row *row = name[0] == TRANSFORM_LETTER ? &TAG_ROWS[TRANSFORM_ROW] : match_tag(name, c.readable_end);
        if (row)
            row->handler(c, tag_text{name, name + row->length, end});
        if (how == tag_end::last)
            return;
        name = next;
    }
}

} // namespace textsubs

#endif
