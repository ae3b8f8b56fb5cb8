// SPDX-License-Identifier: MIT
// Rendering lines of each format into output text and runs, and what the
// driver prepares in the line record before the walk.
#include "support/render_support.h"
#include "support/test_support.h"

#include <string>
#include <vector>

#include "render/line_render.h"

using testsupport::BareHandle;
using testsupport::LibraryTest;
using testsupport::RenderedLine;

namespace {

class LineDriver : public LibraryTest {};

constexpr int ANY = -1;
// REGULAR is a flag bit of its own, not the absence of others. SubRip italics are added to it,
// while a MicroDVD style code replaces it, so the tables expect REGULAR | ITALIC in one format and
// ITALIC alone in the other.
constexpr uint8_t REGULAR = STYLE_FLAG_REGULAR;

struct RunExpect {
    std::string text;
    int flags = ANY;
    // Wider than the 32-bit colour on purpose: in 32 bits, ANY would be the same value as opaque
    // white, 0xFFFFFFFF, and that colour could not be checked.
    int64_t colour = ANY;
};

struct LineCase {
    const char *label;
    std::string input;
    std::string output;
    std::vector<RunExpect> runs;
};

// Checks that the runs cover the output from byte 0 without gaps or overlaps, each starting where
// the one before ended: for "Hi there" with an italic first word, 0 to 2 and then 2 to 8. The
// count is asserted before the runs are indexed; that failure leaves this helper, and the caller
// goes on with its next case.
void check_line(RenderedLine &r, const LineCase &c)
{
    SCOPED_TRACE(c.label);
    EXPECT_EQ(r.output(), c.output);
    ASSERT_EQ(r.count(), c.runs.size());
    uint32_t expected_start = 0;
    for (uint32_t i = 0; i < r.count(); i++) {
        EXPECT_EQ(r.run(i).text_start, expected_start) << "run " << i;
        EXPECT_EQ(r.run_text(i), c.runs[i].text) << "run " << i;
        if (c.runs[i].flags != ANY) {
            EXPECT_EQ(r.run(i).state.flags, c.runs[i].flags) << "run " << i;
        }
        if (c.runs[i].colour != ANY) {
            EXPECT_EQ(r.run(i).state.primary_colour, uint32_t(c.runs[i].colour)) << "run " << i;
        }
        expected_start = r.run(i).text_end;
    }
    EXPECT_TRUE(r.guard_intact());
}

// One handle serves the whole table, so style state left over from one line would show in the next
// case. The line record and buffers are new for each case.
void run_cases(uint32_t format, const std::vector<LineCase> &cases)
{
    BareHandle h(format);
    for (const LineCase &c : cases) {
        RenderedLine r;
        ASSERT_EQ(r.render(h.get(), c.input), ZN_OK) << c.label;
        check_line(r, c);
    }
}

// An opening brace or angle bracket among the last two characters is plain text, so "a{b" stays
// one run. With more text after it, the run before it is ended first and the missing closer found
// afterwards, so "a{bc" gives the runs "a" and "{bc" although no character is lost.
TEST_F(LineDriver, SubRipEscapesAndTags)
{
    // A colour #RRGGBB gets full alpha in the top byte, so #FF8000 becomes 0xFFFF8000. The closing
    // font tag ends the run but does not bring the old colour back, which is why "c" still expects
    // 0xFFFF8000.
    run_cases(TEXTSUBS_FORMAT_SRT,
              {
                  {"plain", "Hello", "Hello", {{"Hello", REGULAR, 0xFFFFFFFF}}},
                  {"escape N", "Hello\\Nworld", "Hello\nworld", {{"Hello\nworld"}}},
                  {"escape n", "Hello\\nworld", "Hello\nworld", {{"Hello\nworld"}}},
                  {"escape h", "a\\hb", "a b", {{"a b"}}},
                  {"other backslash", "a\\tb", "a\\tb", {{"a\\tb"}}},
                  {"backslash last", "ab\\", "ab\\", {{"ab\\"}}},
                  {"unclosed brace", "a{bc", "a{bc", {{"a"}, {"{bc"}}},
                  {"brace among last two", "a{b", "a{b", {{"a{b"}}},
                  {"angle among last two", "a<b", "a<b", {{"a<b"}}},
                  {"unclosed angle", "a<bc", "a<bc", {{"a"}, {"<bc"}}},
                  {"italic", "<i>Hi</i> there", "Hi there",
                   {{"Hi", REGULAR | STYLE_FLAG_ITALIC}, {" there", REGULAR}}},
                  {"font colour", "a<font color=\"#FF8000\">b</font>c", "abc",
                   {{"a", ANY, 0xFFFFFFFF}, {"b", ANY, 0xFFFF8000}, {"c", ANY, 0xFFFF8000}}},
                  {"unknown tag ends the run", "a<x>b", "ab", {{"a"}, {"b"}}},
                  {"carriage return dropped", "a\r\nb\r", "a\nb", {{"a\nb"}}},
                  {"multi-byte", "d\xC3\xA9j\xC3\xA0", "d\xC3\xA9j\xC3\xA0", {{"d\xC3\xA9j\xC3\xA0"}}},
                  {"empty", "", "", {}},
                  {"tags only", "<b></b>", "", {}},
              });
}

TEST_F(LineDriver, MicroDvdCodes)
{
    // MicroDVD colours are written blue first, so $123456 becomes 0xFF563412. A code without
    // digits gives opaque black and must not read on past its brace into the text "FF". Unlike
    // SubRip, an unclosed brace ends the run even near the end of the text, and backslash escapes
    // are not recognised.
    run_cases(TEXTSUBS_FORMAT_MICRODVD,
              {
                  {"style and bar", "{y:i}Hello|World", "Hello\nWorld", {{"Hello\nWorld", STYLE_FLAG_ITALIC}}},
                  {"all style letters", "{y:bxui}a", "a",
                   {{"a", STYLE_FLAG_BOLD | STYLE_FLAG_UNDERLINE | STYLE_FLAG_ITALIC}}},
                  {"colour", "{c:$0000FF}Red", "Red", {{"Red", REGULAR, 0xFFFF0000}}},
                  {"colour byte order", "{c:$123456}x", "x", {{"x", ANY, 0xFF563412}}},
                  {"frame numbers vanish", "{123}{456}Hi", "Hi", {{"Hi"}}},
                  {"upper-case codes do nothing", "{Y:i}{C:$0000FF}a", "a", {{"a", REGULAR, 0xFFFFFFFF}}},
                  {"no separator", "{ci}a", "a", {{"a", REGULAR}}},
                  {"code ends the run", "a|b{c:$00FF00}c", "a\nbc",
                   {{"a\nb", ANY, 0xFFFFFFFF}, {"c", ANY, 0xFF00FF00}}},
                  {"unclosed brace near the end", "a{b", "a{b", {{"a"}, {"{b"}}},
                  {"colour code without digits", "{c:}FF", "FF", {{"FF", ANY, 0xFF000000}}},
                  {"colour code with its mark only", "{c:$}AB", "AB", {{"AB", ANY, 0xFF000000}}},
                  {"backslash is text", "a\\Nb", "a\\Nb", {{"a\\Nb"}}},
              });
}

TEST_F(LineDriver, SamiMarkup)
{
    // Markup here does not end a run, so text on both sides of a break stays in one. An unclosed
    // '<' comes out as '#', and a complete &nbsp; vanishes without leaving a space, while one that
    // lacks its semicolon at the end of the text is copied as it is.
    run_cases(TEXTSUBS_FORMAT_SAMI,
              {
                  {"paragraph and break", "<P Class=ENCC>Hello<br>World", "Hello\nWorld", {{"Hello\nWorld"}}},
                  {"break spellings", "a<BR>b<br/>c", "a\nb\nc", {{"a\nb\nc"}}},
                  {"unclosed tag", "a<b", "a#b", {{"a#b"}}},
                  {"space entity", "x&nbsp;y", "xy", {{"xy"}}},
                  {"space entity any case", "x&NbSp;y", "xy", {{"xy"}}},
                  {"space entity at the very end", "x&nbsp", "x&nbsp", {{"x&nbsp"}}},
                  {"tags only", "<SYNC Start=1000><P>", "", {}},
                  {"carriage return dropped", "a\r\nb", "a\nb", {{"a\nb"}}},
              });
}

TEST_F(LineDriver, OtherFormatCopiesEveryCharacter)
{
    // A format without rules of its own goes through the plain copy, where the carriage return is
    // the one character dropped.
    run_cases(99, {{"markup kept", "{\\b1}<i>a|b\\N&nbsp;", "{\\b1}<i>a|b\\N&nbsp;", {{"{\\b1}<i>a|b\\N&nbsp;"}}},
                   {"carriage return dropped", "a\rb", "ab", {{"ab"}}}});
}

TEST_F(LineDriver, SubStationEventFieldsSkipped)
{
    // The text begins after nine commas when the line starts with "Dialogue: " and after eight
    // otherwise, so the "Comment: " line yields "8,x" and not "x". Commas beyond that belong to
    // the text. A line with too few commas gives no output and no run.
    run_cases(TEXTSUBS_FORMAT_ASS,
              {
                  {"prefixed", "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello", "Hello", {{"Hello"}}},
                  {"without prefix", "0,0,Default,,0,0,0,,Hello", "Hello", {{"Hello"}}},
                  {"commas in the text", "Dialogue: 0,1,2,3,4,5,6,7,8,Hi, there", "Hi, there", {{"Hi, there"}}},
                  {"other prefix counts eight", "Comment: 0,1,2,3,4,5,6,7,8,x", "8,x", {{"8,x"}}},
                  {"too few commas", "Dialogue: 0,0:00:01.00", "", {}},
                  {"empty", "", "", {}},
                  {"tags and escapes", "Dialogue: 0,1,2,3,4,5,6,7,,<i>a</i>\\Nb", "a\nb",
                   {{"a", REGULAR | STYLE_FLAG_ITALIC}, {"\nb", REGULAR}}},
              });
}

// Brace blocks go to the override-tag parser; whatever it makes of them, the
// block ends the run before it and leaves no trace in the output.
TEST_F(LineDriver, OverrideBlocksEndTheRunAndVanish)
{
    // A run is stored only if it holds text. A block at the start or end of the line has an empty
    // run on one side of it, so those cases expect one run and not two.
    run_cases(TEXTSUBS_FORMAT_SRT, {
                                       {"block ends the run", "a{Note}b", "ab", {{"a"}, {"b"}}},
                                       {"empty block", "a{}b", "ab", {{"a"}, {"b"}}},
                                       {"block first", "{\\b1}Hi", "Hi", {{"Hi"}}},
                                       {"block last", "Hi{\\b1}", "Hi", {{"Hi"}}},
                                       {"angle inside a block", "a{<i>}b", "ab", {{"a"}, {"b"}}},
                                   });
    run_cases(TEXTSUBS_FORMAT_ASS,
              {
                  {"bold then plain", "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\b1}Hi{\\b0} there",
                   "Hi there", {{"Hi"}, {" there"}}},
                  {"blocks only", "0,0,Default,,0,0,0,,{\\b1}{\\i1}", "", {}},
              });
}

TEST_F(LineDriver, OverrideTagsChangeTheRunsAfterThem)
{
    // Bold is added to the regular flag and taken away again by {\b0}, which leaves REGULAR and
    // not 0.
    run_cases(TEXTSUBS_FORMAT_SRT, {{"block first", "{\\b1}Hi", "Hi", {{"Hi", REGULAR | STYLE_FLAG_BOLD}}}});
    run_cases(TEXTSUBS_FORMAT_ASS,
              {
                  {"bold then plain", "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\b1}Hi{\\b0} there",
                   "Hi there", {{"Hi", REGULAR | STYLE_FLAG_BOLD}, {" there", REGULAR}}},
              });
}

TEST_F(LineDriver, KaraokeTimesAreAbsolute)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    // \k counts hundredths of a second, and each syllable begins where the last one ended,
    // starting from the line's own start: 1000 + 200 = 1200 for "Hel", then 1200 + 300 = 1500 for
    // "lo".
    ASSERT_EQ(r.render(h.get(), "0,0,Default,,0,0,0,,{\\k20}Hel{\\k30}lo", 64, 0, 1000, 5000), ZN_OK);
    ASSERT_EQ(r.run_texts(), (std::vector<std::string>{"Hel", "lo"}));
    EXPECT_EQ(r.run(0).karaoke_on, 1);
    EXPECT_EQ(r.run(0).karaoke_kind, KARAOKE_INSTANT);
    EXPECT_EQ(r.run(0).karaoke_start, 1000u);
    EXPECT_EQ(r.run(0).karaoke_end, 1200u);
    EXPECT_EQ(r.run(1).karaoke_start, 1200u);
    EXPECT_EQ(r.run(1).karaoke_end, 1500u);
}

TEST_F(LineDriver, TransformStaysWithTheRunThatGetsText)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "{\\t(\\fs40)}Hi", 64, 0, 1000, 3000), ZN_OK);
    ASSERT_EQ(r.count(), 1u);
    ASSERT_EQ(r.run(0).transform_count, 1u);
    // A transform without times of its own spans the whole line, and its times are stored as
    // absolute ones: the line's start, 1000, and its end, 3000.
    EXPECT_EQ(r.run(0).transforms[0]->t1, 1000u);
    EXPECT_EQ(r.run(0).transforms[0]->t2, 3000u);
    EXPECT_EQ(r.run(0).transforms[0]->font_size, 40u);
    // A transform after the last text goes out with no run and is freed; the
    // fixture finds no block left.
    ASSERT_EQ(r.render(h.get(), "Hi{\\t(\\fs40)}", 64, 0, 1000, 3000), ZN_OK);
    ASSERT_EQ(r.count(), 1u);
    EXPECT_EQ(r.run(0).transform_count, 0u);
    // h->segment is the run still being built inside the handle. It must let go of the transform
    // it held, or the next line's first run would begin with it.
    EXPECT_EQ(h->segment.transform_count, 0u);
}

TEST_F(LineDriver, VerticalTextBreaksAfterEveryCopiedCharacter)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    // An angle of -90 in the line style is what turns on vertical text; there is no separate
    // switch for it.
    h->base_style.angle = -90;
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "AB"), ZN_OK);
    EXPECT_EQ(r.output(), "A\nB\n");
    ASSERT_EQ(r.render(h.get(), "A\\NB\\h\xC3\xA9"), ZN_OK);
    EXPECT_EQ(r.output(), "A\n\nB\n \xC3\xA9\n") << "written breaks and spaces get none; a character gets one";
    ASSERT_EQ(r.count(), 1u);
    // The nine bytes are A, its break, the written break, B, its break, the space, the two bytes
    // of the accented letter and its break. Run ends are byte offsets, and the added breaks count
    // in them.
    EXPECT_EQ(r.run(0).text_end, 9u);
}

// Character sizes follow the handle's encoding; the encoding argument only
// goes into the line record.
TEST_F(LineDriver, EncodingArgumentOnlyLabelsTheLine)
{
    BareHandle utf8(TEXTSUBS_FORMAT_SRT);
    // Vertical text makes character boundaries visible, because a break follows each character.
    // One break after the two bytes shows that they were taken as one character, although the
    // argument says single-byte.
    utf8->base_style.angle = -90;
    RenderedLine r;
    ASSERT_EQ(r.render(utf8.get(), "\xC3\xA9", 64, TEXTSUBS_ENCODING_SINGLE_BYTE), ZN_OK);
    EXPECT_EQ(r->encoding, TEXTSUBS_ENCODING_SINGLE_BYTE);
    EXPECT_EQ(r.output(), "\xC3\xA9\n");
    ASSERT_EQ(r.render(utf8.get(), "a"), ZN_OK);
    EXPECT_EQ(r->encoding, 0u) << "0 means the handle's encoding";

    // Here the handle itself is single-byte, so the same two bytes are two characters and the
    // break falls between them.
    BareHandle single(TEXTSUBS_FORMAT_SRT, TEXTSUBS_ENCODING_SINGLE_BYTE);
    single->base_style.angle = -90;
    ASSERT_EQ(r.render(single.get(), "\xC3\xA9"), ZN_OK);
    EXPECT_EQ(r->encoding, TEXTSUBS_ENCODING_SINGLE_BYTE);
    EXPECT_EQ(r.output(), "\xC3\n\xA9\n");
}

TEST_F(LineDriver, FirstRunSeededFromTheLineStyle)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    // Each field gets a value of its own, so a run field seeded from the wrong style field cannot
    // pass by chance.
    textsubs_style &s = h->base_style;
    s.flags = STYLE_FLAG_BOLD;
    s.primary_colour = 0x11111111;
    s.secondary_colour = 0x22222222;
    s.outline_colour = 0x33333333;
    s.back_colour = 0x44444444;
    s.font_name = "Serif";
    s.font_size = 31;
    s.scale_x = 90;
    s.scale_y = 80;
    s.outline = 4;
    s.shadow = 5;
    s.spacing = 7;
    s.angle = 45;
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "Hi"), ZN_OK);
    ASSERT_EQ(r.count(), 1u);
    const textsubs_segment &run = r.run(0);
    EXPECT_EQ(run.state.flags, STYLE_FLAG_BOLD);
    EXPECT_EQ(run.state.primary_colour, 0x11111111u);
    EXPECT_EQ(run.state.secondary_colour, 0x22222222u);
    EXPECT_EQ(run.state.outline_colour, 0x33333333u);
    EXPECT_EQ(run.state.back_colour, 0x44444444u);
    EXPECT_STREQ(run.state.font_name, "Serif");
    EXPECT_EQ(run.state.font_size, 31u);
    EXPECT_EQ(run.state.scale_x, 90);
    EXPECT_EQ(run.state.scale_y, 80);
    // The style's outline width goes into the run under the name border.
    EXPECT_EQ(run.state.border, 4u);
    EXPECT_EQ(run.state.shadow, 5u);
    EXPECT_EQ(run.state.spacing, 0u) << "the style's spacing is not carried over";
    EXPECT_EQ(run.state.rotate_x, 0);
    EXPECT_EQ(run.state.rotate_y, 0);
    EXPECT_EQ(run.state.rotate_z, 0) << "the style's angle is not carried over";
    EXPECT_EQ(run.state.t1, 0u);
    EXPECT_EQ(run.state.t2, 0u);
    EXPECT_EQ(run.transform_count, 0u);
    EXPECT_EQ(run.karaoke_on, 0);
    EXPECT_EQ(run.karaoke_kind, KARAOKE_INSTANT);
    EXPECT_EQ(run.karaoke_start, 0u);
    EXPECT_EQ(run.karaoke_end, 0u);
    EXPECT_EQ(r->header, &Default_header);
    EXPECT_EQ(r->wrap_style, Default_header.wrap_style);
    EXPECT_EQ(r->style.font_size, 31u);
}

TEST_F(LineDriver, EachLineStartsFromAFreshRun)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    // The italic tag is left open on purpose: it would carry into the next line if the run state
    // were not seeded anew.
    ASSERT_EQ(r.render(h.get(), "<i>a", 64, 0, 500, 900), ZN_OK);
    EXPECT_EQ(h->karaoke_clock, 500u);
    ASSERT_EQ(r.render(h.get(), "b", 64, 0, 2000, 2500), ZN_OK);
    ASSERT_EQ(r.count(), 1u) << "the record's earlier count is reset";
    EXPECT_EQ(r.run(0).state.flags, REGULAR) << "no state carries into the next line";
    // The clock for karaoke times is set to the start of the line at each call. If it ran on from
    // the earlier line, syllables would be timed from 500.
    EXPECT_EQ(h->karaoke_clock, 2000u);
}

// The driver rewrites only its own fields of the record: placement from an
// earlier line stays. The text is cut in place at closing characters.
TEST_F(LineDriver, WhatACallLeavesInTheRecordAndTheText)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    // These fields are set before the call to stand for an earlier line's placement. Anyone who
    // reuses a record for a line without position, move or fade tags still finds the old values
    // there.
    r->has_pos = 1;
    r->pos_x = 12;
    r->has_move = 1;
    r->move_t2 = 900;
    r->has_fade = 1;
    r->fade_t4 = 700;
    ASSERT_EQ(r.render(h.get(), "a<i>b{x}c"), ZN_OK);
    EXPECT_EQ(r->has_pos, 1);
    EXPECT_EQ(r->pos_x, 12);
    EXPECT_EQ(r->has_move, 1);
    EXPECT_EQ(r->move_t2, 900u);
    EXPECT_EQ(r->has_fade, 1);
    EXPECT_EQ(r->fade_t4, 700u);
    // The closing '>' at index 3 and '}' at index 7 have become zero bytes, and the tenth byte is
    // the text's own terminator. The length must be given, since a string made from the bare
    // literal would end at "a<i". Because of these cuts the input must be writable and cannot be
    // rendered a second time.
    EXPECT_EQ(std::string(r.text().data(), r.text().size()), std::string("a<i\0b{x\0c\0", 10));
}

// A SubStation script with two styles; "Default" is the fallback.
void add_style(textsubs_context *h, const char *name, const char *font, uint32_t colour)
{
    // Takes the next free slot and moves the count on; there is no check that a slot is left, so
    // callers must stay within the table.
    textsubs_style &s = h->styles[h->style_count++];
    s = h->base_style;
    // strncpy fills the name up to one byte short of its end with zeros. The last byte comes from
    // the base style copied just above, so that copy has to be made first.
    std::strncpy(s.name, name, sizeof s.name - 1);
    // Only the pointer is stored, so the font name must live as long as the handle does; the tests
    // pass string literals.
    s.font_name = font;
    s.primary_colour = colour;
    s.margin_l = 11;
}

void give_standard_columns(textsubs_context *h)
{
    // The slot is the column and the value its position in an event line: Start at 1, End at 2 and
    // Text at 9, the same order as Dialogue_info_string. The bare handle has parsed no Format
    // line, so the test has to supply this for the style name to be found.
    const int32_t columns[TEXTSUBS_EVENT_COLUMN_COUNT] = {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(h->event_columns, columns, sizeof columns);
}

TEST_F(LineDriver, SubStationHeaderChoice)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    give_standard_columns(h.get());
    add_style(h.get(), "Default", "Sans", 0xFF0000FF);
    add_style(h.get(), "Main", "Serif", 0xFF00FF00);
    // An index into styles, used when a line names a style that does not exist. A newly opened
    // handle has -1 here, meaning no fallback.
    h->default_style_index = 0;
    const std::string line = "Dialogue: 0,0:00:01.00,0:00:02.00,Main,,0,0,0,,Hello";

    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), line), ZN_OK);
    EXPECT_EQ(r->header, &Default_header) << "no PlayResY";
    EXPECT_EQ(r->wrap_style, WRAP_SMART);
    EXPECT_STREQ(r->style.name, h->base_style.name) << "the line record shows the base style";
    ASSERT_EQ(r.count(), 1u);
    EXPECT_STREQ(r.run(0).state.font_name, "Serif") << "while its runs take the chosen style";
    EXPECT_EQ(r.run(0).state.primary_colour, 0xFF00FF00u);

    // A PlayResY other than 0 marks the handle's own header as usable. From then on the line
    // record takes that header, its wrap style (0 here, not the default's WRAP_SMART) and the
    // chosen style, where before it showed the base style. The runs take the chosen style in both
    // cases.
    h->header.play_res_y = 480; // a parsed header without a WrapStyle line
    ASSERT_EQ(r.render(h.get(), line), ZN_OK);
    EXPECT_EQ(r->header, &h->header);
    EXPECT_EQ(r->wrap_style, 0u);
    EXPECT_STREQ(r->style.name, "Main");
    EXPECT_STREQ(r.run(0).state.font_name, "Serif");

    h->header.wrap_style = WRAP_NONE;
    ASSERT_EQ(r.render(h.get(), "0,0,Nope,,0,0,0,,x"), ZN_OK);
    EXPECT_EQ(r->wrap_style, WRAP_NONE);
    EXPECT_STREQ(r->style.name, "Default") << "an unknown style falls back to Default";
}

TEST_F(LineDriver, SamiLinesTakeTheDefaultStyle)
{
    BareHandle h(TEXTSUBS_FORMAT_SAMI);
    // Both values differ from the built-in style, so a line seeded from the handle's base style,
    // as SubRip lines are, would fail the checks below.
    h->base_style.primary_colour = 0x12345678;
    h->base_style.font_size = 99;
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "<P>Hi"), ZN_OK);
    EXPECT_EQ(r->style.font_size, Default_style.font_size);
    EXPECT_EQ(r->header, &Default_header);
    ASSERT_EQ(r.count(), 1u);
    EXPECT_EQ(r.run(0).state.primary_colour, Default_style.primary_colour);
}

TEST_F(LineDriver, NullArgumentsAndEmptyBufferWriteNothing)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    std::unique_ptr<textsubs_line> line(new textsubs_line());
    std::memset(line.get(), 0, sizeof *line);
    // 7 and 3 are markers. An accepted line would overwrite both, so finding them at the end shows
    // that the arguments are checked before the record is touched.
    line->segment_count = 7;
    line->encoding = 3;
    char text[] = "abc";
    char out[4] = {'x', 'x', 'x', 'x'};
    // Each of the five calls has one bad argument and is otherwise valid, so no check can hide
    // behind another. The refusal is ZN_ERROR here and not the ZN_BAD_ARGUMENT of the handle
    // functions.
    EXPECT_EQ(zntextsubs_process_line(nullptr, text, out, 4, line.get(), 0, 0, 0), ZN_ERROR);
    EXPECT_EQ(zntextsubs_process_line(h.get(), nullptr, out, 4, line.get(), 0, 0, 0), ZN_ERROR);
    EXPECT_EQ(zntextsubs_process_line(h.get(), text, nullptr, 4, line.get(), 0, 0, 0), ZN_ERROR);
    EXPECT_EQ(zntextsubs_process_line(h.get(), text, out, 4, nullptr, 0, 0, 0), ZN_ERROR);
    EXPECT_EQ(zntextsubs_process_line(h.get(), text, out, 0, line.get(), 0, 0, 0), ZN_ERROR);
    EXPECT_EQ(std::string(out, 4), "xxxx");
    EXPECT_EQ(line->segment_count, 7u);
    EXPECT_EQ(line->encoding, 3u);
}

TEST_F(LineDriver, CharSize)
{
    BareHandle utf8(TEXTSUBS_FORMAT_SRT);
    BareHandle single(TEXTSUBS_FORMAT_SRT, TEXTSUBS_ENCODING_SINGLE_BYTE);
    // The bytes stand on both sides of each limit: 0x7F and 0x80, 0xDF and 0xE0, 0xEF and 0xF0.
    // The size comes from this one byte without judging whether it can begin a character, so 0x80
    // counts as 2 and 0xFF as 4.
    const struct {
        uint8_t byte;
        uint32_t size;
    } cases[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 2}, {0xC3, 2}, {0xDF, 2},
                 {0xE0, 3}, {0xE2, 3}, {0xEF, 3}, {0xF0, 4}, {0xFF, 4}};
    for (const auto &c : cases) {
        EXPECT_EQ(zntextsubs_get_char_size(utf8.get(), c.byte), c.size) << int(c.byte);
        EXPECT_EQ(zntextsubs_get_char_size(single.get(), c.byte), 1u) << int(c.byte);
    }
    // The status comes back through the same return value as the size, so a caller must not
    // advance by the result unless the handle is known to be non-null.
    EXPECT_EQ(zntextsubs_get_char_size(nullptr, 0x41), ZN_BAD_ARGUMENT);
}

} // namespace

// A stretch of single-byte text ends where a stop is or, in UTF-8, where a
// byte begins a character of several bytes: the table built when compiling
// must agree with char_size on every byte.
TEST(StopBytes, Utf8StretchEndsWhereCharSizeSaysSeveralBytes)
{
    const textsubs::stop_bytes stops = textsubs::stops_at("{\\<");
    textsubs_context utf8 = {};
    utf8.encoding = 1; // anything but TEXTSUBS_ENCODING_SINGLE_BYTE
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (uint32_t byte = 0; byte <= UINT8_MAX; byte++) {
        const bool several = textsubs::char_size(&utf8, uint8_t(byte)) != 1;
        EXPECT_EQ(stops.ends_utf8_stretch[byte], stops.has[byte] || several) << byte;
    }
    // The carriage return and the zero byte are not in the string given to stops_at; it adds them
    // itself, so every table stops at them.
    EXPECT_TRUE(stops.has[uint8_t('{')] && stops.has[uint8_t('\r')] && stops.has[0] && !stops.has[uint8_t('a')]);
}

namespace {

// Runs one copying step over the whole text the way the walk does, and
// returns the output.
std::string copy_all(textsubs::step_result (*step)(textsubs::line_render &), uint32_t encoding,
                     std::string text, uint32_t out_size)
{
    textsubs_context handle = {};
    handle.encoding = encoding;
    textsubs_line line = {};
    std::string out(out_size, '\x01');
    // text_end points at the terminating zero that std::string keeps after its last character. A
    // scan without a bound needs that zero to stop. The text was passed by value, so a step works
    // on a private copy.
    textsubs::line_render r = {&handle, &line, &out[0], out_size, &text[0], &text[0] + text.size(), 0, 0};
    // Both limits are tested before each step, as a step expects a character to read and at least
    // one free byte to write. A result other than next ends the walk early.
    while (r.cursor < r.text_end && textsubs::output_length(r) < out_size) {
        if (step(r) != textsubs::step_result::next)
            break;
    }
    return out.substr(0, textsubs::output_length(r));
}

// Gives copy_text the one-argument form that copy_all calls, with a brace as the stop. The table
// is static and constexpr, so it is built once at compile time and not on each call.
textsubs::step_result copy_plain(textsubs::line_render &r)
{
    static constexpr textsubs::stop_bytes STOPS = textsubs::stops_at("{");
    return textsubs::copy_text(r, STOPS);
}

} // namespace

// Stretches are scanned unbounded up to the text's terminator and bounded
// by the output before it: at every output size, with stops and characters
// of several bytes at each place of an unrolled round and zero bytes inside
// the text, the result is character by character copying's.
TEST(PlainTextStretch, SameOutputAsCopyingEachCharacter)
{
    // A carriage return, a zero byte and a UTF-8 lead byte at every place
    // of a round, then texts that mix them.
    std::vector<std::string> texts = {"a", "abcdefghijklm", "ab{cdefg{hi", "\r{\xC3"};
    // The zero byte needs the count-and-character constructor, because a string made from a
    // literal would end before it and be empty.
    for (const std::string &marks : {std::string("\r"), std::string(1, '\0'), std::string("\xC3\xA9")}) {
        for (size_t place = 0; place < 10; place++)
            texts.push_back(std::string(place, 'a') + marks + "bcdef");
    }
    // The literal is split after \xA9 because a hex escape takes in all hex digits that follow,
    // and the e and f of "efg" would become part of it. The length 5 keeps the two zero bytes
    // inside the last piece.
    texts.push_back("abcd\xC3\xA9" "efg\xE2\x82\xAC" "h\xF0\x9F\x98\x80\r\r" + std::string("ij\0\0k", 5));
    for (const std::string &text : texts) {
        for (uint32_t encoding : {1u, uint32_t(TEXTSUBS_ENCODING_SINGLE_BYTE)}) {
            // Sizes run from one byte to two more than the text needs, so the output fills up at
            // every offset, also in the middle of a character of several bytes, and is at last
            // larger than the text.
            for (uint32_t size = 1; size <= text.size() + 2; size++) {
                SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text) << " encoding "
                                                << encoding << " size " << size);
                // copy_character serves as the reference: the fast copy may take many characters
                // in a step but must give the same bytes and stop at the same length.
                EXPECT_EQ(copy_all(copy_plain, encoding, text, size),
                          copy_all(textsubs::copy_character, encoding, text, size));
            }
        }
    }
}
