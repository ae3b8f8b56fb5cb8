// SPDX-License-Identifier: MIT
// The event lines of a SubStation script, as the timing scan and the
// renderer read them.
#ifndef TEXTSUBS_SSA_EVENT_LINE_H
#define TEXTSUBS_SSA_EVENT_LINE_H

#include "base/byte_scan.h"
#include "base/line_facts.h"
#include "base/literals.h"
#include "ssa/format_columns.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// What an event line read from a script begins with: DIALOGUE_PREFIX.
inline constexpr uint32_t DIALOGUE_PREFIX_LENGTH = literal_length(DIALOGUE_PREFIX);
// The prefix without its colon.
inline constexpr uint32_t DIALOGUE_WORD_LENGTH = DIALOGUE_PREFIX_LENGTH - 1;

// The prefix holds no comma: a walk over the fields may begin after it.
static_assert(!holds_character(DIALOGUE_PREFIX, FIELD_SEPARATOR), "the prefix holds no field separator");

// What ends a field of an event line: its comma or the line's terminator.
inline constexpr char EVENT_FIELD_SEPARATORS[] = {FIELD_SEPARATOR, '\0'};
inline constexpr byte_set EVENT_FIELD_ENDS = byte_set_of(EVENT_FIELD_SEPARATORS);

// Positions of the names in Dialogue_info_string, and so of the slots of the
// handle's event_columns.
enum event_column : uint32_t {
    EVENT_MARKED,
    EVENT_START,
    EVENT_END,
    EVENT_STYLE,
    EVENT_NAME,
    EVENT_MARGIN_L,
    EVENT_MARGIN_R,
    EVENT_MARGIN_V,
    EVENT_EFFECT,
    EVENT_TEXT,
};

// How far a walk over an event line's fields got: offset bytes from the
// line's start, with exactly commas commas before them; prefixed when the
// line was seen to begin with DIALOGUE_PREFIX. {0, 0, false} is always true.
struct field_walk {
    uint32_t offset;
    uint32_t commas;
    bool prefixed;
};

// Commas before the text of an event line: a line with the prefix has nine
// in the usual columns, and as many as its Text column's number when the
// script's "Format:" line names Text last (after at least one other column);
// a line handed over without the prefix always has eight.
inline constexpr uint32_t USUAL_COMMAS_BEFORE_TEXT = 9;
inline constexpr uint32_t UNPREFIXED_COMMAS_BEFORE_TEXT = 8;

// A column that a line handed over without the prefix has at no fixed place.
inline constexpr int32_t NOT_FIXED = -1;

struct event_column_row {
    event_column column;
    const char *name;           // as in Dialogue_info_string
    int32_t unprefixed_position; // where a line without the prefix has the field, or NOT_FIXED
};

// One row per column, in column order. The timing scan reads Start and End;
// the line parameters Style and the margins.
inline constexpr event_column_row EVENT_COLUMNS[TEXTSUBS_EVENT_COLUMN_COUNT] = {
    {EVENT_MARKED, "Marked", NOT_FIXED},
    {EVENT_START, "Start", NOT_FIXED},
    {EVENT_END, "End", NOT_FIXED},
    {EVENT_STYLE, "Style", 2},
    {EVENT_NAME, "Name", NOT_FIXED},
    {EVENT_MARGIN_L, "MarginL", 4},
    {EVENT_MARGIN_R, "MarginR", 5},
    {EVENT_MARGIN_V, "MarginV", 6},
    {EVENT_EFFECT, "Effect", NOT_FIXED},
    {EVENT_TEXT, "Text", NOT_FIXED},
};

} // namespace textsubs

#endif
