// SPDX-License-Identifier: MIT
// Maps each name of Dialogue_info_string to its column; names the line does
// not hold keep the column an earlier "Format:" line gave them. The
// "Dialogue:" lines themselves are read by the timing scan and the renderer.
#include "ssa/event_format.h"

#include "ssa/format_columns.h"

namespace textsubs {

void events_line(header_scan &scan, char *line)
{
    if (!is_format_line(line))
        return;
    for (uint32_t i = 0; i < TEXTSUBS_EVENT_COLUMN_COUNT; i++)
        (void)find_format_column(line, Dialogue_info_string[i], &scan.handle->event_columns[i]);
}

} // namespace textsubs
