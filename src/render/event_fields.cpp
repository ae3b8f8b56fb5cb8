// SPDX-License-Identifier: MIT
// Skipping the fields that stand before the text of a SubStation event line.
#include "render/line_render.h"

#include "ssa/event_line.h"
#include "ssa/script_block.h"

namespace textsubs {

namespace {

// The prefix is known by its word; the colon is not tested.
bool has_dialogue_prefix(const char *line, uint32_t length)
{
    return length >= DIALOGUE_WORD_LENGTH && ZNNCompareAscii(line, DIALOGUE_PREFIX, DIALOGUE_WORD_LENGTH);
}

} // namespace

char *skip_event_fields(const textsubs_context *handle, char *line, char *end, field_walk walk)
{
    const bool prefixed = walk.prefixed || has_dialogue_prefix(line, uint32_t(end - line));
    uint32_t commas_left = prefixed ? script_block_of(handle)->prefixed_text_commas : UNPREFIXED_COMMAS_BEFORE_TEXT;
    // Only a walk that stopped before the Text field's comma saves the search.
    char *from = line;
    if (walk.commas < commas_left && walk.offset <= uint32_t(end - line)) {
        from = line + walk.offset;
        commas_left -= walk.commas;
    }
    for (char *p = first_in_set(from, EVENT_FIELD_ENDS.has); p < end; p = first_in_set(p + 1, EVENT_FIELD_ENDS.has)) {
        if (--commas_left == 0)
            return p + 1;
    }
    return end;
}

} // namespace textsubs
