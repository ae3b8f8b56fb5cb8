// SPDX-License-Identifier: MIT
// The JSON shape loses nothing: for every entry of the bundled samples, the
// objects are printed, parsed back with a JSON parser, and the full line
// style, run states and transform records rebuilt from the references and
// changes (by the rules of docs/json.md) must equal the
// library's records field by field. The names come from this file's own
// table of the contract, so a wrong name in the tool fails here too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "json_objects.h"
#include "textsubs.hpp"

namespace {

using json = nlohmann::json;

// One row of the contract table. A code is found by field and name together, since a name can
// belong to two fields: "outline" is listed under both border_style and kind, each with its own
// constant.
struct named_code {
    const char *field;
    const char *name;
    uint32_t code;
};

// A code the library can produce but this table lacks must be printed as "unknown" with its
// number; any other name fails in code_of.
constexpr named_code CONTRACT_NAMES[] = {
    {"halign", "left", ALIGN_LEFT},
    {"halign", "center", ALIGN_CENTER},
    {"halign", "right", ALIGN_RIGHT},
    {"valign", "bottom", VALIGN_BOTTOM},
    {"valign", "middle", VALIGN_MIDDLE},
    {"valign", "top", VALIGN_TOP},
    {"border_style", "outline", BORDER_OUTLINE},
    {"border_style", "opaque_box", BORDER_OPAQUE_BOX},
    {"relative_to", "zero", RELATIVE_TO_ZERO},
    {"relative_to", "nonzero", RELATIVE_TO_NONZERO},
    {"wrap_style", "smart", WRAP_SMART},
    {"wrap_style", "smart_lower", WRAP_SMART_LOWER},
    {"wrap_style", "end_of_line", WRAP_END_OF_LINE},
    {"wrap_style", "none", WRAP_NONE},
    {"kind", "instant", KARAOKE_INSTANT},
    {"kind", "fill", KARAOKE_FILL},
    {"kind", "outline", KARAOKE_OUTLINE},
    {"flags", "regular", STYLE_FLAG_REGULAR},
    {"flags", "italic", STYLE_FLAG_ITALIC},
    {"flags", "bold", STYLE_FLAG_BOLD},
    {"flags", "underline", STYLE_FLAG_UNDERLINE},
    {"flags", "strikeout", STYLE_FLAG_STRIKEOUT},
};

// A coded field of object: its name, or "unknown" with <field>_code.
uint32_t code_of(const json &object, const std::string &field, const std::string &key)
{
    const std::string name = object.at(key).get<std::string>();
    // "unknown" is handled before the table, so the number is taken from the neighbouring key: for
    // "halign" that is "halign_code". If that key is absent, at() throws and the test fails.
    if (name == "unknown")
        return object.at(key + "_code").get<uint32_t>();
    for (const named_code &row : CONTRACT_NAMES) {
        if (field == row.field && name == row.name)
            return row.code;
    }
    // The failure is recorded without stopping, and 0 is returned only so that the caller can go
    // on to compare the remaining fields.
    ADD_FAILURE() << key << ": no such name " << name;
    return 0;
}

// The flags as one byte, so the order in which the names are listed does not matter.
uint8_t flags_of(const json &object)
{
    // When present, the number is the whole value, and the list of names is not read at all.
    if (object.contains("flags_code"))
        return object.at("flags_code").get<uint8_t>();
    uint8_t flags = 0;
    // Each name is wrapped in a small object of its own because code_of looks up a key. ["italic",
    // "bold"] becomes STYLE_FLAG_ITALIC | STYLE_FLAG_BOLD, and an empty list leaves 0.
    for (const json &name : object.at("flags"))
        flags = uint8_t(flags | code_of(json{{"flags", name}}, "flags", "flags"));
    return flags;
}

// Drops the first character without looking at it and reads the rest as hexadecimal: "#0000FFFF"
// gives 0x0000FFFF.
uint32_t colour_of(const json &object, const char *key)
{
    return uint32_t(std::stoul(object.at(key).get<std::string>().substr(1), nullptr, 16));
}

// object + changes, a named value replacing a "_code" that object had.
// Changes list only what differs: each value is new.
json with_changes(json object, const json &changes)
{
    // The base was taken by value, so the caller's object stays unchanged and can serve for the
    // next run or transform.
    for (const auto &[key, value] : changes.items()) {
        // A key the base lacks reads as null here, so a newly added "_code" counts as a
        // difference.
        EXPECT_NE(object.value(key, json()), value) << key << " is listed as a change but is the same";
        object[key] = value;
        // With a base of "unknown" and halign_code 7, a change to "left" alone must drop the 7. If
        // the changes carry their own halign_code, the key stays and takes the new number.
        if (!changes.contains(key + "_code"))
            object.erase(key + "_code");
    }
    return object;
}

// Every check is an EXPECT, so one run reports all the fields that differ. A missing key is an
// exception from at(), which also fails the test.
void expect_style(const json &j, const textsubs_style &s)
{
    EXPECT_EQ(j.at("name").get<std::string>(), s.name);
    EXPECT_EQ(j.at("font_name").get<std::string>(), s.font_name);
    EXPECT_EQ(j.at("font_size").get<uint32_t>(), s.font_size);
    EXPECT_EQ(colour_of(j, "primary_colour"), s.primary_colour);
    EXPECT_EQ(colour_of(j, "secondary_colour"), s.secondary_colour);
    EXPECT_EQ(colour_of(j, "outline_colour"), s.outline_colour);
    EXPECT_EQ(colour_of(j, "back_colour"), s.back_colour);
    EXPECT_EQ(flags_of(j), s.flags);
    EXPECT_EQ(j.at("scale_x").get<uint8_t>(), s.scale_x);
    EXPECT_EQ(j.at("scale_y").get<uint8_t>(), s.scale_y);
    EXPECT_EQ(j.at("spacing").get<uint32_t>(), s.spacing);
    EXPECT_EQ(j.at("angle").get<int32_t>(), s.angle);
    EXPECT_EQ(code_of(j, "border_style", "border_style"), s.border_style);
    EXPECT_EQ(j.at("outline").get<uint32_t>(), s.outline);
    EXPECT_EQ(j.at("shadow").get<uint32_t>(), s.shadow);
    EXPECT_EQ(code_of(j, "halign", "halign"), s.halign);
    EXPECT_EQ(code_of(j, "valign", "valign"), s.valign);
    EXPECT_EQ(j.at("margin_l").get<int32_t>(), s.margin_l);
    EXPECT_EQ(j.at("margin_r").get<int32_t>(), s.margin_r);
    EXPECT_EQ(j.at("margin_v").get<int32_t>(), s.margin_v);
    EXPECT_EQ(j.at("margin_t").get<int32_t>(), s.margin_t);
    EXPECT_EQ(j.at("margin_b").get<int32_t>(), s.margin_b);
    EXPECT_EQ(j.at("alpha_level").get<uint32_t>(), s.alpha_level);
    EXPECT_EQ(j.at("encoding").get<uint32_t>(), s.encoding);
    EXPECT_EQ(code_of(j, "relative_to", "relative_to"), s.relative_to);
}

// Used for a run's state and for a transform's target state alike; the times of a transform are
// left to the caller.
void expect_state(const json &j, const textsubs_run_state &s)
{
    EXPECT_EQ(flags_of(j), s.flags);
    EXPECT_EQ(colour_of(j, "primary_colour"), s.primary_colour);
    EXPECT_EQ(colour_of(j, "secondary_colour"), s.secondary_colour);
    EXPECT_EQ(colour_of(j, "outline_colour"), s.outline_colour);
    EXPECT_EQ(colour_of(j, "back_colour"), s.back_colour);
    EXPECT_EQ(j.at("font_name").get<std::string>(), s.font_name);
    EXPECT_EQ(j.at("font_size").get<uint32_t>(), s.font_size);
    EXPECT_EQ(j.at("border").get<uint32_t>(), s.border);
    EXPECT_EQ(j.at("shadow").get<uint32_t>(), s.shadow);
    EXPECT_EQ(j.at("scale_x").get<uint8_t>(), s.scale_x);
    EXPECT_EQ(j.at("scale_y").get<uint8_t>(), s.scale_y);
    EXPECT_EQ(j.at("spacing").get<uint32_t>(), s.spacing);
    EXPECT_EQ(j.at("rotate_x").get<int32_t>(), s.rotate_x);
    EXPECT_EQ(j.at("rotate_y").get<int32_t>(), s.rotate_y);
    EXPECT_EQ(j.at("rotate_z").get<int32_t>(), s.rotate_z);
}

// The run defaults of a style, as docs/json.md states them.
json run_defaults(const json &style)
{
    json state = json::object();
    // "flags_code" travels with "flags", or a style with unnamed flag bits would lose them. The
    // key is tested first because operator[] on a const object requires it to exist.
    for (const char *key : {"flags", "flags_code", "primary_colour", "secondary_colour", "outline_colour",
                            "back_colour", "font_name", "font_size", "scale_x", "scale_y", "shadow"}) {
        if (style.contains(key))
            state[key] = style[key];
    }
    // The same width has two names: "outline" in a style, "border" in a run state.
    state["border"] = style["outline"];
    // These start at 0 whatever the style's own "spacing" and "angle" hold, so a run with any
    // other value has to list it in its changes.
    state["spacing"] = state["rotate_x"] = state["rotate_y"] = state["rotate_z"] = 0;
    return state;
}

void expect_line(const json &file, const json &entry, const textsubs_line &l)
{
    const json &line = entry.at("line");
    const json &ref = line.at("style");
    // A null index means the line refers to none of the file's styles and builds on default_style;
    // otherwise the index is a position in the "styles" array.
    const json base = ref.at("index").is_null() ? file.at("default_style")
                                                : file.at("styles").at(ref.at("index").get<size_t>());
    EXPECT_EQ(base.at("name"), ref.at("name"));
    const json style = with_changes(base, line.value("style_changes", json::object()));
    expect_style(style, l.style);
    // Compares the address of the header, not its contents: "default" must be printed exactly when
    // the line points at the library's own Default_header.
    EXPECT_EQ(line.at("header").get<std::string>() == "default", l.header == &Default_header);
    EXPECT_EQ(line.at("encoding").get<uint32_t>(), l.encoding);
    EXPECT_EQ(code_of(line, "wrap_style", "wrap_style"), l.wrap_style);
    // Checked in both directions: the key must be there when the flag is set and absent when it is
    // not. Move and fade follow the same rule.
    EXPECT_EQ(line.contains("pos"), bool(l.has_pos));
    if (l.has_pos) {
        // The whole object is compared, so an extra or misnamed key fails as well. The outer
        // parentheses keep the macro from splitting its arguments at the commas inside the braces.
        EXPECT_EQ(line["pos"], (json{{"x", l.pos_x}, {"y", l.pos_y}}));
    }
    EXPECT_EQ(line.contains("move"), bool(l.has_move));
    if (l.has_move) {
        EXPECT_EQ(line["move"], (json{{"x1", l.move_x1}, {"y1", l.move_y1}, {"x2", l.move_x2}, {"y2", l.move_y2},
                                      {"t1", l.move_t1}, {"t2", l.move_t2}}));
    }
    EXPECT_EQ(line.contains("fade"), bool(l.has_fade));
    if (l.has_fade) {
        EXPECT_EQ(line["fade"], (json{{"a1", l.fade_a1}, {"a2", l.fade_a2}, {"a3", l.fade_a3}, {"t1", l.fade_t1},
                                      {"t2", l.fade_t2}, {"t3", l.fade_t3}, {"t4", l.fade_t4}}));
    }

    // Taken from the style after the line's changes, not from the base style, so a run need not
    // repeat what the line already changed.
    const json defaults = run_defaults(style);
    const json &runs = entry.at("runs");
    // Fatal because the loop indexes both lists with the same i. It leaves only this function; the
    // test goes on with the next entry.
    ASSERT_EQ(runs.size(), l.segment_count);
    for (uint32_t i = 0; i < l.segment_count; i++) {
        SCOPED_TRACE("run " + std::to_string(i));
        const textsubs_segment &seg = *l.segments[i];
        const json &run = runs[i];
        EXPECT_EQ(run.at("start").get<uint32_t>(), seg.text_start);
        EXPECT_EQ(run.at("end").get<uint32_t>(), seg.text_end);
        // Each run starts again from the defaults, not from the run before it: after an italic
        // run, a run without changes has the style's own flags.
        const json state = with_changes(defaults, run.value("changes", json::object()));
        expect_state(state, seg.state);
        // For a run without karaoke the library's record must hold these same values: instant,
        // from 0 to 0.
        const json karaoke = run.value("karaoke", json{{"kind", "instant"}, {"start", 0}, {"end", 0}});
        EXPECT_EQ(run.contains("karaoke"), bool(seg.karaoke_on));
        EXPECT_EQ(code_of(karaoke, "kind", "kind"), seg.karaoke_kind);
        EXPECT_EQ(karaoke.at("start").get<uint32_t>(), seg.karaoke_start);
        EXPECT_EQ(karaoke.at("end").get<uint32_t>(), seg.karaoke_end);
        const json transforms = run.value("transforms", json::array());
        ASSERT_EQ(transforms.size(), seg.transform_count);
        for (uint32_t t = 0; t < seg.transform_count; t++) {
            const json &transform = transforms[t];
            // A transform's changes apply to the state of its run, not to the result of the
            // transform before it.
            expect_state(with_changes(state, transform.value("changes", json::object())), *seg.transforms[t]);
            EXPECT_EQ(transform.at("t1").get<uint32_t>(), seg.transforms[t]->t1);
            EXPECT_EQ(transform.at("t2").get<uint32_t>(), seg.transforms[t]->t2);
        }
    }
}

struct sample {
    const char *name;
    uint32_t format;
};

// The format is stated for each file, not worked out from its extension.
constexpr sample SAMPLES[] = {
    {"sample.srt", TEXTSUBS_FORMAT_SRT},      {"sample.ssa", TEXTSUBS_FORMAT_SSA},
    {"sample.ass", TEXTSUBS_FORMAT_ASS},      {"karaoke.ass", TEXTSUBS_FORMAT_ASS},
    {"sample.sub", TEXTSUBS_FORMAT_MICRODVD}, {"sample.smi", TEXTSUBS_FORMAT_SAMI},
};

TEST(JsonRebuild, EveryRecordOfTheSamplesIsRebuiltFromItsReferencesAndChanges)
{
    for (const sample &s : SAMPLES) {
        SCOPED_TRACE(s.name);
        const std::string path = std::string(TEXTSUBS_SAMPLES_DIR) + "/" + s.name;
        textsubs::File file;
        // A sample that cannot be opened ends the whole test, including the samples after it.
        ASSERT_EQ(file.open(path.c_str()), ZN_OK);
        textsubs::Subtitles subs;
        // The rate 25/1 is given again in the file_info below; the two must agree for the printed
        // file object to describe these subtitles.
        ASSERT_EQ(subs.open(file.get(), textsubs_profile{s.format, 0, 25, 1}), ZN_OK);
        // Left at its defaults, which say that the bytes were used unconverted and nothing was
        // replaced.
        const textsubs_charset::decoded_text charset;
        const dump::file_info info{path, s.format, {25, 1}, dump::rate_origin::option, subs, charset};
        // Printed to text and parsed again, so the comparison also covers the writing of numbers
        // and the escaping of strings.
        const json file_object = json::parse(dump::file_object(info).dump());
        for (uint32_t i = 0; i < subs.style_count(); i++)
            expect_style(file_object.at("styles").at(i), subs.style(i));
        // Checked on its own because expect_line builds on it when a line has a null style index.
        expect_style(file_object.at("default_style"), *zntextsubs_get_default_style_ptr(subs.get()));

        // One line object is reused for all entries, so each entry is compared before the next
        // render.
        textsubs::Line line;
        uint32_t entries = 0;
        for (const textsubs::Entry &entry : subs.entries()) {
            SCOPED_TRACE("entry " + std::to_string(entry.index));
            const ZNstatus status = line.render(subs, entry);
            ASSERT_EQ(status, ZN_OK);
            const json object = json::parse(dump::entry_object(subs, {entry, &line, status, false}).dump());
            expect_line(file_object, object, *line.get());
            entries++;
        }
        // Guards against an iteration that ends early, which would otherwise pass with entries
        // left unchecked.
        EXPECT_EQ(entries, subs.entry_count());
    }
}

} // namespace
