// SPDX-License-Identifier: MIT
// Maps each event column's name to its column; names the line does not hold
// keep the column an earlier "Format:" line gave them. The "Dialogue:" lines
// themselves are read by the timing scan and the renderer.
#include "ssa/event_format.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"

namespace textsubs {

void events_line(header_scan &scan, char *line)
{
    if (!is_format_line(line))
        return;
    for (const event_column_row &row : EVENT_COLUMNS)
        (void)find_format_column(line, row.name, &scan.handle->event_columns[row.column]);
}

} // namespace textsubs
