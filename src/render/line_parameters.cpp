// SPDX-License-Identifier: MIT
// The style and margins of one subtitle line: a SubStation event line names
// its style and may override the style's margins; SAMI lines take the
// built-in default style.
#include "render/line_parameters.h"

#include "base/decimal.h"
#include "core/default_font.h"
#include "ssa/event_line.h"
#include "ssa/format_columns.h"

using namespace textsubs;

namespace {

// Only this much of a line is examined: a field that reaches it ends there.
constexpr uint32_t EXAMINED_CHARS = 512;

// The fields of a prefixed line begin one blank after the prefix.
constexpr uint32_t FIELDS_OFFSET_AFTER_PREFIX = DIALOGUE_PREFIX_LENGTH + 1;

enum margin_slot { MARGIN_LEFT, MARGIN_RIGHT, MARGIN_VERTICAL, MARGIN_SLOTS };

struct line_fields {
    textsubs_context *handle;
    textsubs_style *style;
    int32_t margins[MARGIN_SLOTS];
    const char *line;
};

// Whether the field's bytes are the style's name, letter case significant.
// The field holds no zero byte, so a name that agrees over the field's
// length is the same name when it ends there. A name ends inside its array,
// so a field as long as the array is none, and no byte past it is read; a
// name of another length is told by its bytes at the field's length and the
// one before, before any comparison.
bool same_name(const char *field, uint32_t length, const textsubs_style &style)
{
    const char *const name = style.name;
    if (length == 0)
        return name[0] == '\0';
    return field[0] == name[0] && length < sizeof style.name && name[length] == '\0' && name[length - 1] != '\0' &&
           ZNNCompareAscii(field, name, length);
}

// The first style of that exact name, else the script's "Default" style,
// else the style stays as it came in.
void look_up_style(line_fields &f, const char *field, const char *end)
{
    const textsubs_context *h = f.handle;
    const uint32_t count = h->style_count < TEXTSUBS_MAX_STYLES ? h->style_count : TEXTSUBS_MAX_STYLES;
    for (uint32_t i = 0; i < count; i++) {
        if (same_name(field, uint32_t(end - field), h->styles[i])) {
            *f.style = h->styles[i];
            return;
        }
    }
    if (h->default_style_index >= 0 && h->default_style_index < TEXTSUBS_MAX_STYLES)
        *f.style = h->styles[h->default_style_index];
}

// A margin is nearly always a short run of plain digits, read in place; any
// other field by the platform, from a terminated copy of its bytes.
int32_t margin_value(const char *field, const char *end)
{
    uint32_t value = 0;
    if (short_digit_run(field, end, &value))
        return int32_t(value);
    char copy[EXAMINED_CHARS + 1];
    const uint32_t length = uint32_t(end - field);
    ZNMemcpy(copy, field, length);
    copy[length] = '\0';
    int32_t converted = 0; // a field without a number leaves the margin at 0
    ZNasciiToInt32(copy, &converted);
    return converted;
}

template <margin_slot Slot> void read_margin(line_fields &f, const char *field, const char *end)
{
    f.margins[Slot] = margin_value(field, end);
}

// What a field does, by the column whose position it stands at; the first
// row whose column is at that position applies. A rule reads the field's
// bytes up to end, not included.
struct field_rule {
    event_column column;
    void (*apply)(line_fields &f, const char *field, const char *end);
};

constexpr field_rule FIELD_RULES[] = {
    {EVENT_STYLE, look_up_style},
    {EVENT_MARGIN_L, read_margin<MARGIN_LEFT>},
    {EVENT_MARGIN_R, read_margin<MARGIN_RIGHT>},
    {EVENT_MARGIN_V, read_margin<MARGIN_VERTICAL>},
};

struct margin_target {
    margin_slot slot;
    int32_t textsubs_style::*field;
};

constexpr margin_target MARGIN_TARGETS[] = {
    {MARGIN_LEFT, &textsubs_style::margin_l},
    {MARGIN_RIGHT, &textsubs_style::margin_r},
    {MARGIN_VERTICAL, &textsubs_style::margin_v},
};

constexpr uint32_t FIELD_RULE_COUNT = sizeof FIELD_RULES / sizeof FIELD_RULES[0];

// A rule with the position of the field it reads.
struct mapped_field {
    int32_t position;
    const field_rule *rule;
};

bool position_taken(const mapped_field *mapped, uint32_t count, int32_t position)
{
    for (uint32_t i = 0; i < count; i++) {
        if (mapped[i].position == position)
            return true;
    }
    return false;
}

// The mapped rules when their positions rise in row order, as a script's
// usual column order gives them; 0 when they do not, or none is mapped.
uint32_t map_rising_fields(const textsubs_context *handle, mapped_field (&mapped)[FIELD_RULE_COUNT])
{
    uint32_t count = 0;
    for (const field_rule &rule : FIELD_RULES) {
        const int32_t position = handle->event_columns[rule.column];
        if (position < 0)
            continue;
        if (count > 0 && mapped[count - 1].position >= position)
            return 0;
        mapped[count++] = {position, &rule};
    }
    return count;
}

// The rules whose column is mapped, by rising position; of the rules at one
// position only the first row is kept.
uint32_t map_fields(const textsubs_context *handle, mapped_field (&mapped)[FIELD_RULE_COUNT])
{
    uint32_t count = map_rising_fields(handle, mapped);
    if (count > 0)
        return count;
    for (const field_rule &rule : FIELD_RULES) {
        const int32_t position = handle->event_columns[rule.column];
        if (position < 0 || position_taken(mapped, count, position))
            continue;
        uint32_t at = count++;
        for (; at > 0 && mapped[at - 1].position > position; at--)
            mapped[at] = mapped[at - 1];
        mapped[at] = {position, &rule};
    }
    return count;
}

// Where the fields begin. Without the prefix the line is read with the
// columns' unprefixed positions, which stay in the handle for later lines.
const char *fields_start(textsubs_context *handle, const char *line)
{
    if (begins_with(line, DIALOGUE_PREFIX)) {
        // The fields begin one character after the prefix; a line that ends
        // at the prefix has them all empty.
        return line[DIALOGUE_PREFIX_LENGTH] == '\0' ? line + DIALOGUE_PREFIX_LENGTH : line + FIELDS_OFFSET_AFTER_PREFIX;
    }
    for (const event_column_row &row : EVENT_COLUMNS) {
        if (row.unprefixed_position != NOT_FIXED)
            handle->event_columns[row.column] = row.unprefixed_position;
    }
    return line;
}

// Where the field at field ends: its comma, the line's terminator, or the
// end of the examined characters, whichever comes first.
struct field_end {
    const char *at;
    bool comma; // another field follows
};

inline field_end end_of_field(const line_fields &f, const char *field)
{
    const char *end = first_in_set(field, EVENT_FIELD_ENDS.has);
    if (uint32_t(end - f.line) >= EXAMINED_CHARS)
        return {f.line + EXAMINED_CHARS, false};
    return {end, *end == FIELD_SEPARATOR};
}

// Applies each mapped field in turn. Every comma separates two fields, also
// one in the text; fields past the last mapped position change nothing.
// Returns the field where the walk stopped; *commas counts those passed.
const char *read_fields(line_fields &f, const char *field, uint32_t *commas)
{
    mapped_field mapped[FIELD_RULE_COUNT];
    const uint32_t count = map_fields(f.handle, mapped);
    int32_t position = 0;
    for (uint32_t i = 0; i < count; i++) {
        for (; position < mapped[i].position; position++) {
            const field_end end = end_of_field(f, field);
            if (!end.comma)
                return field;
            field = end.at + 1;
            ++*commas;
        }
        const field_end end = end_of_field(f, field);
        mapped[i].rule->apply(f, field, end.at);
        if (!end.comma)
            return field;
        field = end.at + 1;
        ++*commas;
        position++;
    }
    return field;
}

// Commas before the fields that fields_start found: at most the one
// character skipped after the prefix, as the prefix holds none.
uint32_t commas_before_fields(const char *line, const char *start)
{
    return start == line + FIELDS_OFFSET_AFTER_PREFIX && line[DIALOGUE_PREFIX_LENGTH] == FIELD_SEPARATOR;
}

} // namespace

void textsubs::read_ssa_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style,
                                        field_walk *walk)
{
    line_fields f = {handle, style, {0, 0, 0}, line};
    const char *start = fields_start(handle, line);
    uint32_t commas = commas_before_fields(line, start);
    const char *stop = read_fields(f, start, &commas);
    if (walk)
        *walk = {uint32_t(stop - line), commas, start != line};
    // After the lookup, so that the line's margins win over its style's.
    for (const margin_target &m : MARGIN_TARGETS) {
        if (f.margins[m.slot] != 0)
            style->*m.field = f.margins[m.slot];
    }
}

void textsubs::read_sami_line_parameters(textsubs_context *, const char *, textsubs_style *style, field_walk *)
{
    copy_default_style(style);
}

extern "C" {

TEXTSUBS_API ZNstatus parse_ssa_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style)
{
    if (!handle || !line || !style)
        return ZN_ERROR;
    read_ssa_line_parameters(handle, line, style, nullptr);
    return ZN_OK;
}

TEXTSUBS_API ZNstatus parse_smi_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style)
{
    if (!style)
        return ZN_ERROR;
    read_sami_line_parameters(handle, line, style, nullptr);
    return ZN_OK;
}

} // extern "C"
