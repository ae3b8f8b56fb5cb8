// SPDX-License-Identifier: MIT
// The exported event column names, tied to the rows of EVENT_COLUMNS.
#include "base/literals.h"
#include "ssa/event_line.h"

using namespace textsubs;

// Exports the event column names as a C array and checks at compile time that EVENT_COLUMNS lists
// the same names in the same order, so a moved or renamed row stops the build.
extern "C" constexpr const char *const Dialogue_info_string[TEXTSUBS_EVENT_COLUMN_COUNT] = {
    "Marked", "Start", "End", "Style", "Name", "MarginL", "MarginR", "MarginV", "Effect", "Text",
};

namespace {

constexpr bool rows_match_names()
{
    for (uint32_t i = 0; i < TEXTSUBS_EVENT_COLUMN_COUNT; i++) {
        if (EVENT_COLUMNS[i].column != i || !same_text(EVENT_COLUMNS[i].name, Dialogue_info_string[i]))
            return false;
    }
    return true;
}

// EVENT_TEXT is the last enumerator, 9, so the count has to be 10.
static_assert(EVENT_TEXT + 1 == TEXTSUBS_EVENT_COLUMN_COUNT, "one position per event column");
static_assert(rows_match_names(), "row i is column i and names it as Dialogue_info_string does");

} // namespace
