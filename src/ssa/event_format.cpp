// SPDX-License-Identifier: MIT
// Maps each event column's name to its column; names the line does not hold
// keep the column an earlier "Format:" line gave them. The "Dialogue:" lines
// themselves are read by the timing scan and the renderer.
#include "ssa/event_format.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"
#include "ssa/script_block.h"

namespace textsubs {

namespace {

// Where the text of a prefixed line begins, by the Text column found in a
// "Format:" line. Text in the first column has no comma before it and
// keeps the usual count.
uint32_t commas_before_text(int32_t text_column, const char *found)
{
    return text_column > 0 && is_last_column(found) ? uint32_t(text_column) : USUAL_COMMAS_BEFORE_TEXT;
}

} // namespace

void events_line(header_scan &scan, char *line)
{
    textsubs_context *const h = scan.handle;
    for (const event_column_row &row : EVENT_COLUMNS) {
        const char *found = find_column_name(line, row.name);
        if (!found)
            continue;
        h->event_columns[row.column] = column_of(line, found);
        if (row.column == EVENT_TEXT)
            script_block_of(h)->prefixed_text_commas = commas_before_text(h->event_columns[row.column], found);
    }
}

} // namespace textsubs
