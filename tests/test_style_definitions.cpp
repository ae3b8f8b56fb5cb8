// SPDX-License-Identifier: MIT
// Styles: column location in "Format:" lines, the field conversions of
// "Style:" lines, colours, both alignment layouts, the Default style and the
// style table's limit.
#include "support/script_header.h"

#include <string>

#include "ssa/format_columns.h"
#include "ssa/style_line.h"
#include "ssa/style_values.h"

using testsupport::LibraryTest;
using testsupport::ParsedHeader;

namespace {

// Feeds small generated scripts to the header parser and checks the style table that results. The
// helpers put together a script type, format lines and style lines. ParsedHeader parses that text
// and exposes the handle, whose column slots, styles and default index the tests read. Parsing has
// two stages: a format line sets the position of each column it names, then a style line's values
// are converted into fields by those positions, so a format line must come first in the same
// parse. The script type also matters, as it selects the outline colour's column name and the
// alignment numbering. A few tests call the column search, the colour conversion and the rule
// table directly.
class FormatColumns : public LibraryTest {};
class StyleLines : public LibraryTest {};

// The 23 names take positions 0 to 22 in this order, and the numbers expected further down follow
// from it: Alignment is 18, MarginV 21 and Encoding 22. MarginT, MarginB, AlphaLevel and
// RelativeTo are not named, so a style read through this line shows their presets. Reordering or
// adding names changes the expected slots and the values of the full style line.
const char ASS_FORMAT[] = "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                          "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                          "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding";

// The section title stays "[V4+ Styles]" whatever the script type, so any difference between a
// legacy and a v4+ result comes from the ScriptType line alone.
std::string styles_script(const std::string &script_type, const std::string &lines)
{
    std::string info = "[Script Info]\n";
    // An empty type leaves the line out altogether, which is how the untyped script is made.
    if (!script_type.empty())
        info += "ScriptType: " + script_type + "\n";
    return info + "[V4+ Styles]\n" + lines;
}

// The script of a v4+ header with the full format line and the given styles.
std::string ass_styles(const std::string &style_lines)
{
    return styles_script("v4.00+", std::string(ASS_FORMAT) + "\n" + style_lines);
}

struct ColumnCase {
    const char *line;
    const char *name;
    int32_t expected; // -1: not found, the slot keeps its value
};

// The position is the number of commas before the accepted match. What stands in front of the name
// is not checked, but what follows it is.
TEST_F(FormatColumns, ANameCountsWhereACommaOrTheLineEndFollowsIt)
{
    // In "Names,Name,x" the first match is followed by "s" and is passed over, so the search goes
    // on and finds column 1. "MyName,x" and "NameName," both give 0, since text before the name
    // does not matter. A line feed or carriage return counts as an end, yet commas after a line
    // feed are still counted, which gives 2 for "a,b\n,Name\n,c". A blank after the name is no
    // end, and case must match.
    const ColumnCase cases[] = {
        {"Format: Name, Fontname, Fontsize", "Name", 0},
        {"Format: Name, Fontname, Fontsize", "Fontsize", 2},
        {"Format: OutlineColour, Outline", "Outline", 1},
        {"Format: OutlineColour, Outline ", "Outline", -1},
        {"Format: OutlineColour", "Outline", -1},
        {"Format: Names,Name,x", "Name", 1},
        {"Format: MyName,x", "Name", 0},
        {"Format: a,b\n,Name\n,c", "Name", 2},
        {"Format: Name\r", "Name", 0},
        {"Format:Start,End", "End", 1},
        {"Format: NameName,", "Name", 0},
        {"Format: name", "Name", -1},
        {"", "Name", -1},
    };
    for (const ColumnCase &c : cases) {
        // The start value is neither a column number nor -1, so a failed search that wrote to the
        // slot, even a "not found" value, would show up.
        int32_t column = -7;
        const bool found = textsubs::find_format_column(c.line, c.name, &column);
        EXPECT_EQ(found, c.expected >= 0) << c.line << " / " << c.name;
        EXPECT_EQ(column, c.expected >= 0 ? c.expected : -7) << c.line << " / " << c.name;
    }
}

TEST_F(FormatColumns, StyleColumnsOfTheFormatLineAndTheAcceptanceFlag)
{
    ParsedHeader p(ass_styles(""));
    // Indexed by the handle's column numbers, not by the order of the format line, and the two
    // part after slot 20. Slot 23 takes position 21, MarginV, and slot 25 takes position 22,
    // Encoding. The four slots at -1 are the columns the format line does not name.
    const int32_t expected[TEXTSUBS_STYLE_COLUMN_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                           14, 15, 16, 17, 18, 19, 20, -1, -1, 21, -1, 22, -1};
    for (uint32_t i = 0; i < TEXTSUBS_STYLE_COLUMN_COUNT; i++)
        EXPECT_EQ(p->style_columns[i], expected[i]) << Style_info_string[i];

    // Without a Fontname column no style is read; style lines before the
    // format line are not read either.
    ParsedHeader no_font(styles_script("v4.00+", "Format: Name, Fontsize\nStyle: A,20\n"));
    EXPECT_EQ(no_font->style_count, 0u);
    ParsedHeader early(styles_script("v4.00+", "Style: A,Arial\nFormat: Name, Fontname\nStyle: B,Arial\n"));
    ASSERT_EQ(early->style_count, 1u);
    EXPECT_STREQ(early->styles[0].name, "B");
}

TEST_F(FormatColumns, LegacyScriptsNameTheOutlineColourTertiaryColour)
{
    // Both names are present and carry different colours, so the result tells which column was
    // used: position 2 converts to 0xFFFF0000 and position 3 to 0xFF00FF00.
    const std::string format = "Format: Name, Fontname, TertiaryColour, OutlineColour\nStyle: A,F,&H000000FF,&H0000FF00\n";
    ParsedHeader legacy(styles_script("v4.00", format));
    EXPECT_EQ(legacy->style_columns[5], 2);
    EXPECT_EQ(legacy->styles[0].outline_colour, 0xFFFF0000u);

    ParsedHeader ass(styles_script("v4.00+", format));
    EXPECT_EQ(ass->style_columns[5], 3);
    EXPECT_EQ(ass->styles[0].outline_colour, 0xFF00FF00u);

    // A script without ScriptType is legacy: an ASS format line there leaves
    // the outline colour unread.
    ParsedHeader untyped(styles_script("", std::string(ASS_FORMAT) + "\nStyle: A,F,1,2,3,&H00FFFFFF\n"));
    EXPECT_EQ(untyped->style_columns[5], -1);
    // Zero is the preset. A colour that had been read as 0 would come out as 0xFF000000, because
    // the conversion inverts the alpha byte.
    EXPECT_EQ(untyped->styles[0].outline_colour, 0u);
}

TEST_F(StyleLines, AFullAssStyleLine)
{
    ParsedHeader p(ass_styles(
        "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1\n"));
    ASSERT_EQ(p->style_count, 1u);
    const textsubs_style &s = p->styles[0];
    EXPECT_STREQ(s.name, "Default");
    // Compares pointers, not text: the style refers to the handle's own font name slot of the same
    // index, so the name lives no longer than that storage.
    EXPECT_EQ(s.font_name, p->style_font_names[0]);
    EXPECT_STREQ(s.font_name, "Arial");
    EXPECT_EQ(s.font_size, 20u);
    EXPECT_EQ(s.primary_colour, 0xFFFFFFFFu);
    EXPECT_EQ(s.secondary_colour, 0xFFFF0000u);
    EXPECT_EQ(s.outline_colour, 0xFF000000u);
    // The script's alpha byte 0x80 becomes 0xFF - 0x80 = 0x7F, while the colours above with alpha
    // 00 become fully opaque.
    EXPECT_EQ(s.back_colour, 0x7F000000u);
    EXPECT_EQ(s.flags, STYLE_FLAG_BOLD);
    EXPECT_EQ(s.scale_x, 100);
    EXPECT_EQ(s.scale_y, 100);
    EXPECT_EQ(s.spacing, 0u);
    EXPECT_EQ(s.angle, 0);
    EXPECT_EQ(s.border_style, BORDER_OUTLINE);
    EXPECT_EQ(s.outline, 2u);
    EXPECT_EQ(s.shadow, 2u);
    EXPECT_EQ(s.halign, ALIGN_CENTER);
    EXPECT_EQ(s.valign, VALIGN_BOTTOM);
    EXPECT_EQ(s.margin_l, 10);
    EXPECT_EQ(s.margin_r, 10);
    EXPECT_EQ(s.margin_v, 10);
    // The format line has MarginV but neither MarginT nor MarginB, so the value 10 is not spread
    // to these two.
    EXPECT_EQ(s.margin_t, 0);
    EXPECT_EQ(s.margin_b, 0);
    EXPECT_EQ(s.alpha_level, 255u);
    EXPECT_EQ(s.encoding, 1u);
    EXPECT_EQ(s.relative_to, 0u);
    EXPECT_EQ(p->default_style_index, 0);
}

// One property at a time: a format line of Name, Fontname and the column,
// and a style line giving the value.
struct FieldCase {
    const char *script_type;
    const char *column;
    const char *value;
    // Reads one field widened to 32 bits, so a single table can hold fields of different types and
    // compare them all in the same way.
    uint32_t (*field)(const textsubs_style &);
    uint32_t expected;
};

// The member is a template argument, not a captured value, so each instantiation is a plain
// function that fits the pointer in FieldCase.
template <uint32_t textsubs_style::*Field> uint32_t u32(const textsubs_style &s) { return s.*Field; }
// Negative values wrap modulo 2^32. The table casts its expected values likewise, so -45 compares
// equal on both sides.
template <int32_t textsubs_style::*Field> uint32_t i32(const textsubs_style &s) { return uint32_t(s.*Field); }
template <uint8_t textsubs_style::*Field> uint32_t u8(const textsubs_style &s) { return s.*Field; }
// Packs both halves of an alignment into one number, which keeps them apart as long as the
// vertical value stays below 1000.
uint32_t alignment(const textsubs_style &s) { return s.halign * 1000 + s.valign; }

// Builds the expected side with the same packing as alignment(), so the two must change together.
constexpr uint32_t align(uint32_t h, uint32_t v) { return h * 1000 + v; }

// The alignment rows show two numberings. In v4.00+ they follow the numeric keypad, from 1 at
// bottom left to 9 at top right, and 0 and 12 fall back to left and middle. In v4.00 the low two
// bits give left, centre or right, while 4 means top and 8 means middle: 5 = 4 + 1 is top left and
// 10 = 8 + 2 is middle centre. There 0 gives bottom centre, and 12 = 8 + 4 gives top centre, so
// the 4 wins over the 8.
TEST_F(StyleLines, EachColumnConversion)
{
    // Colours reverse their three low bytes and invert alpha: &H00FF8040 gives alpha FF, then 40,
    // 80, FF. Decimal 65535 is 0x0000FFFF and gives 0xFFFFFF00, and text without a number reads as
    // 0, opaque black. ScaleY is held at 255 in its 8-bit field. AlphaLevel is inverted as 255
    // minus the value, so 128 gives 127, and 300 stops at 0 instead of wrapping. A BorderStyle
    // other than 1 or 3 leaves 0.
    const FieldCase cases[] = {
        {"v4.00+", "Fontsize", " 36", u32<&textsubs_style::font_size>, 36},
        {"v4.00+", "PrimaryColour", "&H00FF8040", u32<&textsubs_style::primary_colour>, 0xFF4080FF},
        {"v4.00+", "PrimaryColour", "&hff00ff00", u32<&textsubs_style::primary_colour>, 0x0000FF00},
        {"v4.00+", "SecondaryColour", "0x000000FF", u32<&textsubs_style::secondary_colour>, 0xFFFF0000},
        {"v4.00+", "BackColour", "65535", u32<&textsubs_style::back_colour>, 0xFFFFFF00},
        {"v4.00+", "BackColour", "blue", u32<&textsubs_style::back_colour>, 0xFF000000},
        {"v4.00+", "Bold", "-1", u8<&textsubs_style::flags>, STYLE_FLAG_BOLD},
        {"v4.00+", "Bold", "1", u8<&textsubs_style::flags>, STYLE_FLAG_BOLD},
        {"v4.00+", "Bold", "0", u8<&textsubs_style::flags>, STYLE_FLAG_REGULAR},
        {"v4.00+", "Bold", "", u8<&textsubs_style::flags>, STYLE_FLAG_BOLD},
        {"v4.00+", "Italic", "1", u8<&textsubs_style::flags>, STYLE_FLAG_ITALIC},
        {"v4.00+", "Underline", "1", u8<&textsubs_style::flags>, STYLE_FLAG_UNDERLINE},
        {"v4.00+", "StrikeOut", "1", u8<&textsubs_style::flags>, STYLE_FLAG_STRIKEOUT},
        {"v4.00+", "ScaleX", "120", u8<&textsubs_style::scale_x>, 120},
        {"v4.00+", "ScaleY", "300", u8<&textsubs_style::scale_y>, 255},
        {"v4.00+", "Spacing", "3", u32<&textsubs_style::spacing>, 3},
        {"v4.00+", "Angle", "-45", i32<&textsubs_style::angle>, uint32_t(-45)},
        {"v4.00+", "BorderStyle", "1", u32<&textsubs_style::border_style>, BORDER_OUTLINE},
        {"v4.00+", "BorderStyle", "3", u32<&textsubs_style::border_style>, BORDER_OPAQUE_BOX},
        {"v4.00+", "BorderStyle", "2", u32<&textsubs_style::border_style>, 0},
        {"v4.00+", "Outline", "4", u32<&textsubs_style::outline>, 4},
        {"v4.00+", "Shadow", "5", u32<&textsubs_style::shadow>, 5},
        {"v4.00+", "MarginL", "-7", i32<&textsubs_style::margin_l>, uint32_t(-7)},
        {"v4.00+", "MarginR", "8", i32<&textsubs_style::margin_r>, 8},
        {"v4.00+", "MarginV", "9", i32<&textsubs_style::margin_v>, 9},
        {"v4.00+", "MarginT", "11", i32<&textsubs_style::margin_t>, 11},
        {"v4.00+", "MarginB", "12", i32<&textsubs_style::margin_b>, 12},
        {"v4.00+", "AlphaLevel", "0", u32<&textsubs_style::alpha_level>, 255},
        {"v4.00+", "AlphaLevel", "128", u32<&textsubs_style::alpha_level>, 127},
        {"v4.00+", "AlphaLevel", "300", u32<&textsubs_style::alpha_level>, 0},
        {"v4.00+", "Encoding", "128", u32<&textsubs_style::encoding>, 128},
        {"v4.00+", "RelativeTo", "0", u32<&textsubs_style::relative_to>, RELATIVE_TO_ZERO},
        {"v4.00+", "RelativeTo", "1", u32<&textsubs_style::relative_to>, RELATIVE_TO_NONZERO},
        {"v4.00+", "Alignment", "1", alignment, align(ALIGN_LEFT, VALIGN_BOTTOM)},
        {"v4.00+", "Alignment", "2", alignment, align(ALIGN_CENTER, VALIGN_BOTTOM)},
        {"v4.00+", "Alignment", "3", alignment, align(ALIGN_RIGHT, VALIGN_BOTTOM)},
        {"v4.00+", "Alignment", "4", alignment, align(ALIGN_LEFT, VALIGN_MIDDLE)},
        {"v4.00+", "Alignment", "5", alignment, align(ALIGN_CENTER, VALIGN_MIDDLE)},
        {"v4.00+", "Alignment", "6", alignment, align(ALIGN_RIGHT, VALIGN_MIDDLE)},
        {"v4.00+", "Alignment", "7", alignment, align(ALIGN_LEFT, VALIGN_TOP)},
        {"v4.00+", "Alignment", "8", alignment, align(ALIGN_CENTER, VALIGN_TOP)},
        {"v4.00+", "Alignment", "9", alignment, align(ALIGN_RIGHT, VALIGN_TOP)},
        {"v4.00+", "Alignment", "0", alignment, align(ALIGN_LEFT, VALIGN_MIDDLE)},
        {"v4.00+", "Alignment", "12", alignment, align(ALIGN_LEFT, VALIGN_MIDDLE)},
        {"v4.00", "Alignment", "1", alignment, align(ALIGN_LEFT, VALIGN_BOTTOM)},
        {"v4.00", "Alignment", "2", alignment, align(ALIGN_CENTER, VALIGN_BOTTOM)},
        {"v4.00", "Alignment", "3", alignment, align(ALIGN_RIGHT, VALIGN_BOTTOM)},
        {"v4.00", "Alignment", "5", alignment, align(ALIGN_LEFT, VALIGN_TOP)},
        {"v4.00", "Alignment", "6", alignment, align(ALIGN_CENTER, VALIGN_TOP)},
        {"v4.00", "Alignment", "7", alignment, align(ALIGN_RIGHT, VALIGN_TOP)},
        {"v4.00", "Alignment", "9", alignment, align(ALIGN_LEFT, VALIGN_MIDDLE)},
        {"v4.00", "Alignment", "10", alignment, align(ALIGN_CENTER, VALIGN_MIDDLE)},
        {"v4.00", "Alignment", "11", alignment, align(ALIGN_RIGHT, VALIGN_MIDDLE)},
        {"v4.00", "Alignment", "0", alignment, align(ALIGN_CENTER, VALIGN_BOTTOM)},
        {"v4.00", "Alignment", "12", alignment, align(ALIGN_CENTER, VALIGN_TOP)},
    };
    for (const FieldCase &c : cases) {
        const std::string label = std::string(c.script_type) + " " + c.column + "=" + c.value;
        // The tested column sits at position 2 and its value is the third field of the style line.
        // A new header for each row keeps styles and columns of earlier rows out of the result.
        ParsedHeader p(styles_script(c.script_type, std::string("Format: Name, Fontname, ") + c.column +
                                                        "\nStyle: S,F," + c.value + "\n"));
        // Stops the test if no style was read, since styles[0] would then say nothing about the
        // conversion.
        ASSERT_EQ(p->style_count, 1u) << label;
        EXPECT_EQ(c.field(p->styles[0]), c.expected) << label;
    }
}

TEST_F(StyleLines, MissingColumnsKeepThePresetsAndFieldsAreCutAtCommas)
{
    // The first style ends after its font name, so its later columns have no value. In the second,
    // the number n stands at position n + 1, so Encoding at position 22 receives 21, and 22 to 26
    // have no column.
    ParsedHeader p(ass_styles("Style:   Short ,  Arial\nStyle: Long,F,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,"
                              "19,20,21,22,23,24,25,26\n"));
    ASSERT_EQ(p->style_count, 2u);
    const textsubs_style &s = p->styles[0];
    EXPECT_STREQ(s.name, "Short ") << "leading blanks skipped, trailing kept";
    EXPECT_STREQ(s.font_name, "Arial");
    // From here on the values are presets, and they are not all zero: both scales are 100, the
    // alignment is bottom centre and the alpha level is 255.
    EXPECT_EQ(s.font_size, 0u);
    EXPECT_EQ(s.primary_colour, 0u);
    EXPECT_EQ(s.flags, STYLE_FLAG_REGULAR);
    EXPECT_EQ(s.scale_x, 100);
    EXPECT_EQ(s.scale_y, 100);
    EXPECT_EQ(s.border_style, 0u);
    EXPECT_EQ(s.halign, ALIGN_CENTER);
    EXPECT_EQ(s.valign, VALIGN_BOTTOM);
    EXPECT_EQ(s.alpha_level, 255u);
    EXPECT_EQ(s.relative_to, 0u);
    EXPECT_EQ(p->styles[1].encoding, 21u) << "values past the last column are ignored";
    EXPECT_EQ(p->default_style_index, -1);
}

TEST_F(StyleLines, TheLastStyleNamedExactlyDefaultIsTheDefaultStyle)
{
    // Duplicate names are all stored, hence four styles, and the index moves from 0 to 2 at the
    // second exact match. "default" differs in case and "Default2" is longer, so neither counts.
    ParsedHeader p(ass_styles("Style: Default,A\nStyle: default,B\nStyle: Default,C\nStyle: Default2,D\n"));
    EXPECT_EQ(p->style_count, 4u);
    EXPECT_EQ(p->default_style_index, 2);
}

TEST_F(StyleLines, NamesAndFontNamesAreCutAt63Characters)
{
    ParsedHeader p(ass_styles("Style: " + std::string(200, 'n') + "," + std::string(200, 'f') + ",20\n"));
    ASSERT_EQ(p->style_count, 1u);
    EXPECT_EQ(std::string(p->styles[0].name), std::string(63, 'n'));
    EXPECT_EQ(std::string(p->styles[0].font_name), std::string(63, 'f'));
    // The rest of an overlong field is dropped up to its comma. If it were not, the surplus
    // characters would shift into the next column and the size would not read as 20.
    EXPECT_EQ(p->styles[0].font_size, 20u);
}

TEST_F(StyleLines, AtMost128StylesOverEveryParseOfAHandle)
{
    std::string lines;
    for (int i = 0; i < 100; i++)
        lines += "Style: S" + std::to_string(i) + ",Font" + std::to_string(i) + "\n";
    // This parse fills slots 0 to 99 and leaves room for 28 more.
    ParsedHeader p(ass_styles(lines));
    EXPECT_EQ(p->style_count, 100u);

    // A second parse appends; a style line without a format line in its
    // parse is not read, and past 128 nothing is, not even a "Default".
    EXPECT_EQ(p.parse(ass_styles(lines + "Style: Default,X\n")), ZN_OK);
    EXPECT_EQ(p.parse(styles_script("v4.00+", "Style: Stray,Y\n")), ZN_OK);
    ASSERT_EQ(p->style_count, 128u);
    // The second parse starts at slot 100, so its style S27 lands in slot 127, the last one, and
    // S28 onwards are dropped.
    EXPECT_STREQ(p->styles[127].name, "S27");
    EXPECT_STREQ(p->styles[127].font_name, "Font27");
    EXPECT_EQ(p->styles[127].font_name, p->style_font_names[127]);
    EXPECT_EQ(p->default_style_index, -1);
}

TEST_F(StyleLines, ColourConversion)
{
    // For 0x12345678, alpha becomes 0xFF - 0x12 = 0xED and the bytes 34, 56, 78 turn round to 78,
    // 56, 34, which gives 0xED785634.
    EXPECT_EQ(textsubs::colour_from_script_layout(0x00FF8040u), 0xFF4080FFu);
    EXPECT_EQ(textsubs::colour_from_script_layout(0xFF000000u), 0x00000000u);
    EXPECT_EQ(textsubs::colour_from_script_layout(0x12345678u), 0xED785634u);
    EXPECT_EQ(textsubs::script_colour("&H80000000"), 0x7F000000u);
    // The hexadecimal prefix is accepted in upper case too: 0xFF lands in the lowest script byte
    // and moves to bits 16 to 23.
    EXPECT_EQ(textsubs::script_colour("0XFF"), 0xFFFF0000u);
    EXPECT_EQ(textsubs::script_colour("&"), 0xFF000000u);
    EXPECT_EQ(textsubs::script_colour(""), 0xFF000000u);
}

// Every column has one row, so the lookup order is the only thing that
// decides between columns that share a number.
TEST_F(StyleLines, TheFieldRuleTableCoversEachColumnOnce)
{
    // With the row count equal to the column count, the counts below prove that the table is a
    // permutation of the columns: a repeated column would leave another one at 0.
    ASSERT_EQ(textsubs::STYLE_COLUMN_ROW_COUNT, uint32_t(TEXTSUBS_STYLE_COLUMN_COUNT));
    int seen[TEXTSUBS_STYLE_COLUMN_COUNT] = {};
    for (uint32_t r = 0; r < textsubs::STYLE_COLUMN_ROW_COUNT; r++)
        seen[textsubs::STYLE_COLUMNS[r].column]++;
    for (uint32_t i = 0; i < TEXTSUBS_STYLE_COLUMN_COUNT; i++)
        EXPECT_EQ(seen[i], 1) << Style_info_string[i];
    // MarginV is compared before MarginT and MarginB, unlike the name table.
    EXPECT_EQ(textsubs::STYLE_COLUMNS[21].column, textsubs::STYLE_MARGIN_V);
    // Ties the column constants to the name table, as both are indexed by the same numbers and
    // have to stay in step when a column is added.
    EXPECT_STREQ(Style_info_string[textsubs::STYLE_MARGIN_V], "MarginV");
    EXPECT_STREQ(Style_info_string[textsubs::STYLE_RELATIVE_TO], "RelativeTo");
}

TEST_F(StyleLines, ColumnsSharingANumberAreDecidedByTheComparisonOrder)
{
    // The second format line names Shadow in column 2 and keeps Outline there.
    ParsedHeader p(styles_script("v4.00+", "Format: Name, Fontname, Outline\nFormat: Name, Fontname, Shadow\n"
                                           "Style: S,F,6\n"));
    ASSERT_EQ(p->style_count, 1u);
    // Slots 16 and 17 both hold position 2, because a later format line overwrites the columns it
    // names and does not clear the others.
    EXPECT_EQ(p->style_columns[16], 2);
    EXPECT_EQ(p->style_columns[17], 2);
    // A value goes to the first rule row whose slot matches its position and to no further one, so
    // Outline takes the 6 and Shadow keeps its preset 0.
    EXPECT_EQ(p->styles[0].outline, 6u);
    EXPECT_EQ(p->styles[0].shadow, 0u);
}

} // namespace
