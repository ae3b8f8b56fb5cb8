// SPDX-License-Identifier: MIT
// The styles section's lines: "Format:" maps the columns, "Style:" adds a
// style. Styles accumulate over the parses of a handle, up to 128.
#include "ssa/style_line.h"

#include "base/literals.h"
#include "ssa/format_columns.h"

namespace textsubs {

namespace {

const char STYLE_PREFIX[] = "Style:";
const char DEFAULT_STYLE_NAME[] = "Default";
constexpr char BLANK = ' ';

const char *column_name(const style_column_row &row, int32_t script_version)
{
    return row.legacy_name && script_version == 0 ? row.legacy_name : row.name;
}

// Style lines are read once a "Format:" line has left both the Name and the
// Fontname column known.
void styles_format_line(header_scan &scan, const char *line)
{
    textsubs_context *h = scan.handle;
    for (const style_column_row &row : STYLE_COLUMNS)
        (void)find_format_column(line, column_name(row, h->header.script_version), &h->style_columns[row.column]);
    if (h->style_columns[STYLE_NAME] != COLUMN_ABSENT && h->style_columns[STYLE_FONTNAME] != COLUMN_ABSENT)
        scan.styles_format_seen = true;
}

char *skip_blanks(char *text)
{
    while (*text == BLANK)
        text++;
    return text;
}

// What a style holds for the columns its line does not give.
void preset_style(textsubs_style &style, char *font_name)
{
    ZNMemset(&style, 0, sizeof style);
    font_name[0] = '\0';
    for (const style_column_row &row : STYLE_COLUMNS) {
        if (row.preset)
            row.preset(style);
    }
}

// The first row whose column stands at this field stores it; a field in
// no known column is ignored.
void store_field(const textsubs_context *h, const style_target &target, int32_t field_index, const char *field)
{
    for (const style_column_row &row : STYLE_COLUMNS) {
        const int32_t column = h->style_columns[row.column];
        if (column != COLUMN_ABSENT && column == field_index) {
            row.store(target, field);
            return;
        }
    }
}

// Cuts the fields at their commas, in place.
void read_style_fields(const textsubs_context *h, const style_target &target, char *fields)
{
    for (int32_t i = 0;; i++) {
        char *comma = nullptr;
        const bool last = !ZNFindAsciiCharacter(fields, FIELD_SEPARATOR, &comma);
        if (!last)
            *comma = '\0';
        store_field(h, target, i, skip_blanks(fields));
        if (last)
            return;
        fields = comma + 1;
    }
}

void style_line(header_scan &scan, char *line)
{
    textsubs_context *h = scan.handle;
    if (!scan.styles_format_seen || h->style_count >= TEXTSUBS_MAX_STYLES)
        return;
    const uint32_t n = h->style_count;
    textsubs_style &style = h->styles[n];
    char *font_name = h->style_font_names[n];
    preset_style(style, font_name);
    const style_target target = {&style, font_name, h->header.script_version};
    read_style_fields(h, target, skip_blanks(line + literal_length(STYLE_PREFIX)));
    if (style.flags == 0)
        style.flags = STYLE_FLAG_REGULAR;
    style.font_name = font_name;
    if (ZNCompareAscii(style.name, DEFAULT_STYLE_NAME))
        h->default_style_index = int32_t(n);
    h->style_count = n + 1;
}

} // namespace

void styles_line(header_scan &scan, char *line)
{
    if (is_format_line(line))
        styles_format_line(scan, line);
    else if (ZNNCompareAsciiCaseInsensitively(line, STYLE_PREFIX, literal_length(STYLE_PREFIX)))
        style_line(scan, line);
}

} // namespace textsubs
