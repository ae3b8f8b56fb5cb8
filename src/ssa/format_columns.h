// SPDX-License-Identifier: MIT
// "Format:" lines of the styles and events sections: which column each
// field name stands in.
#ifndef TEXTSUBS_SSA_FORMAT_COLUMNS_H
#define TEXTSUBS_SSA_FORMAT_COLUMNS_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// A column slot of the handle that no "Format:" line has given a column.
constexpr int32_t COLUMN_ABSENT = -1;

// True when the line begins with "Format:", letter case ignored.
bool is_format_line(const char *line);

// Finds the column of name in a "Format:" line: the first occurrence of the
// name (letter case significant) that the end of the line, a comma, LF or
// CR follows; its column is the number of commas before it. When no
// occurrence qualifies, *column is left as it was and false returned.
bool find_format_column(const char *line, const char *name, int32_t *column);

} // namespace textsubs

#endif
