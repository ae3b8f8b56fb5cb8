// SPDX-License-Identifier: MIT
#include "base/literals.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {

const char FORMAT_PREFIX[] = "Format:";
constexpr char COLUMN_SEPARATOR = ',';

// What may follow a name for it to be a whole column name: so "Outline" is
// not found inside "OutlineColour".
bool ends_column_name(char c)
{
    return c == '\0' || c == COLUMN_SEPARATOR || c == '\n' || c == '\r';
}

int32_t commas_before(const char *line, const char *position)
{
    int32_t commas = 0;
    for (const char *c = line; c < position; c++) {
        if (*c == COLUMN_SEPARATOR)
            commas++;
    }
    return commas;
}

} // namespace

bool is_format_line(const char *line)
{
    return ZNNCompareAsciiCaseInsensitively(line, FORMAT_PREFIX, literal_length(FORMAT_PREFIX));
}

bool find_format_column(const char *line, const char *name, int32_t *column)
{
    const uint32_t name_length = ZNasciiLength(name);
    if (name_length == 0)
        return false; // an empty name would be found everywhere
    const char *from = line;
    char *found = nullptr;
    while (ZNFindAsciiString(from, name, &found) >= 0) {
        const char *after = found + name_length;
        if (ends_column_name(*after)) {
            *column = commas_before(line, found);
            return true;
        }
        from = after;
    }
    return false;
}

} // namespace textsubs
