// SPDX-License-Identifier: MIT
// "Format:" lines of the styles and events sections: which column each
// field name stands in.
#ifndef TEXTSUBS_SSA_FORMAT_COLUMNS_H
#define TEXTSUBS_SSA_FORMAT_COLUMNS_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// What separates the fields of a script's style and event lines, and so
// the columns of their "Format:" lines: a column is the number of these
// before it.
inline constexpr char FIELD_SEPARATOR = ',';

// A column slot of the handle that no "Format:" line has given a column.
constexpr int32_t COLUMN_ABSENT = -1;

// True when the line begins with "Format:", letter case ignored.
bool is_format_line(const char *line);

// Where name stands as a column of a "Format:" line: its first occurrence
// (letter case significant) that the end of the line, a comma, LF or CR
// follows; nullptr when no occurrence qualifies.
const char *find_column_name(const char *line, const char *name);

// The column of a name found in line: the number of commas before it.
int32_t column_of(const char *line, const char *found);

// Whether the column of a name found in a line is the line's last: no comma
// follows it.
bool is_last_column(const char *found);

// Finds the column of name in a "Format:" line (find_column_name, then
// column_of). When no occurrence qualifies, *column is left as it was and
// false returned.
bool find_format_column(const char *line, const char *name, int32_t *column);

} // namespace textsubs

#endif
