// SPDX-License-Identifier: MIT
// Entries list only what differs: a line's style from the style it refers
// to, a run's state from the run defaults of that style (which the file
// object lists once per style, and a line only when its own differ), a
// transform from its run's state. A reader rebuilds each full record from
// the referenced one and the changes.
#include "json_objects.h"

#include <cstring>

#include "event_layer.h"
#include "names.h"
#include "text_escape.h"
#include "time_text.h"

namespace dump {

namespace {

// Turns a file's and an entry's records into JSON values, with nothing written to any stream here.
// file_object lays down the "styles" array and "default_style"; entry_object then goes through
// add_rendered_line to line_object and run_object, whose output points back at those styles, so an
// entry can be resolved only with its file's object at hand. Times equal to OPEN_END become null,
// both as a number and as text.
json time_ms_value(uint32_t ms) { return ms == OPEN_END ? json(nullptr) : json(ms); }
json time_text_value(uint32_t ms) { return ms == OPEN_END ? json(nullptr) : json(format_time(ms)); }

// Keeps an unnamed code readable by machine: the key itself holds a string either way, and the
// number appears under a second key. A wrap_style of 9 with no row in the table gives
// "wrap_style": "unknown" and "wrap_style_code": 9.
void put_code(json &out, const char *key, code_field field, uint32_t code)
{
    const char *label = code_label(field, code);
    out[key] = label ? label : "unknown";
    if (!label)
        out[std::string(key) + "_code"] = code;
}

const textsubs_style &default_style(const textsubs::Subtitles &subtitles)
{
    return *zntextsubs_get_default_style_ptr(subtitles.get());
}

// The script style a line's style refers to: the first with its name; -1
// for the default style.
int32_t referenced_style(const textsubs::Subtitles &subtitles, const textsubs_style &style)
{
    if (!textsubs_format_is_substation(subtitles.get()->format))
        return -1;
    for (uint32_t i = 0; i < subtitles.style_count() && i < TEXTSUBS_MAX_STYLES; i++) {
        if (std::strncmp(subtitles.style(i).name, style.name, TEXTSUBS_TEXT_FIELD_SIZE) == 0)
            return int32_t(i);
    }
    return -1;
}

const textsubs_style &referenced_record(const textsubs::Subtitles &subtitles, int32_t index)
{
    return index >= 0 ? subtitles.style(uint32_t(index)) : default_style(subtitles);
}

// The run defaults of every style a line can refer to, under the keys that
// hold the styles themselves, so that a reader needs no rule to seed a run.
json run_defaults_table(const textsubs::Subtitles &subs)
{
    json table = json::object();
    if (textsubs_format_is_substation(subs.get()->format)) {
        json styles = json::array();
        for (uint32_t i = 0; i < subs.style_count() && i < TEXTSUBS_MAX_STYLES; i++)
            styles.push_back(run_state_value(run_defaults(subs.style(i))));
        table["styles"] = std::move(styles);
    }
    table["default_style"] = run_state_value(run_defaults(default_style(subs)));
    return table;
}

json line_object(const textsubs::Subtitles &subtitles, const textsubs_line &l)
{
    const int32_t index = referenced_style(subtitles, l.style);
    const textsubs_style &base = referenced_record(subtitles, index);
    json object{{"style", {{"index", index >= 0 ? json(index) : json(nullptr)}, {"name", text_value(base.name)}}}};
    json changes = style_changes(base, l.style);
    if (!changes.empty())
        object["style_changes"] = std::move(changes);
    object["header"] = l.header == &Default_header ? "default" : "script";
    object["encoding"] = l.encoding;
    put_code(object, "wrap_style", code_field::wrap_style, l.wrap_style);
    if (l.has_pos)
        object["pos"] = {{"x", l.pos_x}, {"y", l.pos_y}};
    if (l.has_move)
        object["move"] = {{"x1", l.move_x1}, {"y1", l.move_y1}, {"x2", l.move_x2},
                          {"y2", l.move_y2}, {"t1", l.move_t1}, {"t2", l.move_t2}};
    if (l.has_fade)
        object["fade"] = {{"a1", l.fade_a1}, {"a2", l.fade_a2}, {"a3", l.fade_a3}, {"t1", l.fade_t1},
                          {"t2", l.fade_t2}, {"t3", l.fade_t3}, {"t4", l.fade_t4}};
    // Only a line style that differs from its reference in a field a run
    // starts from has run defaults of its own.
    const textsubs_run_state own = run_defaults(l.style);
    if (!run_state_changes(run_defaults(base), own).empty())
        object["run_defaults"] = run_state_value(own);
    return object;
}

// Needs the defaults computed from the same line's style; another line's would make "changes"
// wrong without any error.
json run_object(const textsubs::Line &line, const textsubs_segment &run, const textsubs_run_state &defaults)
{
    json object{{"start", run.text_start},
                {"end", run.text_end},
                {"text", utf8_or_escaped(line.run_text(run), line.run_length(run))}};
    json changes = run_state_changes(defaults, run.state);
    if (!changes.empty())
        object["changes"] = std::move(changes);
    if (run.karaoke_on) {
        json karaoke = json::object();
        put_code(karaoke, "kind", code_field::karaoke_kind, run.karaoke_kind);
        karaoke["start"] = run.karaoke_start;
        karaoke["end"] = run.karaoke_end;
        object["karaoke"] = std::move(karaoke);
    }
    // Leaves the "transforms" key out altogether instead of writing an empty array.
    if (run.transform_count == 0)
        return object;
    json transforms = json::array();
    for (uint32_t t = 0; t < run.transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++) {
        const textsubs_run_state &to = *run.transforms[t];
        json transform{{"t1", to.t1}, {"t2", to.t2}};
        // Measured from the run's own state, not from the transform before it. If a field is 20 in
        // the run, 30 in the first transform and 20 in the second, the second doesn't list it.
        json transform_changes = run_state_changes(run.state, to);
        if (!transform_changes.empty())
            transform["changes"] = std::move(transform_changes);
        transforms.push_back(std::move(transform));
    }
    object["transforms"] = std::move(transforms);
    return object;
}

void add_rendered_line(json &object, const textsubs::Subtitles &subtitles, const textsubs::Line &line)
{
    // Set ahead of the null test, so "text", "line" and "runs" are all present whether or not
    // there is a line record.
    object["text"] = utf8_or_escaped(line.text(), line.text_length());
    const textsubs_line *l = line.get();
    if (!l) {
        object["line"] = nullptr;
        object["runs"] = json::array();
        return;
    }
    object["line"] = line_object(subtitles, *l);
    // Taken from the line's own style, not the base that "style" names, so a reader must apply
    // "style_changes" before working out a run. One value serves all runs of the line.
    const textsubs_run_state defaults = run_defaults(l->style);
    json runs = json::array();
    for (const textsubs_segment *run : line)
        runs.push_back(run_object(line, *run, defaults));
    object["runs"] = std::move(runs);
}

} // namespace

json file_object(const file_info &info)
{
    const textsubs::Subtitles &subs = info.subtitles;
    json object{{"type", "file"},
                {"path", utf8_or_escaped(info.path.c_str())},
                {"format", format_name(info.format)},
                {"format_code", info.format},
                {"entry_count", subs.entry_count()},
                {"charset",
                 {{"name", info.charset.charset},
                  {"origin", textsubs_charset::origin_name(info.charset.how)},
                  {"replaced_bytes", info.charset.replaced.count}}}};
    if (info.format == TEXTSUBS_FORMAT_MICRODVD)
        object["frame_rate"] = {
            {"num", info.rate.num}, {"den", info.rate.den}, {"origin", rate_origin_name(info.origin)}};
    if (textsubs_format_is_substation(info.format)) {
        object["header"] = header_value(*subs.header());
        json styles = json::array();
        for (uint32_t i = 0; i < subs.style_count() && i < TEXTSUBS_MAX_STYLES; i++)
            styles.push_back(style_value(subs.style(i)));
        object["styles"] = std::move(styles);
        object["default_style_index"] = subs.get()->default_style_index;
    }
    object["default_style"] = style_value(default_style(subs));
    object["run_defaults"] = run_defaults_table(subs);
    return object;
}

json entry_object(const textsubs::Subtitles &subtitles, const entry_info &info)
{
    const textsubs::Entry &e = info.entry;
    json object{{"type", "entry"},
                {"index", e.index},
                {"start_ms", e.start_ms()},
                {"end_ms", time_ms_value(e.end_ms())},
                {"start", format_time(e.start_ms())},
                {"end", time_text_value(e.end_ms())},
                {"read_status", status_name(e.status)},
                {"layer", layer_of(e.text())},
                {"raw", text_value(e.text())}};
    // The MicroDVD rate line is an entry of the index that no host shows.
    if (info.rate_line)
        object["rate_line"] = true;
    if (info.line) {
        object["render_status"] = status_name(info.render_status);
        add_rendered_line(object, subtitles, *info.line);
    }
    return object;
}

} // namespace dump
