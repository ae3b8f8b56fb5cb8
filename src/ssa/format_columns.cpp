// SPDX-License-Identifier: MIT
#include "base/line_facts.h"
#include "base/literals.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {


// What may follow a name for it to be a whole column name: so "Outline" is
// not found inside "OutlineColour".
bool ends_column_name(char c)
{
    return c == '\0' || c == FIELD_SEPARATOR || c == '\n' || c == '\r';
}

} // namespace

// The first byte is tested inline: every event line of a script is tested,
// and only "F" and "f" give 'f' with the lower-case bit set.
bool is_format_line(const char *line)
{
    constexpr char LOWER_CASE_BIT = 0x20;
    static_assert(FORMAT_PREFIX[0] == 'F', "the inline test folds an ASCII letter");
    return (line[0] | LOWER_CASE_BIT) == 'f' &&
           ZNNCompareAsciiCaseInsensitively(line, FORMAT_PREFIX, literal_length(FORMAT_PREFIX));
}

const char *find_column_name(const char *line, const char *name)
{
    const uint32_t name_length = ZNasciiLength(name);
    if (name_length == 0)
        return nullptr; // an empty name would be found everywhere
    const char *from = line;
    char *found = nullptr;
    while (ZNFindAsciiString(from, name, &found) >= 0) {
        const char *after = found + name_length;
        if (ends_column_name(*after))
            return found;
        from = after;
    }
    return nullptr;
}

int32_t column_of(const char *line, const char *found)
{
    int32_t commas = 0;
    for (const char *c = line; c < found; c++) {
        if (*c == FIELD_SEPARATOR)
            commas++;
    }
    return commas;
}

bool is_last_column(const char *found)
{
    char *comma = nullptr;
    return !ZNFindAsciiCharacter(found, FIELD_SEPARATOR, &comma);
}

bool find_format_column(const char *line, const char *name, int32_t *column)
{
    const char *found = find_column_name(line, name);
    if (!found)
        return false;
    *column = column_of(line, found);
    return true;
}

} // namespace textsubs
