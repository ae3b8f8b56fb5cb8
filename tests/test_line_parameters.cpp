// SPDX-License-Identifier: MIT
// The style and margins a SubStation event line takes from the script, and
// the SAMI line style.
#include "render/line_parameters.h"
#include "render/line_render.h"
#include "ssa/script_block.h"
#include "support/render_support.h"
#include "support/test_support.h"

#include <cstring>
#include <string>

using testsupport::BareHandle;
using testsupport::LibraryTest;

namespace {

class LineParameters : public LibraryTest {
  protected:
    // Columns of ‘Format: Layer, Start, End, Style, Name, MarginL, MarginR,
    // MarginV, Effect, Text’ ("Layer" is not a known column).
    void give_standard_columns()
    {
        const int32_t columns[TEXTSUBS_EVENT_COLUMN_COUNT] = {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::memcpy(h->event_columns, columns, sizeof columns);
    }
    textsubs_style &add_style(const char *name, int32_t margin)
    {
        textsubs_style &s = h->styles[h->style_count++];
        s = Default_style;
        std::strncpy(s.name, name, sizeof s.name - 1);
        s.margin_l = s.margin_r = s.margin_v = margin;
        return s;
    }
    void add_default_style(int32_t margin)
    {
        h->default_style_index = int32_t(h->style_count);
        add_style("Default", margin);
    }
    // The style a line gets, starting from a base style named "Base".
    textsubs_style parameters(const std::string &line)
    {
        textsubs_style style = Default_style;
        std::strcpy(style.name, "Base");
        std::string copy = line;
        EXPECT_EQ(parse_ssa_line_parameters(h.get(), copy.c_str(), &style), ZN_OK);
        EXPECT_EQ(copy, line) << "the caller's text is not changed";
        return style;
    }

    BareHandle h{TEXTSUBS_FORMAT_ASS};
};

const char MAIN_LINE[] = "Dialogue: 0,0:00:01.00,0:00:03.00,Main,,0000,0030,0000,,Hi, there";

TEST_F(LineParameters, StyleChosenWholeThenMarginsOverride)
{
    give_standard_columns();
    add_default_style(1);
    textsubs_style &main = add_style("Main", 7);
    main.font_size = 55;
    main.margin_l = 8;
    const textsubs_style s = parameters(MAIN_LINE);
    EXPECT_STREQ(s.name, "Main");
    EXPECT_EQ(s.font_size, 55u);
    EXPECT_EQ(s.margin_l, 8) << "a margin of 0 keeps the style's";
    EXPECT_EQ(s.margin_r, 30);
    EXPECT_EQ(s.margin_v, 7);
}

TEST_F(LineParameters, StyleNameMatchesExactly)
{
    give_standard_columns();
    add_style("Main", 7);
    add_style("Main", 9); // the first of two with one name wins
    const struct {
        const char *line;
        const char *style;
    } without_default[] = {
        {"Dialogue: 0,1,2,Main,,0,0,0,,x", "Main"},
        {"Dialogue: 0,1,2, Main,,0,0,0,,x", "Base"},
        {"Dialogue: 0,1,2,main,,0,0,0,,x", "Base"},
        {"Dialogue: 0,1,2,Other,,0,0,0,,x", "Base"},
    };
    for (const auto &c : without_default) {
        const textsubs_style s = parameters(c.line);
        EXPECT_STREQ(s.name, c.style) << c.line;
        EXPECT_EQ(s.margin_v, std::strcmp(c.style, "Main") == 0 ? 7 : Default_style.margin_v) << c.line;
    }
    add_default_style(3);
    EXPECT_STREQ(parameters("Dialogue: 0,1,2, Main,,0,0,0,,x").name, "Default");
    EXPECT_STREQ(parameters("Dialogue: 0,1,2,main").name, "Default");
}

TEST_F(LineParameters, NoLookupWithoutAStyleField)
{
    give_standard_columns();
    add_default_style(3);
    EXPECT_STREQ(parameters("Dialogue: 0,0:00:01.00").name, "Base") << "the line ends before its Style field";
    EXPECT_STREQ(parameters("Dialogue:").name, "Base");
    h->event_columns[3] = -1;
    EXPECT_STREQ(parameters(MAIN_LINE).name, "Base") << "the Style column is unknown";
}

TEST_F(LineParameters, MarginFields)
{
    give_standard_columns();
    const struct {
        const char *margins;
        int32_t l, r, v;
    } cases[] = {
        {"10,20,-5", 10, 20, -5},
        {"0000,0,0", 10, 10, 0},
        {"x,,7", 10, 10, 7},
        {" 12,0030,1", 12, 30, 1},
        // Nine digits at most are read without the platform's conversion.
        {"999999999,1234567890,99999999999", 999999999, 1234567890, INT32_MAX},
        {"12x,7 ,000000002", 12, 7, 2},
    };
    for (const auto &c : cases) {
        const textsubs_style s = parameters(std::string("Dialogue: 0,1,2,Default,,") + c.margins + ",,text");
        EXPECT_EQ(s.margin_l, c.l) << c.margins;
        EXPECT_EQ(s.margin_r, c.r) << c.margins;
        EXPECT_EQ(s.margin_v, c.v) << c.margins;
    }
}

// The fields are read in the order of their positions, whatever the order of
// the columns; of columns at one position the first of Style, MarginL,
// MarginR, MarginV applies; a negative column or one past the last field
// reads nothing.
TEST_F(LineParameters, ColumnsInAnyOrderAndSharedPositions)
{
    add_style("Main", 50);
    constexpr int32_t STYLE = -100; // the margin as the style or the base gives it
    const struct {
        int32_t style, l, r, v;
        const char *name;
        int32_t margin_l, margin_r, margin_v;
    } cases[] = {
        {1, 0, 2, 3, "Main", 7, 8, 9},
        {3, 2, 1, 0, "Base", 8, STYLE, 7},
        {1, 1, 3, 0, "Main", STYLE, 9, 7},
        {-1, 2, 2, 2, "Base", 8, STYLE, STYLE},
        {5, -1, -1, 3, "Base", STYLE, STYLE, 9},
        {-7, 3, -1, 0, "Base", 9, STYLE, 7},
        {1, 4, 0, 40, "Main", STYLE, 7, STYLE},
        {1, 2, 3, 4, "Main", 8, 9, STYLE},
        {-1, 0, 2, 3, "Base", 7, 8, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "columns " << c.style << " " << c.l << " " << c.r << " " << c.v);
        const int32_t columns[TEXTSUBS_EVENT_COLUMN_COUNT] = {-1, -1, -1, c.style, -1, c.l, c.r, c.v, -1, -1};
        std::memcpy(h->event_columns, columns, sizeof columns);
        const textsubs_style s = parameters("Dialogue: 7,Main,8,9");
        const textsubs_style &from = std::strcmp(c.name, "Main") == 0 ? h->styles[0] : Default_style;
        EXPECT_STREQ(s.name, c.name);
        EXPECT_EQ(s.margin_l, c.margin_l == STYLE ? from.margin_l : c.margin_l);
        EXPECT_EQ(s.margin_r, c.margin_r == STYLE ? from.margin_r : c.margin_r);
        EXPECT_EQ(s.margin_v, c.margin_v == STYLE ? from.margin_v : c.margin_v);
    }
}

// A line without the prefix is read with fixed columns, which stay in the
// handle for every later line; the timing columns are left alone.
TEST_F(LineParameters, LineWithoutPrefixFixesTheColumns)
{
    give_standard_columns();
    add_style("Main", 1);
    const textsubs_style s = parameters("7,0,Main,,10,20,-5,,Hello");
    EXPECT_STREQ(s.name, "Main");
    EXPECT_EQ(s.margin_l, 10);
    EXPECT_EQ(s.margin_r, 20);
    EXPECT_EQ(s.margin_v, -5);
    const int32_t expected[TEXTSUBS_EVENT_COLUMN_COUNT] = {-1, 1, 2, 2, 4, 4, 5, 6, 8, 9};
    for (int i = 0; i < TEXTSUBS_EVENT_COLUMN_COUNT; i++)
        EXPECT_EQ(h->event_columns[i], expected[i]) << Dialogue_info_string[i];
    // A prefixed line now finds its Style in field 2 (the End time here).
    EXPECT_STREQ(parameters("Dialogue: 0,1,Main,,8,0,0,,x").name, "Main");
    EXPECT_EQ(parameters("Dialogue: 0,1,Main,,8,0,0,,x").margin_l, 8);
}

TEST_F(LineParameters, LowerCasePrefixCountsAsNoPrefix)
{
    give_standard_columns();
    add_style("Main", 1);
    EXPECT_STREQ(parameters("dialogue: 0,1,Main,x").name, "Main") << "fields from the start, Style at 2";
    EXPECT_EQ(h->event_columns[3], 2);
}

// Only the first 512 characters are examined: a style name cut there
// matches no style, a margin cut there keeps the digits before the cut.
TEST_F(LineParameters, LongLinesReadAsTheirFirst512Characters)
{
    add_style("Main", 1);
    add_default_style(3);
    const std::string fits = std::string(505, '0') + ",0,Main"; // ends at character 512
    ASSERT_EQ(fits.size(), 512u);
    EXPECT_STREQ(parameters(fits + ",,1,2,3,," + std::string(2000, 'y')).name, "Main");
    EXPECT_STREQ(parameters("0" + fits + ",,1,2,3,,").name, "Default") << "read as ‘Mai’";
    EXPECT_STREQ(parameters(std::string(600, '0') + ",0,Main,,1,2,3,,x").name, "Base") << "Style beyond the copy";
    const std::string to_margin_v = std::string(497, '0') + ",0,Main,,1,2,"; // MarginV at character 510
    EXPECT_EQ(parameters(to_margin_v + "34567,,x").margin_v, 34) << "the digits before character 512";
}

// The renderer looks for the text from where the walk over the fields
// stopped; whatever the columns and the line, it finds what a search from
// the line's start finds. The sets with a Text column are read both as the
// last column of their Format line and as not the last.
TEST_F(LineParameters, TextFoundFromTheWalkAsFromTheStart)
{
    add_style("Main", 1);
    const int32_t column_sets[][TEXTSUBS_EVENT_COLUMN_COUNT] = {
        {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, 8, -1, 9, 10, 40, -1, -1},
        {-1, -1, -1, 7, -1, 3, 1, 0, -1, -1},
        {-1, 1, 2, 3, 4, -1, -1, -1, -1, 5},
        {-1, 1, 2, 3, -1, -1, -1, -1, -1, 4},
        {-1, 1, 2, 8, -1, 9, 10, 40, -1, 3},
        {-1, 1, 2, 3, -1, -1, -1, -1, -1, 300},
    };
    const std::string long_line = "Dialogue: " + std::string(600, '0') + ",1,2,3,4,5,6,7,8,text";
    const std::string lines[] = {
        MAIN_LINE,
        "Dialogue:,0,1,2,Main,,1,2,3,,text",
        "Dialogue: 0,1,2,Main",
        "Dialogue:",
        "Dialogue,0,1,2,Main,,1,2,3,,text",
        "dialogue: 0,1,2,Main,,1,2,3,,text",
        "0,1,Main,,1,2,3,,text,more",
        "Main,,1",
        long_line,
        "Dialogue: " + std::string(505, ',') + "text",
    };
    for (const auto &columns : column_sets) {
        for (const std::string &line : lines) {
            for (bool text_last : {false, true}) {
                SCOPED_TRACE(testing::Message() << "columns " << columns[3] << "/" << columns[9]
                                                << (text_last ? " last" : "") << " line " << line.substr(0, 40));
                std::memcpy(h->event_columns, columns, sizeof columns);
                textsubs::script_block_of(h.get())->prefixed_text_commas =
                    text_last && columns[9] > 0 ? uint32_t(columns[9]) : textsubs::USUAL_COMMAS_BEFORE_TEXT;
                std::string text = line;
                char *end = &text[0] + text.size();
                textsubs_style style = Default_style;
                textsubs::field_walk walk = {0, 0, false};
                textsubs::read_ssa_line_parameters(h.get(), text.c_str(), &style, &walk);
                EXPECT_EQ(textsubs::skip_event_fields(h.get(), &text[0], end, walk),
                          textsubs::skip_event_fields(h.get(), &text[0], end, {0, 0, false}));
            }
        }
    }
}

TEST_F(LineParameters, SamiLinesGetTheDefaultStyle)
{
    h->base_style.font_size = 99;
    textsubs_style style = h->base_style;
    std::strcpy(style.name, "Base");
    EXPECT_EQ(parse_smi_line_parameters(nullptr, nullptr, &style), ZN_OK);
    EXPECT_EQ(std::memcmp(&style, &Default_style, sizeof style), 0);
}

TEST_F(LineParameters, NullArguments)
{
    textsubs_style style = Default_style;
    EXPECT_EQ(parse_ssa_line_parameters(nullptr, "x", &style), ZN_ERROR);
    EXPECT_EQ(parse_ssa_line_parameters(h.get(), nullptr, &style), ZN_ERROR);
    EXPECT_EQ(parse_ssa_line_parameters(h.get(), "x", nullptr), ZN_ERROR);
    EXPECT_EQ(parse_smi_line_parameters(h.get(), "x", nullptr), ZN_ERROR);
}

} // namespace
