// Whole scripts opened from a file, their header checked field by field: an
// ASS script shaped like those an editor writes, and a legacy SSA v4 one.
#include "support/script_header.h"

#include <cstring>
#include <string>
#include <vector>

using testsupport::LibraryTest;
using testsupport::OpenedFile;

namespace {

// Opens two complete scripts and compares everything the parser stored: header fields, column
// maps, styles, the event index and the embedded fonts. Each test builds the script text first,
// then derives expected file offsets and line numbers by searching that same text, so they follow
// when the script is edited. Expected headers start from zero, and a test sets what its script
// states. The helpers copy the handle's arrays into vectors, so one comparison covers length,
// order and content.
class WholeScripts : public LibraryTest {};

using Bytes = std::vector<uint8_t>;

// Repeatable bytes that step by 7 modulo 256: a seed of 3 gives 3, 10, 17 and so on. As 7 is odd,
// no value repeats within 256 bytes, so swapped or lost bytes show.
Bytes pattern_bytes(size_t n, uint32_t seed)
{
    Bytes out(n);
    for (size_t i = 0; i < n; i++)
        out[i] = uint8_t(i * 7 + seed);
    return out;
}

// The scanner's number of the line that begins at the given text.
int32_t line_number_of(const std::string &script, const std::string &line)
{
    // Takes the first occurrence, so the text searched for must not appear earlier in the script.
    const size_t at = script.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    int32_t number = 1;
    // Lines count from 1 and only LFs are counted, so scripts with CRLF and with LF are numbered
    // alike.
    for (size_t i = 0; i < at; i++)
        number += script[i] == '\n';
    return number;
}

// Clears the whole structure, so a field a test does not set is expected to be zero or an empty
// string.
textsubs_header zero_header()
{
    textsubs_header h;
    std::memset(&h, 0, sizeof h);
    return h;
}

// Strings are compared by content. The embedded fonts are left out here and checked by the tests
// themselves.
void expect_header(const textsubs_header &a, const textsubs_header &e)
{
    EXPECT_EQ(a.script_version, e.script_version);
    EXPECT_STREQ(a.title, e.title);
    EXPECT_STREQ(a.original_script, e.original_script);
    EXPECT_STREQ(a.original_translation, e.original_translation);
    EXPECT_STREQ(a.original_editing, e.original_editing);
    EXPECT_STREQ(a.original_timing, e.original_timing);
    EXPECT_EQ(a.synch_point, e.synch_point);
    EXPECT_STREQ(a.script_updated_by, e.script_updated_by);
    EXPECT_STREQ(a.update_details, e.update_details);
    EXPECT_STREQ(a.script_type, e.script_type);
    EXPECT_EQ(a.collisions, e.collisions);
    EXPECT_EQ(a.play_res_x, e.play_res_x);
    EXPECT_EQ(a.play_res_y, e.play_res_y);
    EXPECT_EQ(a.play_depth, e.play_depth);
    EXPECT_EQ(a.timer, e.timer);
    EXPECT_EQ(a.wrap_style, e.wrap_style);
}

// Filled by position in the tables below, so a field added or moved here shifts the values in each
// of them.
struct ExpectedStyle {
    const char *name, *font_name;
    uint32_t font_size, primary, secondary, outline_colour, back;
    uint8_t flags, scale_x, scale_y;
    uint32_t spacing;
    int32_t angle;
    uint32_t border_style, outline, shadow, halign, valign;
    int32_t margin_l, margin_r, margin_v;
    uint32_t alpha_level, encoding;
};

void expect_style(const textsubs_context *h, uint32_t n, const ExpectedStyle &e)
{
    SCOPED_TRACE(e.name);
    const textsubs_style &s = h->styles[n];
    EXPECT_STREQ(s.name, e.name);
    // An address check: the style must point at the font name slot of the same index in the
    // handle, not at some other copy of the text.
    EXPECT_EQ(s.font_name, h->style_font_names[n]);
    EXPECT_STREQ(s.font_name, e.font_name);
    EXPECT_EQ(s.font_size, e.font_size);
    EXPECT_EQ(s.primary_colour, e.primary);
    EXPECT_EQ(s.secondary_colour, e.secondary);
    EXPECT_EQ(s.outline_colour, e.outline_colour);
    EXPECT_EQ(s.back_colour, e.back);
    EXPECT_EQ(s.flags, e.flags);
    EXPECT_EQ(s.scale_x, e.scale_x);
    EXPECT_EQ(s.scale_y, e.scale_y);
    EXPECT_EQ(s.spacing, e.spacing);
    EXPECT_EQ(s.angle, e.angle);
    EXPECT_EQ(s.border_style, e.border_style);
    EXPECT_EQ(s.outline, e.outline);
    EXPECT_EQ(s.shadow, e.shadow);
    EXPECT_EQ(s.halign, e.halign);
    EXPECT_EQ(s.valign, e.valign);
    EXPECT_EQ(s.margin_l, e.margin_l);
    EXPECT_EQ(s.margin_r, e.margin_r);
    EXPECT_EQ(s.margin_v, e.margin_v);
    EXPECT_EQ(s.margin_t, 0) << "no script here has a MarginT column";
    EXPECT_EQ(s.margin_b, 0);
    EXPECT_EQ(s.alpha_level, e.alpha_level);
    EXPECT_EQ(s.encoding, e.encoding);
    EXPECT_EQ(s.relative_to, 0u) << "no script here has a RelativeTo column";
}

struct Entry {
    uint32_t start, end, offset;
    bool operator==(const Entry &o) const { return start == o.start && end == o.end && offset == o.offset; }
};

// Lets the test framework print entries readably when two lists differ.
std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{" << e.start << ", " << e.end << ", @" << e.offset << "}";
}

// Keeps the order of the index, so comparing the result also checks how the entries are sorted.
std::vector<Entry> entries_of(const textsubs_context *h)
{
    std::vector<Entry> out;
    for (uint32_t i = 0; i < h->index_count; i++)
        out.push_back({h->index[i].start_ms, h->index[i].end_ms, h->index[i].file_offset});
    return out;
}

// Counts bytes from the start of the file, a byte order mark included. A line that is not found
// becomes 0xFFFFFFFF, which matches no real entry.
uint32_t offset_of(const std::string &text, const std::string &line) { return uint32_t(text.find(line)); }

// Each slot stands for one known column and holds its zero-based place in the Format line, or -1
// if the line lacks it.
std::vector<int32_t> event_columns_of(const textsubs_context *h)
{
    return std::vector<int32_t>(h->event_columns, h->event_columns + TEXTSUBS_EVENT_COLUMN_COUNT);
}

std::vector<int32_t> style_columns_of(const textsubs_context *h)
{
    return std::vector<int32_t>(h->style_columns, h->style_columns + TEXTSUBS_STYLE_COLUMN_COUNT);
}

Bytes font_data(const textsubs_font &font)
{
    // A font without data gives an empty vector, so no pointer arithmetic is done on null.
    return font.data ? Bytes(font.data, font.data + font.size) : Bytes();
}

TEST_F(WholeScripts, AnAssScriptAsAnEditorWritesIt)
{
    const Bytes font = pattern_bytes(150, 3); // 200 characters: lines of 80, 80 and 40
    // The event lines are kept apart so that their offsets can be looked up later. They start at
    // 5.2, 1.0, 8.1 and 5.2 seconds in file order, which makes the index reorder them and break a
    // tie.
    const std::string l1 = "Dialogue: 0,0:00:05.20,0:00:07.90,Default,Mara,0,0,0,,The boats come in at dawn.";
    const std::string l2 = "Dialogue: 1,0:00:01.00,0:00:09.50,Sign,,0,0,0,,{\\pos(960,120)}HARBOUR MASTER";
    const std::string l3 = "Dialogue: 0,0:00:08.10,0:00:10.00,Default - Top,Jonas,0,0,0,,{\\i1}And leave at dusk.{\\i0}";
    const std::string l4 = "Dialogue: 0,0:00:05.20,0:00:06.00,Default,Mara,0,0,0,,Same start, later in the file.";
    // The byte order mark, comment lines, unknown keys and an unknown section are there to be
    // passed over without disturbing the fields around them.
    const std::string script =
        "\xEF\xBB\xBF[Script Info]\r\n"
        "; Script generated by an editor\r\n"
        "Title: Harbour Lights - Episode 3\r\n"
        "Original Script: M. Okafor\r\n"
        "Original Translation: J. Lindqvist\r\n"
        "Original Editing: R. Tanaka\r\n"
        "Original Timing: S. Haddad\r\n"
        "SynchPoint: 1500\r\n"
        "Script Updated By: version 2.8.01\r\n"
        "Update Details: Retimed to the broadcast cut\r\n"
        "ScriptType: v4.00+\r\n"
        "Collisions: Normal\r\n"
        "PlayResX: 1920\r\n"
        "PlayResY: 1080\r\n"
        "PlayDepth: 0\r\n"
        "Timer: 100.0000\r\n"
        "WrapStyle: 0\r\n"
        "ScaledBorderAndShadow: yes\r\n"
        "YCbCr Matrix: TV.709\r\n"
        "\r\n"
        "[Aegisub Project Garbage]\r\n"
        "Last Style Storage: Default\r\n"
        "Video File: ep03.mkv\r\n"
        "Active Line: 4\r\n"
        "\r\n"
        "[V4+ Styles]\r\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
        "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
        "MarginR, MarginV, Encoding\r\n"
        "Style: Default,Open Sans Semibold,72,&H00FFFFFF,&H000000FF,&H00101010,&H96000000,-1,0,0,0,100,100,0,0,1,3.5,"
        "1.5,2,120,120,60,1\r\n"
        "Style: Sign,Georgia,54,&H0000D7FF,&H000000FF,&H00000000,&H00000000,0,-1,0,0,90,110,1.5,-5,3,2,0,8,30,30,40,0\r\n"
        "Style: Default - Top,Open Sans Semibold,72,&H00FFFFFF,&H000000FF,&H00101010,&H96000000,-1,0,0,0,100,100,0,0,1,"
        "3.5,1.5,8,120,120,60,1\r\n"
        "\r\n"
        "[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,== Opening ==\r\n" +
        l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" + l4 +
        "\r\n"
        "\r\n"
        "[Fonts]\r\n"
        "fontname: harbour_0.ttf\r\n" +
        testsupport::font_data_lines(font) +
        "\r\n"
        "[Graphics]\r\n"
        "filename: logo.png\r\n" +
        testsupport::font_data_lines(pattern_bytes(30, 9));

    OpenedFile f(TEXTSUBS_FORMAT_ASS, script);
    ASSERT_EQ(f.status(), ZN_OK);

    textsubs_header e = zero_header();
    // The "v4.00+" script gives 1; the legacy script further down leaves this at 0.
    e.script_version = 1;
    std::strcpy(e.title, "Harbour Lights - Episode 3");
    std::strcpy(e.original_script, "M. Okafor");
    std::strcpy(e.original_translation, "J. Lindqvist");
    std::strcpy(e.original_editing, "R. Tanaka");
    std::strcpy(e.original_timing, "S. Haddad");
    e.synch_point = 1500;
    std::strcpy(e.script_updated_by, "version 2.8.01");
    std::strcpy(e.update_details, "Retimed to the broadcast cut");
    std::strcpy(e.script_type, "v4.00+");
    e.collisions = COLLISIONS_NORMAL;
    e.play_res_x = 1920;
    e.play_res_y = 1080;
    e.play_depth = 0;
    // 100 is the neutral speed: the event times below are exactly those written in the script.
    e.timer = 100;
    e.wrap_style = WRAP_SMART;
    expect_header(f->header, e);

    // The places run straight through up to MarginR at 20. MarginV is column 21 but sits two slots
    // further on, behind the two slots for columns this script does not have, and Encoding is 22
    // after one more gap.
    EXPECT_EQ(style_columns_of(f.handle()), (std::vector<int32_t>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                                  14, 15, 16, 17, 18, 19, 20, -1, -1, 21, -1, 22, -1}));
    ASSERT_EQ(f->style_count, 3u);
    // Alpha is inverted: &H96000000 becomes 0x69, as 0xFF - 0x96 = 0x69. Fractions are cut, not
    // rounded, so an outline of 3.5 gives 3 and a shadow of 1.5 gives 1. Without an AlphaLevel
    // column the level is 255.
    expect_style(f.handle(), 0,
                 {"Default", "Open Sans Semibold", 72, 0xFFFFFFFF, 0xFFFF0000, 0xFF101010, 0x69000000, STYLE_FLAG_BOLD,
                  100, 100, 0, 0, BORDER_OUTLINE, 3, 1, ALIGN_CENTER, VALIGN_BOTTOM, 120, 120, 60, 255, 1});
    // Swapping the byte order turns &H0000D7FF into 0xFFFFD700. Alignment follows the numeric
    // keypad here, so 8 is top centre, and the negative angle keeps its sign.
    expect_style(f.handle(), 1,
                 {"Sign", "Georgia", 54, 0xFFFFD700, 0xFFFF0000, 0xFF000000, 0xFF000000, STYLE_FLAG_ITALIC, 90, 110, 1,
                  -5, BORDER_OPAQUE_BOX, 2, 0, ALIGN_CENTER, VALIGN_TOP, 30, 30, 40, 255, 0});
    // Shares all but its name and alignment with the first style.
    expect_style(f.handle(), 2,
                 {"Default - Top", "Open Sans Semibold", 72, 0xFFFFFFFF, 0xFFFF0000, 0xFF101010, 0x69000000,
                  STYLE_FLAG_BOLD, 100, 100, 0, 0, BORDER_OUTLINE, 3, 1, ALIGN_CENTER, VALIGN_TOP, 120, 120, 60, 255, 1});
    EXPECT_EQ(f->default_style_index, 0);

    // The first slot is -1 because this Format line opens with Layer, which fills no slot, so the
    // known columns start at place 1.
    EXPECT_EQ(event_columns_of(f.handle()), (std::vector<int32_t>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Sorted by start time. The two entries at 5200 stay in file order although the later one ends
    // first, so the end time must not break the tie. The Comment line at time zero gets no entry.
    EXPECT_EQ(entries_of(f.handle()), (std::vector<Entry>{{1000, 9500, offset_of(script, l2)},
                                                          {5200, 7900, offset_of(script, l1)},
                                                          {5200, 6000, offset_of(script, l4)},
                                                          {8100, 10000, offset_of(script, l3)}}));

    // The blank line before [Graphics] is a fourth data line; the graphics
    // section's lines belong to no font.
    ASSERT_EQ(f->font_count, 1u);
    // A font's first line is its "fontname:" line, not the first line of data.
    EXPECT_EQ(f->font_lines[0].first_line, line_number_of(script, "fontname: harbour_0.ttf"));
    EXPECT_EQ(f->font_lines[0].line_count, 4);
    ASSERT_EQ(f->header.font_count, 1u);
    // The blank line is counted above but must add no bytes to the decoded font.
    EXPECT_EQ(font_data(f->header.fonts[0]), font);
}

TEST_F(WholeScripts, ALegacySsaV4Script)
{
    // 60 bytes encode to 80 characters, and the single byte left over needs two more, which tests
    // the short final group.
    const Bytes first_font = pattern_bytes(61, 40); // lines of 80 and 2 characters
    const Bytes second_font = {'e', 'n', 'd'};
    const std::string l1 = "Dialogue: Marked=0,0:00:02.00,0:00:03.50,Default,,0000,0000,0000,,Wind in the branches.";
    const std::string l2 = "Dialogue: Marked=0,0:00:01.00,0:00:01.50,Title,,0000,0000,0000,,THE QUIET ORCHARD";
    const std::string l3 = "Dialogue: Marked=0,0:00:04.00,0:00:06.00,Side,Ines,0000,0000,0000,,Someone is coming.";
    // Colours appear as decimal numbers and as hex of varied length and case. No blank line parts
    // the events, the fonts section and the two fonts, so each has to end where the next one's
    // heading begins.
    const std::string script =
        "[Script Info]\n"
        "; This is a Sub Station Alpha v4 script.\n"
        "Title: The Quiet Orchard\n"
        "Original Script: P. Adeyemi\n"
        "ScriptType: v4.00\n"
        "Collisions: Reverse\n"
        "PlayResX: 640\n"
        "PlayResY: 480\n"
        "PlayDepth: 0\n"
        "Timer: 50.0000\n"
        "\n"
        "[V4 Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, Italic, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\n"
        "Style: Default,Tahoma,24,16777215,65535,8421504,&H80000000,-1,0,1,2,3,2,30,30,10,0,0\n"
        "Style: Title,Times New Roman,32,&Hffff,&H00ff00,&H00FF0000,&H80000000,0,-1,3,1,0,6,10,10,20,128,0\n"
        "Style: Side,Arial,18,255,255,0,0,0,0,2,1,1,9,5,5,5,300,0\n"
        "\n"
        "[Events]\n"
        "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n" +
        l1 + "\n" + l2 + "\n" + l3 +
        "\n"
        "[Fonts]\n"
        "fontname: orchard_0.ttf\n" +
        testsupport::font_data_lines(first_font, "\n") + "fontname: orchard_1.ttf\n" +
        testsupport::font_data_lines(second_font, "\n");

    OpenedFile f(TEXTSUBS_FORMAT_SSA, script);
    ASSERT_EQ(f.status(), ZN_OK);

    // Version, synch point and wrap style stay zero, since this script is v4 and states neither of
    // the other two.
    textsubs_header e = zero_header();
    std::strcpy(e.title, "The Quiet Orchard");
    std::strcpy(e.original_script, "P. Adeyemi");
    std::strcpy(e.script_type, "v4.00");
    e.collisions = COLLISIONS_REVERSE;
    e.play_res_x = 640;
    e.play_res_y = 480;
    e.timer = 50;
    expect_header(f->header, e);

    // TertiaryColour takes the slot that OutlineColour fills in the other script. The run of six
    // -1 values covers the columns this older format lacks, from Underline to Angle.
    EXPECT_EQ(style_columns_of(f.handle()), (std::vector<int32_t>{0,  1,  2,  3,  4,  5,  6,  7,  8,  -1, -1, -1, -1, -1,
                                                                  -1, 9,  10, 11, 12, 13, 14, -1, -1, 15, 16, 17, -1}));
    ASSERT_EQ(f->style_count, 3u);
    // Decimal colours use the same byte order: 65535 is 0x00FFFF, which turns into 0xFFFFFF00. The
    // missing scale columns default to 100, and an AlphaLevel of 0 is stored inverted as 255.
    expect_style(f.handle(), 0,
                 {"Default", "Tahoma", 24, 0xFFFFFFFF, 0xFFFFFF00, 0xFF808080, 0x7F000000, STYLE_FLAG_BOLD, 100, 100, 0,
                  0, BORDER_OUTLINE, 2, 3, ALIGN_CENTER, VALIGN_BOTTOM, 30, 30, 10, 255, 0});
    // The short form &Hffff reads as if padded with zeros. In this format 6 is top centre, being 2
    // for the centre plus 4 for the top, while the newer script writes 8 for the same place.
    // AlphaLevel 128 gives 255 - 128 = 127.
    expect_style(f.handle(), 1,
                 {"Title", "Times New Roman", 32, 0xFFFFFF00, 0xFF00FF00, 0xFF0000FF, 0x7F000000, STYLE_FLAG_ITALIC, 100,
                  100, 0, 0, BORDER_OPAQUE_BOX, 1, 0, ALIGN_CENTER, VALIGN_TOP, 10, 10, 20, 127, 0});
    // Border style 2 is stored as 0. Alignment 9 is 8 for the middle plus 1 for the left.
    // AlphaLevel 300 is out of range and ends at 0; cut to one byte it would be 44 and give 211.
    expect_style(f.handle(), 2,
                 {"Side", "Arial", 18, 0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFF000000, STYLE_FLAG_REGULAR, 100, 100, 0, 0,
                  0, 1, 1, ALIGN_LEFT, VALIGN_MIDDLE, 5, 5, 5, 0, 0});
    EXPECT_EQ(f->default_style_index, 0);

    // Timer 50 runs the script's clock at half speed: every time doubles.
    EXPECT_EQ(event_columns_of(f.handle()), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The entry at 1.00 to 1.50 seconds becomes 2000 to 3000 and moves ahead of the one written
    // before it.
    EXPECT_EQ(entries_of(f.handle()), (std::vector<Entry>{{2000, 3000, offset_of(script, l2)},
                                                          {4000, 7000, offset_of(script, l1)},
                                                          {8000, 12000, offset_of(script, l3)}}));

    ASSERT_EQ(f->font_count, 2u);
    EXPECT_EQ(f->font_lines[0].first_line, line_number_of(script, "fontname: orchard_0.ttf"));
    // Two data lines and no blank one: the next "fontname:" line closes this font without being
    // counted.
    EXPECT_EQ(f->font_lines[0].line_count, 2);
    EXPECT_EQ(f->font_lines[1].first_line, line_number_of(script, "fontname: orchard_1.ttf"));
    EXPECT_EQ(f->font_lines[1].line_count, 1);
    ASSERT_EQ(f->header.font_count, 2u);
    EXPECT_EQ(font_data(f->header.fonts[0]), first_font);
    // The last font is closed by the end of the file, with no further line to mark it.
    EXPECT_EQ(font_data(f->header.fonts[1]), second_font);
}

} // namespace
