// SPDX-License-Identifier: MIT
// Lines of a SubStation script opened from a file: each takes the style its
// Style field names and the margins it gives, with the script's header.
#include "support/render_support.h"
#include "support/script_header.h"
#include "support/test_support.h"

#include <string>
#include <vector>

using testsupport::LibraryTest;
using testsupport::OpenedFile;
using testsupport::ParsedHeader;
using testsupport::RenderedLine;

namespace {

// Opens SubStation scripts through a handle, renders their entries and checks which style, margins
// and header each line ends up with. The fixture's helper takes the entry at the handle's current
// position and passes its text and times to the renderer, while the test itself moves the handle
// on. Both scripts share the same styles and events and differ in the lines ahead of them, above
// all in PlayResY.
class RenderedScript : public LibraryTest {
  protected:
    // Renders the entry at the current position.
    void render_current(textsubs_context *h, RenderedLine &r)
    {
        textsubs_raw_entry raw = {};
        // A failed ASSERT leaves only this helper; the calling test carries on with a line that
        // was not rendered.
        ASSERT_EQ(zntextsubs_get_current_entry(h, &raw), ZN_OK);
        ASSERT_EQ(r.render(h, raw.text, 256, 0, raw.start_ms, raw.end_ms), ZN_OK);
    }
};

// The events start in ascending order, so the entries come up in the order written here.
const char STYLES[] = "[V4+ Styles]\n"
                      "Format: Name, Fontname, Fontsize, PrimaryColour, MarginL, MarginR, MarginV\n"
                      "Style: Default,Sans,40,&H00FFFFFF,10,10,10\n"
                      "Style: Main,Serif,50,&H000000FF,20,20,20\n"
                      "\n"
                      "[Events]\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                      "Dialogue: 0,0:00:01.00,0:00:02.00,Main,,0000,0030,0000,,Hi, there\n"
                      "Dialogue: 0,0:00:03.00,0:00:04.00,Nope,,0,0,0,,{\\i1}Fallback\\Nline\n"
                      "Dialogue: 0,0:00:05.00,0:00:06.00,Main,,5,0,-7,,Third\n";

const std::string SCRIPT = std::string("[Script Info]\nScriptType: v4.00+\nPlayResY: 720\nWrapStyle: 2\n\n") + STYLES;

TEST_F(RenderedScript, LinesTakeTheirStyleMarginsAndHeader)
{
    OpenedFile f(TEXTSUBS_FORMAT_ASS, SCRIPT);
    ASSERT_EQ(f.status(), ZN_OK);
    ASSERT_EQ(f->index_count, 3u);
    // Guards the wrap style comparison below, which would prove little if the value were zero.
    ASSERT_NE(f->header.wrap_style, 0u);
    // A zero margin field falls back to the style and any other value wins, a negative one
    // included: "5,0,-7" on Main gives 5, 20 and -7. The style "Nope" does not exist, so Default
    // steps in. Colours are written blue, green, red with inverted alpha: &H000000FF becomes
    // 0xFFFF0000.
    const struct {
        const char *output;
        const char *style;
        const char *font;
        uint32_t colour;
        int32_t margin_l, margin_r, margin_v;
    } lines[] = {
        {"Hi, there", "Main", "Serif", 0xFFFF0000, 20, 30, 20},
        {"Fallback\nline", "Default", "Sans", 0xFFFFFFFF, 10, 10, 10},
        {"Third", "Main", "Serif", 0xFFFF0000, 5, 20, -7},
    };
    uint32_t end = 0;
    for (const auto &expected : lines) {
        SCOPED_TRACE(expected.output);
        RenderedLine r;
        render_current(f.handle(), r);
        EXPECT_EQ(r.output(), expected.output);
        // Compares addresses: the line refers to the header inside the open handle, so the handle
        // has to outlive it.
        EXPECT_EQ(r->header, &f->header);
        EXPECT_EQ(r->wrap_style, f->header.wrap_style);
        EXPECT_STREQ(r->style.name, expected.style);
        EXPECT_EQ(r->style.margin_l, expected.margin_l);
        EXPECT_EQ(r->style.margin_r, expected.margin_r);
        EXPECT_EQ(r->style.margin_v, expected.margin_v);
        // The leading italic tag of the second line must not open an empty run of its own.
        ASSERT_EQ(r.count(), 1u);
        EXPECT_STREQ(r.run(0).state.font_name, expected.font);
        EXPECT_EQ(r.run(0).state.primary_colour, expected.colour);
        zntextsubs_next_entry(f.handle(), &end);
    }
}

// Without a PlayResY the line shows the default header and the base style,
// while its runs keep the style the line named.
TEST_F(RenderedScript, ScriptWithoutPlayResY)
{
    OpenedFile f(TEXTSUBS_FORMAT_SSA, std::string("[Script Info]\nScriptType: v4.00+\n\n") + STYLES);
    ASSERT_EQ(f.status(), ZN_OK);
    RenderedLine r;
    render_current(f.handle(), r);
    EXPECT_EQ(r.output(), "Hi, there");
    EXPECT_EQ(r->header, &Default_header);
    EXPECT_EQ(r->wrap_style, Default_header.wrap_style);
    EXPECT_STREQ(r->style.name, f->base_style.name);
    ASSERT_EQ(r.count(), 1u);
    EXPECT_STREQ(r.run(0).state.font_name, "Serif");
    EXPECT_EQ(r.run(0).state.font_size, 50u);
}

// The text of a "Dialogue:" line is what follows the comma of the Text
// column when the [Events] "Format:" line names Text last; otherwise the
// usual nine fields stand before it. A line without the prefix has eight.
TEST_F(RenderedScript, TextStartsWhereTheFormatLinePutsIt)
{
    const char USUAL_ASS[] = "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text";
    const char SIX_COLUMNS[] = "Format: Layer, Start, End, Style, Name, Text";
    const struct {
        const char *label;
        const char *format; // the [Events] section's Format line, or none
        const char *line;
        const char *output;
    } cases[] = {
        {"usual ASS", USUAL_ASS, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi, there", "Hi, there"},
        {"usual SSA", "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
         "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi, there", "Hi, there"},
        {"six columns", SIX_COLUMNS, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,Olly,{\\i1}First, second",
         "First, second"},
        {"six columns, empty text", SIX_COLUMNS, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,Olly,", ""},
        {"six columns, too few fields", SIX_COLUMNS, "Dialogue: 0,0:00:01.00,0:00:02.00,Default", ""},
        {"six columns, without the prefix", SIX_COLUMNS, "0,0,Default,,0,0,0,,Hello, you", "Hello, you"},
        {"Text before Name", "Format: Layer, Start, End, Style, Text, Name", "Dialogue: 0,1,2,Default,a,b,c,d,e,f,g",
         "f,g"},
        {"an unknown column after Text", "Format: Layer, Start, End, Style, Text, Extra",
         "Dialogue: 0,1,2,Default,a,b,c,d,e,f,g", "f,g"},
        {"Text alone", "Format: Text", "Dialogue: 0,1,2,3,4,5,6,7,8,x", "x"},
        {"no Format line", nullptr, "Dialogue: 0,1,2,3,4,5,6,7,8,Hi, there", "Hi, there"},
        {"no Format line, without the prefix", nullptr, "0,1,2,3,4,5,6,7,Hello", "Hello"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ParsedHeader p(std::string("[Script Info]\r\nPlayResY: 360\r\n\r\n[Events]\r\n") +
                       (c.format ? std::string(c.format) + "\r\n" : std::string()));
        ASSERT_EQ(p.status(), ZN_OK);
        RenderedLine r;
        ASSERT_EQ(r.render(p.handle(), c.line), ZN_OK);
        EXPECT_EQ(r.output(), c.output);
        EXPECT_TRUE(r.guard_intact());
    }
}

// A later "Format:" line decides again whether Text is last; one that does
// not name Text leaves that as it was, like the column itself.
TEST_F(RenderedScript, ALaterFormatLineDecidesAgain)
{
    const std::string line = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi, there";
    ParsedHeader p("[Events]\nFormat: Layer, Start, End, Text\n");
    RenderedLine r;
    ASSERT_EQ(r.render(p.handle(), line), ZN_OK);
    EXPECT_EQ(r.output(), "Default,,0,0,0,,Hi, there");

    ASSERT_EQ(p.parse("[Events]\nFormat: Start, End\n"), ZN_OK);
    ASSERT_EQ(r.render(p.handle(), line), ZN_OK);
    EXPECT_EQ(r.output(), "Default,,0,0,0,,Hi, there");

    ASSERT_EQ(p.parse("[Events]\nFormat: Layer, Start, End, Text, Extra\n"), ZN_OK);
    ASSERT_EQ(r.render(p.handle(), line), ZN_OK);
    EXPECT_EQ(r.output(), "Hi, there");
}

} // namespace
