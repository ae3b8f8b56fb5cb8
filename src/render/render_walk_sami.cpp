// SPDX-License-Identifier: MIT
// The walk step for SAMI text: of the tags only a line break survives, and
// the "&nbsp" entity vanishes. SAMI text never hands out a run on its way.
#include "base/literals.h"
#include "render/line_render.h"

namespace textsubs {

namespace {

constexpr char BROKEN_TAG_MARK = '#'; // written for a "<" that is never closed
constexpr char BREAK_TAG[] = "br";    // also "<BR>" and "<br/>"
constexpr char SPACE_ENTITY[] = "&nbsp";
constexpr uint32_t SPACE_ENTITY_SKIP = literal_length(SPACE_ENTITY) + 1; // with the character after it, normally ";"
// The bytes that may begin a tag or the entity; all others are plain text.
constexpr char STOP_CHARACTERS[] = {'<', SPACE_ENTITY[0], '\0'};
constexpr stop_bytes PLAIN_TEXT_STOPS = stops_at(STOP_CHARACTERS);

step_result tag(line_render &r)
{
    char *closing = nullptr;
    if (ZNFindAsciiString(r.cursor + 1, ">", &closing) < 0) {
        append_byte(r, BROKEN_TAG_MARK);
        r.cursor++;
        return step_result::next;
    }
    *closing = '\0';
    if (ZNNCompareAsciiCaseInsensitively(r.cursor + 1, BREAK_TAG, literal_length(BREAK_TAG)))
        append_byte(r, LINE_BREAK);
    r.cursor = closing + 1;
    return step_result::next;
}

// Whether the text at the cursor begins with the entity, letter case ignored,
// and holds at least one character after it.
bool space_entity_at(const line_render &r)
{
    return r.cursor[0] == SPACE_ENTITY[0] && uint32_t(r.text_end - r.cursor) >= SPACE_ENTITY_SKIP &&
           ZNNCompareAsciiCaseInsensitively(r.cursor, SPACE_ENTITY, literal_length(SPACE_ENTITY));
}

} // namespace

step_result step_sami(line_render &r)
{
    if (*r.cursor == '<')
        return tag(r);
    if (space_entity_at(r)) {
        r.cursor += SPACE_ENTITY_SKIP;
        return step_result::next;
    }
    return copy_text(r, PLAIN_TEXT_STOPS);
}

} // namespace textsubs
