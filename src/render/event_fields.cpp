// SPDX-License-Identifier: MIT
// Skipping the fields that stand before the text of a SubStation event line.
#include "render/line_render.h"

#include "ssa/event_line.h"

namespace textsubs {

namespace {

// A line read from a script carries the prefix and nine fields before its
// text; a line handed over without the prefix carries eight. The prefix is
// known by its word; the colon is not tested.
constexpr uint32_t FIELDS_BEFORE_TEXT_WITH_PREFIX = 9;
constexpr uint32_t FIELDS_BEFORE_TEXT_WITHOUT_PREFIX = 8;

bool has_dialogue_prefix(const char *line, uint32_t length)
{
    return length >= DIALOGUE_WORD_LENGTH && ZNNCompareAscii(line, DIALOGUE_PREFIX, DIALOGUE_WORD_LENGTH);
}

} // namespace

char *skip_event_fields(char *line, char *end)
{
    uint32_t commas_left = has_dialogue_prefix(line, uint32_t(end - line)) ? FIELDS_BEFORE_TEXT_WITH_PREFIX
                                                                          : FIELDS_BEFORE_TEXT_WITHOUT_PREFIX;
    for (char *p = line; p < end; p++) {
        if (*p == ',' && --commas_left == 0)
            return p + 1;
    }
    return end;
}

} // namespace textsubs
