// SPDX-License-Identifier: MIT
// The text form: a few lines per file and per entry, every code by name,
// every time as H:MM:SS.mmm and every text quoted with escapes.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "names.h"
#include "report.h"
#include "text_escape.h"
#include "time_text.h"

namespace dump {

namespace {

// Prints subtitle files as readable text, straight to the stream as each call arrives. For each
// file, file() writes a summary with the script header and styles where the format has them,
// entry() writes the times and then either the raw text or the rendered line with its placement
// and runs, and end_file() notes an empty result. The small helpers up here build strings for
// values that need more than a plain number. Text from the subtitle file goes through quoted, so
// control bytes in it do not reach the terminal.
std::string end_time(uint32_t ms) { return ms == OPEN_END ? "(open)" : format_time(ms); }

// A script without WrapStyle (every SSA v4 script) leaves 0, in its header
// and in its lines.
std::string wrap_style_text(uint32_t code) { return code == 0 ? "unset" : wrap_style_name(code); }

// Styles and run states name their four colours alike.
template <typename Record> std::string colours(const Record &s)
{
    // Any record with these four colour fields will do, which is how print_style and print_run
    // share it.
    return "primary " + colour_text(s.primary_colour) + ", secondary " + colour_text(s.secondary_colour) +
           ", outline " + colour_text(s.outline_colour) + ", back " + colour_text(s.back_colour);
}

// The attributes of a transform that differ from those of its run.
std::string transform_changes(const textsubs_run_state &run, const textsubs_run_state &to)
{
    std::string changes;
    // The separator goes in front of every change but the first, so the list needs no trimming at
    // the end.
    auto add = [&changes](const std::string &change) { changes += (changes.empty() ? "" : ", ") + change; };
    if (to.flags != run.flags)
        add("flags " + flags_names(to.flags));
    if (to.primary_colour != run.primary_colour)
        add("primary " + colour_text(to.primary_colour));
    if (to.secondary_colour != run.secondary_colour)
        add("secondary " + colour_text(to.secondary_colour));
    if (to.outline_colour != run.outline_colour)
        add("outline " + colour_text(to.outline_colour));
    if (to.back_colour != run.back_colour)
        add("back " + colour_text(to.back_colour));
    if (to.font_name != run.font_name)
        add("font " + quoted(to.font_name));
    if (to.font_size != run.font_size)
        add("size " + std::to_string(to.font_size));
    if (to.border != run.border)
        add("border " + std::to_string(to.border));
    if (to.shadow != run.shadow)
        add("shadow " + std::to_string(to.shadow));
    // Both factors are printed when either differs: going from 100x100 to 120x100 gives "scale
    // 120x100". The three rotation angles below are grouped the same way.
    if (to.scale_x != run.scale_x || to.scale_y != run.scale_y)
        add("scale " + std::to_string(to.scale_x) + "x" + std::to_string(to.scale_y));
    if (to.spacing != run.spacing)
        add("spacing " + std::to_string(to.spacing));
    if (to.rotate_x != run.rotate_x || to.rotate_y != run.rotate_y || to.rotate_z != run.rotate_z)
        add("rotate " + std::to_string(to.rotate_x) + " " + std::to_string(to.rotate_y) + " " +
            std::to_string(to.rotate_z));
    // A transform whose target equals its run still gets a line, so the text after the colon is
    // not left blank.
    return changes.empty() ? "no change" : changes;
}

// One object serves all files of a run. The state it carries between calls is the stream and the
// number of files begun.
class text_report : public report {
  public:
    explicit text_report(std::FILE *out) : out_(out) {}

    void file(const file_info &info) override
    {
        const textsubs::Subtitles &subs = info.subtitles;
        // The count is read before it is raised, so the first file gets no blank line and each
        // later one is set apart from the file before it.
        if (files_++)
            print("\n");
        const uint32_t count = subs.entry_count();
        print("%s: %s, %u %s, charset %s (%s)\n", info.path.c_str(), format_name(info.format), unsigned(count),
              count == 1 ? "entry" : "entries", info.charset.charset.c_str(),
              textsubs_charset::origin_name(info.charset.how));
        if (info.format == TEXTSUBS_FORMAT_MICRODVD)
            print_rate(info);
        if (textsubs_format_is_substation(info.format)) {
            print_header(*subs.header());
            // The second bound caps the loop at TEXTSUBS_MAX_STYLES even if the reported count is
            // higher.
            for (uint32_t i = 0; i < subs.style_count() && i < TEXTSUBS_MAX_STYLES; i++)
                print_style("style " + std::to_string(i), subs.style(i));
        }
    }

    void entry(const entry_info &info) override
    {
        const textsubs::Entry &e = info.entry;
        print("[%d] %s --> %s\n", int(e.index), format_time(e.start_ms()).c_str(), end_time(e.end_ms()).c_str());
        if (info.rate_line)
            print("  rate line: the file's frame rate, not a subtitle (never drawn)\n");
        // The last entry of a SAMI file ends the file: its text is complete.
        const bool complete = e.status == ZN_OK || (e.status == ZN_END_OF_DATA && e.text() && e.text()[0]);
        // A bad read status is reported but does not stop the entry: whatever text it has is still
        // printed below.
        if (!complete)
            print("  read: %s\n", status_name(e.status).c_str());
        // Without a rendered line there are no placement or runs to show, so the entry's source
        // text is printed and the method ends here.
        if (!info.line) {
            print("  raw %s\n", quoted(e.text()).c_str());
            return;
        }
        // A failed render is noted and printing goes on, so any text and runs the line does hold
        // remain visible.
        if (info.render_status != ZN_OK)
            print("  render: %s\n", status_name(info.render_status).c_str());
        const textsubs::Line &line = *info.line;
        print("  text %s\n", quoted(line.text(), line.text_length()).c_str());
        // print_placement takes a reference, so the null test has to happen here.
        if (line.get())
            print_placement(*line.get());
        for (uint32_t i = 0; i < line.size(); i++)
            print_run(line, i);
    }

    void end_file(bool no_entry) override
    {
        if (no_entry)
            print("(no entry)\n");
    }

  private:
    // The attribute lets the compiler check arguments against the format. Its positions count the
    // implicit this as 1, so the format is 2 and the values start at 3. A std::string cannot pass
    // through the variadic part, hence the c_str() calls throughout; the temporaries behind them
    // live until the call returns.
    void print(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vfprintf(out_, format, args);
        va_end(args);
    }

    void print_rate(const file_info &info)
    {
        // This label stays for a rate that came neither from the option nor from the file, which
        // is the fallback rate.
        const char *origin = "default";
        if (info.origin == rate_origin::option)
            origin = "from --fps";
        else if (info.origin == rate_origin::file)
            origin = "from the file's first line";
        // Both parts become double before the division, so 24000/1001 prints as 23.976; integer
        // division would give 23.
        print("frame rate %u/%u (%.3f fps, %s)\n", unsigned(info.rate.num), unsigned(info.rate.den),
              double(info.rate.num) / double(info.rate.den), origin);
    }

    void print_header(const textsubs_header &h)
    {
        print("script: type %s (version %d), title %s\n", quoted(h.script_type).c_str(), int(h.script_version),
              quoted(h.title).c_str());
        // The casts to unsigned, int and unsigned long long give each argument exactly the type
        // its conversion expects, whatever the width of the field.
        print("  play_res %ux%u, play_depth %u, timer %u, wrap_style %s, collisions %s, synch_point %llu, "
              "fonts %u\n",
              unsigned(h.play_res_x), unsigned(h.play_res_y), unsigned(h.play_depth), unsigned(h.timer),
              wrap_style_text(h.wrap_style).c_str(), collisions_name(h.collisions).c_str(),
              (unsigned long long)h.synch_point, unsigned(h.font_count));
        // Pairing each label with its field lets one loop print them all; a further credit takes
        // one more pair here.
        const struct {
            const char *name;
            const char *value;
        } credits[] = {
            {"original_script", h.original_script},     {"original_translation", h.original_translation},
            {"original_editing", h.original_editing},   {"original_timing", h.original_timing},
            {"script_updated_by", h.script_updated_by}, {"update_details", h.update_details},
        };
        for (const auto &credit : credits) {
            // An empty credit is left out. Its first character is read without a null test, so
            // each value must point to a string.
            if (credit.value[0])
                print("  %s %s\n", credit.name, quoted(credit.value).c_str());
        }
        // The loop is capped at TEXTSUBS_MAX_FONTS, while the "fonts" figure above shows the count
        // as the header states it. Only sizes are printed, not the font data.
        for (uint32_t i = 0; i < h.font_count && i < TEXTSUBS_MAX_FONTS; i++)
            print("  font %u: %u bytes\n", unsigned(i), unsigned(h.fonts[i].size));
    }

    // The caller supplies the label, such as "style 0", so the number printed is the style's
    // position in the script's list.
    void print_style(const std::string &label, const textsubs_style &s)
    {
        print("%s %s: font %s %u, flags %s\n", label.c_str(), quoted(s.name).c_str(), quoted(s.font_name).c_str(),
              unsigned(s.font_size), flags_names(s.flags).c_str());
        print("  %s, alpha %u\n", colours(s).c_str(), unsigned(s.alpha_level));
        print("  scale %ux%u, spacing %u, angle %d, border_style %s, outline %u, shadow %u\n", unsigned(s.scale_x),
              unsigned(s.scale_y), unsigned(s.spacing), int(s.angle), border_style_name(s.border_style).c_str(),
              unsigned(s.outline), unsigned(s.shadow));
        print("  align %s %s, margins l %d r %d v %d t %d b %d, encoding %u, relative_to %s\n",
              halign_name(s.halign).c_str(), valign_name(s.valign).c_str(), int(s.margin_l), int(s.margin_r),
              int(s.margin_v), int(s.margin_t), int(s.margin_b), unsigned(s.encoding),
              relative_to_name(s.relative_to).c_str());
    }

    void print_placement(const textsubs_line &l)
    {
        // Whether the line uses the script's header or the default one is told by address: the
        // pointer is compared with Default_header, not the contents. A copy of the default header
        // would therefore show as "script".
        print("  line: style %s, align %s %s, margins l %d r %d v %d, wrap_style %s, header %s\n",
              quoted(l.style.name).c_str(), halign_name(l.style.halign).c_str(), valign_name(l.style.valign).c_str(),
              int(l.style.margin_l), int(l.style.margin_r), int(l.style.margin_v),
              wrap_style_text(l.wrap_style).c_str(), l.header == &Default_header ? "default" : "script");
        // Position, movement and fade are printed only when their has_ flag is set, so a missing
        // line means the attribute is absent and not that it is zero.
        if (l.has_pos)
            print("  pos %d,%d\n", int(l.pos_x), int(l.pos_y));
        if (l.has_move)
            print("  move %d,%d -> %d,%d from %s to %s\n", int(l.move_x1), int(l.move_y1), int(l.move_x2),
                  int(l.move_y2), format_time(l.move_t1).c_str(), format_time(l.move_t2).c_str());
        // Three alpha values joined by slashes are followed by four times, in the order of their
        // fields.
        if (l.has_fade)
            print("  fade alpha %u/%u/%u at %s %s %s %s\n", unsigned(l.fade_a1), unsigned(l.fade_a2),
                  unsigned(l.fade_a3), format_time(l.fade_t1).c_str(), format_time(l.fade_t2).c_str(),
                  format_time(l.fade_t3).c_str(), format_time(l.fade_t4).c_str());
    }

    void print_run(const textsubs::Line &line, uint32_t i)
    {
        const textsubs_segment &run = line[i];
        const textsubs_run_state &s = run.state;
        // The range is half open: runs shown as [0,5) and [5,9) meet without sharing a position.
        print("  run %u [%u,%u) %s\n", unsigned(i), unsigned(run.text_start), unsigned(run.text_end),
              quoted(line.run_text(run), line.run_length(run)).c_str());
        print("    flags %s, font %s %u, %s\n", flags_names(s.flags).c_str(), quoted(s.font_name).c_str(),
              unsigned(s.font_size), colours(s).c_str());
        print("    border %u, shadow %u, scale %ux%u, spacing %u, rotate %d %d %d\n", unsigned(s.border),
              unsigned(s.shadow), unsigned(s.scale_x), unsigned(s.scale_y), unsigned(s.spacing), int(s.rotate_x),
              int(s.rotate_y), int(s.rotate_z));
        // The karaoke kind and times are shown only for a run that has karaoke_on set.
        if (run.karaoke_on)
            print("    karaoke %s from %s to %s\n", karaoke_kind_name(run.karaoke_kind).c_str(),
                  format_time(run.karaoke_start).c_str(), format_time(run.karaoke_end).c_str());
        // The limit bounds the reads from the transforms array even if transform_count is larger.
        for (uint32_t t = 0; t < run.transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++) {
            const textsubs_run_state &to = *run.transforms[t];
            // Each transform is compared with the run's own state, not with the transform before
            // it. For a run of size 20 with two transforms to size 30, both lines say "size 30".
            print("    transform %u from %s to %s: %s\n", unsigned(t), format_time(to.t1).c_str(),
                  format_time(to.t2).c_str(), transform_changes(s, to).c_str());
        }
    }

    // The report does not close this stream, so whoever passed it in keeps it open for as long as
    // the report prints.
    std::FILE *out_;
    unsigned files_ = 0;
};

} // namespace

std::unique_ptr<report> make_text_report(std::FILE *out) { return std::make_unique<text_report>(out); }

} // namespace dump
