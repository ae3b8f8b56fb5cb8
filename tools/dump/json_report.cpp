// SPDX-License-Identifier: MIT
// The JSON Lines form: one object for each file, then one for each entry,
// with the field names of the library's records. Colours are "#AARRGGBB"
// strings; codes and flags are the records' numbers. Text is UTF-8 with
// any other byte written as \xHH, so that every line is valid JSON.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "names.h"
#include "report.h"
#include "text_escape.h"
#include "time_text.h"

namespace dump {

namespace {

// Keys stay in the order of the records.
using json = nlohmann::ordered_json;

json text_value(const char *text) { return text ? json(utf8_or_escaped(text)) : json(nullptr); }

json end_time(uint32_t ms) { return ms == OPEN_END ? json(nullptr) : json(format_time(ms)); }

json style_object(const textsubs_style &s)
{
    return json{
        {"name", text_value(s.name)},
        {"font_name", text_value(s.font_name)},
        {"font_size", s.font_size},
        {"primary_colour", colour_text(s.primary_colour)},
        {"secondary_colour", colour_text(s.secondary_colour)},
        {"outline_colour", colour_text(s.outline_colour)},
        {"back_colour", colour_text(s.back_colour)},
        {"flags", s.flags},
        {"scale_x", s.scale_x},
        {"scale_y", s.scale_y},
        {"spacing", s.spacing},
        {"angle", s.angle},
        {"border_style", s.border_style},
        {"outline", s.outline},
        {"shadow", s.shadow},
        {"halign", s.halign},
        {"valign", s.valign},
        {"margin_l", s.margin_l},
        {"margin_r", s.margin_r},
        {"margin_v", s.margin_v},
        {"margin_t", s.margin_t},
        {"margin_b", s.margin_b},
        {"alpha_level", s.alpha_level},
        {"encoding", s.encoding},
        {"relative_to", s.relative_to},
    };
}

json header_object(const textsubs_header &h)
{
    json fonts = json::array();
    for (uint32_t i = 0; i < h.font_count && i < TEXTSUBS_MAX_FONTS; i++)
        fonts.push_back(json{{"size", h.fonts[i].size}});
    return json{
        {"script_version", h.script_version},
        {"title", text_value(h.title)},
        {"original_script", text_value(h.original_script)},
        {"original_translation", text_value(h.original_translation)},
        {"original_editing", text_value(h.original_editing)},
        {"original_timing", text_value(h.original_timing)},
        {"synch_point", h.synch_point},
        {"script_updated_by", text_value(h.script_updated_by)},
        {"update_details", text_value(h.update_details)},
        {"script_type", text_value(h.script_type)},
        {"collisions", h.collisions},
        {"play_res_x", h.play_res_x},
        {"play_res_y", h.play_res_y},
        {"play_depth", h.play_depth},
        {"timer", h.timer},
        {"wrap_style", h.wrap_style},
        {"font_count", h.font_count},
        {"fonts", fonts},
    };
}

json state_object(const textsubs_run_state &s)
{
    return json{
        {"t1", s.t1},
        {"t2", s.t2},
        {"flags", s.flags},
        {"primary_colour", colour_text(s.primary_colour)},
        {"secondary_colour", colour_text(s.secondary_colour)},
        {"outline_colour", colour_text(s.outline_colour)},
        {"back_colour", colour_text(s.back_colour)},
        {"font_name", text_value(s.font_name)},
        {"font_size", s.font_size},
        {"border", s.border},
        {"shadow", s.shadow},
        {"scale_x", s.scale_x},
        {"scale_y", s.scale_y},
        {"spacing", s.spacing},
        {"rotate_x", s.rotate_x},
        {"rotate_y", s.rotate_y},
        {"rotate_z", s.rotate_z},
    };
}

json segment_object(const textsubs::Line &line, const textsubs_segment &run)
{
    json transforms = json::array();
    for (uint32_t t = 0; t < run.transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++)
        transforms.push_back(state_object(*run.transforms[t]));
    return json{
        {"text_start", run.text_start},
        {"text_end", run.text_end},
        {"text", utf8_or_escaped(line.run_text(run), line.run_length(run))},
        {"state", state_object(run.state)},
        {"transform_count", run.transform_count},
        {"transforms", transforms},
        {"karaoke_on", run.karaoke_on},
        {"karaoke_kind", run.karaoke_kind},
        {"karaoke_start", run.karaoke_start},
        {"karaoke_end", run.karaoke_end},
    };
}

// The rendered line's fields; move, fade and position only when present.
void add_line(json &object, const textsubs::Line &line)
{
    object["text"] = utf8_or_escaped(line.text(), line.text_length());
    const textsubs_line *l = line.get();
    if (!l)
        return;
    object["encoding"] = l->encoding;
    object["header"] = l->header == &Default_header ? "default" : "script";
    object["style"] = style_object(l->style);
    object["has_move"] = l->has_move;
    if (l->has_move) {
        object.update(json{{"move_x1", l->move_x1}, {"move_y1", l->move_y1}, {"move_x2", l->move_x2},
                           {"move_y2", l->move_y2}, {"move_t1", l->move_t1}, {"move_t2", l->move_t2}});
    }
    object["has_fade"] = l->has_fade;
    if (l->has_fade) {
        object.update(json{{"fade_a1", l->fade_a1}, {"fade_a2", l->fade_a2}, {"fade_a3", l->fade_a3},
                           {"fade_t1", l->fade_t1}, {"fade_t2", l->fade_t2}, {"fade_t3", l->fade_t3},
                           {"fade_t4", l->fade_t4}});
    }
    object["has_pos"] = l->has_pos;
    if (l->has_pos)
        object.update(json{{"pos_x", l->pos_x}, {"pos_y", l->pos_y}});
    object["wrap_style"] = l->wrap_style;
    object["segment_count"] = l->segment_count;
    json segments = json::array();
    for (const textsubs_segment *run : line)
        segments.push_back(segment_object(line, *run));
    object["segments"] = segments;
}

class json_report : public report {
  public:
    explicit json_report(std::FILE *out) : out_(out) {}

    void file(const file_info &info) override
    {
        const textsubs::Subtitles &subs = info.subtitles;
        json object{{"type", "file"},
                    {"path", utf8_or_escaped(info.path.c_str())},
                    {"format", format_name(info.format)},
                    {"format_code", info.format},
                    {"entry_count", subs.entry_count()}};
        if (info.format == TEXTSUBS_FORMAT_MICRODVD) {
            object["frame_rate_num"] = info.rate.num;
            object["frame_rate_den"] = info.rate.den;
            object["frame_rate_origin"] = rate_origin_name(info.origin);
        }
        if (info.format == TEXTSUBS_FORMAT_SSA || info.format == TEXTSUBS_FORMAT_ASS) {
            object["header"] = header_object(*subs.header());
            json styles = json::array();
            for (uint32_t i = 0; i < subs.style_count() && i < TEXTSUBS_MAX_STYLES; i++)
                styles.push_back(style_object(subs.style(i)));
            object["styles"] = styles;
            object["default_style_index"] = subs.get()->default_style_index;
        }
        write(object);
    }

    void entry(const entry_info &info) override
    {
        const textsubs::Entry &e = info.entry;
        json object{{"type", "entry"},
                    {"index", e.index},
                    {"start_ms", e.start_ms()},
                    {"end_ms", e.end_ms()},
                    {"start", format_time(e.start_ms())},
                    {"end", end_time(e.end_ms())},
                    {"read_status", status_name(e.status)},
                    {"raw", text_value(e.text())}};
        if (info.line) {
            object["render_status"] = status_name(info.render_status);
            add_line(object, *info.line);
        }
        write(object);
    }

    void end_file(bool) override {}

  private:
    void write(const json &object)
    {
        const std::string line = object.dump();
        std::fprintf(out_, "%s\n", line.c_str());
    }

    std::FILE *out_;
};

} // namespace

std::unique_ptr<report> make_json_report(std::FILE *out) { return std::make_unique<json_report>(out); }

} // namespace dump
