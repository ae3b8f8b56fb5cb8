// SPDX-License-Identifier: MIT
// One table of fields per record, in record order: the key, how the value
// is written, and how two records are compared on it. A coded field with no
// name for its value is written "unknown" with the number beside it under
// "<key>_code"; flags are a list of names, with "flags_code" holding the
// whole value when a bit has no name.
#include "json_fields.h"

#include <cstring>

#include "names.h"
#include "text_escape.h"

namespace dump {

namespace {

// Writes style, header and run state records as JSON objects and finds the fields where two
// records of one type differ. Each record type has a table whose rows hold a key, a writer and a
// comparison, the functions being templates instantiated for one member. all_fields writes every
// row of a table, while changed_fields writes just the rows whose comparison fails, with the same
// writers, so a changed field looks as it does in the full object. A field without a row is
// neither written by these walks nor compared.
template <typename Record> struct field_rule {
    const char *key;
    void (*write)(json &out, const char *key, const Record &record);
    // True when the field is equal in both records; changed_fields then leaves the key out.
    bool (*same)(const Record &a, const Record &b);
};

// Has no body, so a template argument that is not a member pointer fails to compile.
template <typename> struct member_traits;
// Takes the record type out of the member pointer: &textsubs_style::font_size gives
// textsubs_style. The writers can then be named by member alone and still have the signature
// field_rule needs.
template <typename Record, typename Type> struct member_traits<Type Record::*> {
    using record = Record;
};
template <auto Member> using record_of = typename member_traits<decltype(Member)>::record;

// Compares content, not addresses. Null equals only null, so null against "" counts as a change,
// just as text_value writes the two differently. Bytes past TEXTSUBS_ENTRY_TEXT_SIZE are not
// compared.
bool same_text(const char *a, const char *b)
{
    if (!a || !b)
        return a == b;
    return std::strncmp(a, b, TEXTSUBS_ENTRY_TEXT_SIZE) == 0;
}

template <auto Member> void write_number(json &out, const char *key, const record_of<Member> &r)
{
    out[key] = r.*Member;
}
template <auto Member> void write_colour(json &out, const char *key, const record_of<Member> &r)
{
    out[key] = colour_text(r.*Member);
}
template <auto Member> void write_text(json &out, const char *key, const record_of<Member> &r)
{
    out[key] = text_value(r.*Member);
}
// Field picks the set of names to look in. If a halign of 9 had no name, the object would get
// "halign": "unknown" and "halign_code": 9, so the number is not lost.
template <auto Member, code_field Field> void write_code(json &out, const char *key, const record_of<Member> &r)
{
    const char *label = code_label(Field, r.*Member);
    out[key] = label ? label : "unknown";
    if (!label)
        out[std::string(key) + "_code"] = r.*Member;
}
template <auto Member> void write_flags(json &out, const char *key, const record_of<Member> &r)
{
    // flag_labels reports through this the bits it has no name for; zero means the list of names
    // tells everything.
    uint8_t unnamed = 0;
    out[key] = flag_labels(r.*Member, unnamed);
    if (unnamed)
        out[std::string(key) + "_code"] = r.*Member;
}

// Plain == on the member. Text needs same_text_field instead, since == on C strings compares
// addresses and equal names stored apart would look changed.
template <auto Member> bool same_value(const record_of<Member> &a, const record_of<Member> &b)
{
    return a.*Member == b.*Member;
}
template <auto Member> bool same_text_field(const record_of<Member> &a, const record_of<Member> &b)
{
    return same_text(a.*Member, b.*Member);
}

// Rows name their field once: the key is the record's field name.
#define NUMBER(R, f) {#f, write_number<&R::f>, same_value<&R::f>}
#define COLOUR(R, f) {#f, write_colour<&R::f>, same_value<&R::f>}
#define TEXT(R, f) {#f, write_text<&R::f>, same_text_field<&R::f>}
// kind is an enumerator of code_field, and must be the one whose names belong to field f.
#define CODE(R, f, kind) {#f, write_code<&R::f, code_field::kind>, same_value<&R::f>}
#define FLAGS(R, f) {#f, write_flags<&R::f>, same_value<&R::f>}

using S = textsubs_style;
// Used for both style_value and style_changes, so a row added here shows up in both; row order is
// key order in the output.
const field_rule<S> STYLE_FIELDS[] = {
    TEXT(S, name),          TEXT(S, font_name),        NUMBER(S, font_size),        COLOUR(S, primary_colour),
    COLOUR(S, secondary_colour), COLOUR(S, outline_colour), COLOUR(S, back_colour), FLAGS(S, flags),
    NUMBER(S, scale_x),     NUMBER(S, scale_y),        NUMBER(S, spacing),          NUMBER(S, angle),
    CODE(S, border_style, border_style), NUMBER(S, outline), NUMBER(S, shadow),     CODE(S, halign, halign),
    CODE(S, valign, valign), NUMBER(S, margin_l),      NUMBER(S, margin_r),         NUMBER(S, margin_v),
    NUMBER(S, margin_t),    NUMBER(S, margin_b),       NUMBER(S, alpha_level),      NUMBER(S, encoding),
    CODE(S, relative_to, relative_to),
};

using H = textsubs_header;
// The fonts array has no row, as no writer here handles arrays; header_value adds it after these
// fields.
const field_rule<H> HEADER_FIELDS[] = {
    NUMBER(H, script_version), TEXT(H, title),           TEXT(H, original_script), TEXT(H, original_translation),
    TEXT(H, original_editing), TEXT(H, original_timing), NUMBER(H, synch_point),   TEXT(H, script_updated_by),
    TEXT(H, update_details),   TEXT(H, script_type),     CODE(H, collisions, collisions), NUMBER(H, play_res_x),
    NUMBER(H, play_res_y),     NUMBER(H, play_depth),    NUMBER(H, timer),         CODE(H, wrap_style, wrap_style),
    NUMBER(H, font_count),
};

// Without t1 and t2, which a transform carries beside its changes.
using R = textsubs_run_state;
const field_rule<R> RUN_STATE_FIELDS[] = {
    FLAGS(R, flags),      COLOUR(R, primary_colour), COLOUR(R, secondary_colour), COLOUR(R, outline_colour),
    COLOUR(R, back_colour), TEXT(R, font_name),      NUMBER(R, font_size),        NUMBER(R, border),
    NUMBER(R, shadow),    NUMBER(R, scale_x),        NUMBER(R, scale_y),          NUMBER(R, spacing),
    NUMBER(R, rotate_x),  NUMBER(R, rotate_y),       NUMBER(R, rotate_z),
};

#undef NUMBER
#undef COLOUR
#undef TEXT
#undef CODE
#undef FLAGS

// N is deduced from the table, so added rows are walked without a count to update.
template <typename Record, size_t N> json all_fields(const field_rule<Record> (&rows)[N], const Record &record)
{
    json out = json::object();
    for (const field_rule<Record> &row : rows)
        row.write(out, row.key, record);
    return out;
}

template <typename Record, size_t N>
json changed_fields(const field_rule<Record> (&rows)[N], const Record &from, const Record &to)
{
    // Starts as an object because a default json value is null; with no differences the result is
    // then {}.
    json out = json::object();
    for (const field_rule<Record> &row : rows) {
        // Only the new value is written: font_size going from 20 to 24 gives {"font_size": 24}.
        if (!row.same(from, to))
            row.write(out, row.key, to);
    }
    return out;
}

} // namespace

// The text is escaped first because nlohmann's dump throws by default on strings that are not
// valid UTF-8.
json text_value(const char *text) { return text ? json(utf8_or_escaped(text)) : json(nullptr); }

json style_value(const textsubs_style &style) { return all_fields(STYLE_FIELDS, style); }

json header_value(const textsubs_header &header)
{
    json out = all_fields(HEADER_FIELDS, header);
    json fonts = json::array();
    // Bounded by both numbers: a font_count above TEXTSUBS_MAX_FONTS lists only that many fonts,
    // while the font_count key still shows the full number.
    for (uint32_t i = 0; i < header.font_count && i < TEXTSUBS_MAX_FONTS; i++)
        fonts.push_back(json{{"size", header.fonts[i].size}});
    out["fonts"] = fonts;
    return out;
}

json style_changes(const textsubs_style &from, const textsubs_style &to)
{
    return changed_fields(STYLE_FIELDS, from, to);
}

json run_state_value(const textsubs_run_state &state) { return all_fields(RUN_STATE_FIELDS, state); }

json run_state_changes(const textsubs_run_state &from, const textsubs_run_state &to)
{
    return changed_fields(RUN_STATE_FIELDS, from, to);
}

textsubs_run_state run_defaults(const textsubs_style &style)
{
    // Zeroes every field, so those not set below, among them the rotations and spacing, stay 0
    // even when the style has its own spacing or angle.
    textsubs_run_state state = {};
    state.flags = style.flags;
    state.primary_colour = style.primary_colour;
    state.secondary_colour = style.secondary_colour;
    state.outline_colour = style.outline_colour;
    state.back_colour = style.back_colour;
    // Copies the pointer, not the characters: the state must not be used after the style's text is
    // gone.
    state.font_name = style.font_name;
    state.font_size = style.font_size;
    // The same measure has two keys: outline in a style object, border in a run state.
    state.border = style.outline;
    state.shadow = style.shadow;
    state.scale_x = style.scale_x;
    state.scale_y = style.scale_y;
    return state;
}

} // namespace dump
