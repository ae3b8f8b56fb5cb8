// SPDX-License-Identifier: MIT
// Override tags, one table per family: each block, read on a fresh run and
// line record, changes exactly the fields its case names and nothing else.
#include "base/byte_words.h"
#include "base/decimal.h"
#include "base/hexadecimal.h"
#include "render/ssa_tag_match.h"
#include "render/ssa_tags.h"
#include "support/every_field.h"
#include "support/tag_block_support.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testsupport::TagBlockTest;
using testsupport::TagSnapshot;

namespace {

// Checks how override tags are looked up and what they do to a run and its line. The table tests
// call match_tag directly and compare it with the order of TAG_ROWS. The block tests give
// run_cases pairs of a block and a function that edits a snapshot into the expected result, so a
// case with an empty function says that nothing may change. The last test holds the short number
// readers against the platform's conversions, since tag arguments depend on them.
class SsaTags : public TagBlockTest {};

// A tag looked up as the tag reader sees it: terminated, with nothing but
// its terminator readable after it (read byte by byte), or with more of the
// text after it (read a word at a time); both must give the same row.
const textsubs::tag_row *lookup(const std::string &tag)
{
    std::vector<char> tight(tag.begin(), tag.end());
    tight.push_back('\0');
    const textsubs::tag_row *row = textsubs::match_tag(tight.data(), tight.data() + tight.size());
    std::vector<char> in_text = tight;
    in_text.insert(in_text.end(), {'\\', 'F', 'S', 'C', 'X', '&', 'H', '1', '\0'});
    EXPECT_EQ(textsubs::match_tag(in_text.data(), in_text.data() + in_text.size()), row)
        << tag;
    return row;
}

// No earlier row may begin with the name of a later one: it would take that
// row's tags away from it.
TEST(SsaTagTable, HoldsThe34RowsWithNoRowShadowingALaterOne)
{
    using textsubs::TAG_ROWS;
    // Fixes the table size first, because the loops below would pass on an empty table.
    ASSERT_EQ(textsubs::TAG_ROW_COUNT, 34u);
    for (uint32_t later = 0; later < textsubs::TAG_ROW_COUNT; later++) {
        for (uint32_t earlier = 0; earlier < later; earlier++) {
            const textsubs::tag_row &e = TAG_ROWS[earlier];
            const textsubs::tag_row &l = TAG_ROWS[later];
            // A first_character row compares one exact byte and not a prefix, so the prefix test
            // below does not describe it.
            if (e.match == textsubs::tag_match::first_character)
                continue;
            // A nonzero result means a match. If a row named "fs" stood above one named "fscx",
            // the tag "fscx120" would go to the font size with "cx120" as its number.
            EXPECT_FALSE(ZNNCompareAsciiCaseInsensitively(l.name, e.name, e.length))
                << "row " << earlier + 1 << " shadows row " << later + 1;
        }
    }
}

TEST(SsaTagTable, ShortNamesTakeWhatEarlierRowsLeft)
{
    struct Lookup {
        const char *tag;
        textsubs::tag_handler handler;
    };
    const Lookup lookups[] = {
        {"fscx120", textsubs::horizontal_scale}, {"fsp2", textsubs::letter_spacing},
        {"fs20", textsubs::font_size},           {"FS20", textsubs::font_size},
        {"clip(1,2,3,4)", textsubs::primary_colour_unclosed},
        {"c&H00&", textsubs::primary_colour},    {"be1", textsubs::bold},
        {"blur3", textsubs::bold},               {"bord3", textsubs::border_width},
        {"shad3", textsubs::shadow_depth},       {"s1", textsubs::strikeout},
        {"fade(1,2,3,4,5,6,7)", textsubs::seven_value_fade},
        {"fad(1,2)", textsubs::two_value_fade},  {"fade", textsubs::two_value_fade},
        {"KO10", textsubs::karaoke_two_letter},  {"K10", textsubs::karaoke_one_letter},
        {"alpha&H00&", textsubs::primary_alpha}, {"alpha", textsubs::legacy_alignment},
        {"an5", textsubs::numpad_alignment},     {"a5", textsubs::legacy_alignment},
        {"q2", textsubs::wrapping_mode},         {"t(\\fs1)", textsubs::transform},
        {"rAlt", textsubs::reset_to_style},
    };
    for (const Lookup &l : lookups) {
        const textsubs::tag_row *row = lookup(l.tag);
        ASSERT_NE(row, nullptr) << l.tag;
        EXPECT_EQ(row->handler, l.handler) << l.tag;
    }
    for (const char *skipped : {"", "A5", "Q2", "T(\\fs1)", "R", "xyz", "1c&", "p"})
        EXPECT_EQ(lookup(skipped), nullptr) << skipped;
}

// The rule itself: the first row in table order whose name the tag matches.
const textsubs::tag_row *first_matching_row(const char *tag)
{
    // A plain scan that serves as the reference for match_tag: it returns at the first hit, so
    // table order alone settles which of several matching rows wins.
    for (uint32_t i = 0; i < textsubs::TAG_ROW_COUNT; i++) {
        const textsubs::tag_row &row = textsubs::TAG_ROWS[i];
        // A row may have a second name or a null in its place. Both names are tried before the
        // next row, so a second name ranks as high as the first.
        for (const char *name : {row.name, row.other_name}) {
            if (!name)
                continue;
            // One-character rows compare the exact byte, which keeps "k" and "K" apart; the others
            // ignore case over the row's length.
            const bool hit = row.match == textsubs::tag_match::first_character
                                 ? tag[0] == name[0]
                                 : ZNNCompareAsciiCaseInsensitively(tag, name, row.length) != 0;
            if (hit)
                return &row;
        }
    }
    return nullptr;
}

TEST(SsaTagTable, LookupPicksTheFirstMatchingRowInTableOrderForAnyFirstByte)
{
    std::vector<std::string> tags;
    for (uint32_t i = 0; i < textsubs::TAG_ROW_COUNT; i++) {
        for (const char *name : {textsubs::TAG_ROWS[i].name, textsubs::TAG_ROWS[i].other_name}) {
            if (!name)
                continue;
            const std::string n(name);
            std::string upper = n;
            for (char &c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            tags.insert(tags.end(), {n, upper, n.substr(0, 1), upper.substr(0, 1), n + "7", n.substr(0, n.size() - 1)});
            for (int byte = 1; byte < 256; byte++)
                tags.push_back(std::string(1, char(byte)) + n.substr(1));
        }
    }
    for (const std::string &tag : tags)
        EXPECT_EQ(lookup(tag), first_matching_row(tag.c_str())) << tag;
}

TEST_F(SsaTags, ScaleSpacingSizeBorderShadowAndRotation)
{
    // Names match in either case, but the axis letter after "fr" must be a lower-case x, y or z:
    // "\frZ45" and a bare "\fr" change nothing. Rotations are signed.
    run_cases({
        {"\\fscx150", [](TagSnapshot &s, const char *) { s.state.scale_x = 150; }},
        {"\\FSCY50", [](TagSnapshot &s, const char *) { s.state.scale_y = 50; }},
        {"\\fsp3", [](TagSnapshot &s, const char *) { s.state.spacing = 3; }},
        {"\\fs40", [](TagSnapshot &s, const char *) { s.state.font_size = 40; }},
        {"\\bord5", [](TagSnapshot &s, const char *) { s.state.border = 5; }},
        {"\\shad3", [](TagSnapshot &s, const char *) { s.state.shadow = 3; }},
        {"\\frx10", [](TagSnapshot &s, const char *) { s.state.rotate_x = 10; }},
        {"\\fry-20", [](TagSnapshot &s, const char *) { s.state.rotate_y = -20; }},
        {"\\frz-30", [](TagSnapshot &s, const char *) { s.state.rotate_z = -30; }},
        {"\\fr45", [](TagSnapshot &, const char *) {}},
        {"\\frZ45", [](TagSnapshot &, const char *) {}},
        {"\\fr", [](TagSnapshot &, const char *) {}},
    });
}

TEST_F(SsaTags, FontNamePointsIntoTheBlockAndEndsWithTheTag)
{
    // The expected pointer is the block copy plus 3, past the backslash, "f" and "n". The run
    // borrows the name from the block, so the block must outlive every use of it.
    run_cases({{"\\fnSerif Bold\\b1", [](TagSnapshot &s, const char *copy) {
                    s.state.font_name = copy + 3;
                    s.state.flags |= STYLE_FLAG_BOLD;
                }}});
    // The pointer carries no length, so this shows that the parser ended the string in place where
    // "\b1" began.
    EXPECT_STREQ(run().state.font_name, "Serif Bold");
}

TEST_F(SsaTags, ColoursKeepTheOpacityAndReorderBgrDigits)
{
    // Digits are read as blue, green, red: 563412 becomes 0x123456, and an AA in front is dropped
    // because the colour's own top byte stays. The "&H" forms lose their last character whatever
    // it is. Without the closing "&", 0000FF is therefore read as 0000F, a red of 0x0F, giving
    // 0xFF0F0000.
    run_cases({
        {"\\c&H0000FF&", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFFFF0000; }},
        {"\\c&H0000FF", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFF0F0000; }},
        {"\\c&HAA563412&", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFF123456; }},
        {"\\1c&H00FF00&", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFF00FF00; }},
        {"\\2c&HFF0000&", [](TagSnapshot &s, const char *) { s.state.secondary_colour = 0xFF0000FF; }},
        {"\\3c&H0000FF&", [](TagSnapshot &s, const char *) { s.state.outline_colour = 0xFFFF0000; }},
        {"\\4c&H563412&", [](TagSnapshot &s, const char *) { s.state.back_colour = 0x80123456; }},
        // Row 11: digits right after the "c", nothing cut; a clip is a colour.
        {"\\cFF", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFFFF0000; }},
        {"\\clip(1,2,3,4)", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFF000000; }},
        {"\\c&H", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFF000000; }},
    });
}

TEST_F(SsaTags, AlphasAreTransparenciesTurnedIntoOpacities)
{
    // The new top byte is 255 minus the value: 0x80 is 128, which leaves 127 or 0x7F, and 0x40
    // leaves 191 or 0xBF. The low 24 bits stay, and "\alpha" changes the primary colour alone, not
    // all four.
    run_cases({
        {"\\alpha&H80&", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0x7FFFFFFF; }},
        {"\\1a&H00&", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFFFFFFFF; }},
        {"\\2a&HFF&", [](TagSnapshot &s, const char *) { s.state.secondary_colour = 0x0000FFFF; }},
        {"\\3a&HFF&", [](TagSnapshot &s, const char *) { s.state.outline_colour = 0x00000000; }},
        {"\\4a&H40&", [](TagSnapshot &s, const char *) { s.state.back_colour = 0xBF000000; }},
        // Only the low 8 bits of 255 - v count.
        {"\\1a&H100&", [](TagSnapshot &s, const char *) { s.state.primary_colour = 0xFFFFFFFF; }},
    });
}

TEST_F(SsaTags, FlagTagsSetOrClearOnlyTheirBit)
{
    // The seeded flags are regular and underline.
    run_cases({
        {"\\b1", [](TagSnapshot &s, const char *) { s.state.flags |= STYLE_FLAG_BOLD; }},
        {"\\b700", [](TagSnapshot &s, const char *) { s.state.flags |= STYLE_FLAG_BOLD; }},
        {"\\be1", [](TagSnapshot &s, const char *) { s.state.flags |= STYLE_FLAG_BOLD; }},
        {"\\B1", [](TagSnapshot &s, const char *) { s.state.flags |= STYLE_FLAG_BOLD; }},
        {"\\b1\\b0", [](TagSnapshot &, const char *) {}},
        {"\\i1", [](TagSnapshot &s, const char *) { s.state.flags |= STYLE_FLAG_ITALIC; }},
        {"\\u0", [](TagSnapshot &s, const char *) { s.state.flags &= uint8_t(~STYLE_FLAG_UNDERLINE); }},
        {"\\s1", [](TagSnapshot &s, const char *) { s.state.flags |= STYLE_FLAG_STRIKEOUT; }},
        {"\\ua", [](TagSnapshot &, const char *) {}}, // hexadecimal: "a" is nonzero
        {"\\u", [](TagSnapshot &s, const char *) { s.state.flags &= uint8_t(~STYLE_FLAG_UNDERLINE); }},
    });
}

TEST_F(SsaTags, AlignmentByNumpadAndByTheLegacyNumber)
{
    // Captures both values by copy, since the returned function runs after this call has ended.
    const auto align = [](uint32_t h, uint32_t v) {
        return [h, v](TagSnapshot &s, const char *) {
            s.halign = h;
            s.valign = v;
        };
    };
    // A numpad value outside 1 to 9 still writes: 0 and 12 both give left and middle. The legacy
    // number splits in two: its remainder modulo 4 picks the side, and its size the height. So 6
    // is centre and top, 10 is centre and middle, and 11 is right and middle. A bare "\alpha"
    // comes here as 0, which keeps the side and sets the bottom.
    run_cases({
        {"\\an1", align(ALIGN_LEFT, VALIGN_BOTTOM)},   {"\\an2", align(ALIGN_CENTER, VALIGN_BOTTOM)},
        {"\\an3", align(ALIGN_RIGHT, VALIGN_BOTTOM)},  {"\\an4", align(ALIGN_LEFT, VALIGN_MIDDLE)},
        {"\\an5", align(ALIGN_CENTER, VALIGN_MIDDLE)}, {"\\an6", align(ALIGN_RIGHT, VALIGN_MIDDLE)},
        {"\\an7", align(ALIGN_LEFT, VALIGN_TOP)},      {"\\an8", align(ALIGN_CENTER, VALIGN_TOP)},
        {"\\an9", align(ALIGN_RIGHT, VALIGN_TOP)},     {"\\an0", align(ALIGN_LEFT, VALIGN_MIDDLE)},
        {"\\an12", align(ALIGN_LEFT, VALIGN_MIDDLE)},  {"\\AN9", align(ALIGN_RIGHT, VALIGN_TOP)},
        {"\\a1", align(ALIGN_LEFT, VALIGN_BOTTOM)},    {"\\a3", align(ALIGN_RIGHT, VALIGN_BOTTOM)},
        {"\\a6", align(ALIGN_CENTER, VALIGN_TOP)},     {"\\a10", align(ALIGN_CENTER, VALIGN_MIDDLE)},
        {"\\a11", align(ALIGN_RIGHT, VALIGN_MIDDLE)},
        // Modulo 4 of 0 keeps halign; valign is always written.
        {"\\a4", align(ALIGN_CENTER, VALIGN_TOP)},     {"\\a8", align(ALIGN_CENTER, VALIGN_MIDDLE)},
        {"\\alpha", align(ALIGN_CENTER, VALIGN_BOTTOM)},
        {"\\A5", [](TagSnapshot &, const char *) {}},
    });
}

TEST_F(SsaTags, PositionMovementFadesAndWrapping)
{
    // The line runs from 5000 to 8000, and times in tags count from its start. An unknown wrapping
    // mode such as 7 falls back to smart. The saturation matters for 257: cut to 8 bits it would
    // become 1 and pick the end-of-line mode.
    run_cases({
        {"\\pos(100,200)",
         [](TagSnapshot &s, const char *) {
             s.pos_x = 100;
             s.pos_y = 200;
             // The flag is set only when the comma is found, so "\pos(100)" leaves no half-written
             // position.
             s.has_pos = 1;
         }},
        {"\\pos(-5,-7)",
         [](TagSnapshot &s, const char *) {
             s.pos_x = -5;
             s.pos_y = -7;
             s.has_pos = 1;
         }},
        {"\\pos(100)", [](TagSnapshot &, const char *) {}},
        {"\\move(10,20,30,40)",
         [](TagSnapshot &s, const char *) {
             s.move_x1 = 10, s.move_y1 = 20, s.move_x2 = 30, s.move_y2 = 40;
             // With four values the movement spans the whole line.
             s.move_t1 = 5000, s.move_t2 = 8000, s.has_move = 1;
         }},
        {"\\move(10,20,30,40,500,1500)",
         [](TagSnapshot &s, const char *) {
             s.move_x1 = 10, s.move_y1 = 20, s.move_x2 = 30, s.move_y2 = 40;
             // With six values the times are offsets: 5000 + 500 and 5000 + 1500.
             s.move_t1 = 5500, s.move_t2 = 6500, s.has_move = 1;
         }},
        {"\\fade(255,0,255,0,300,2700,3000)",
         [](TagSnapshot &s, const char *) {
             // The tag gives transparencies and the line stores opacities, so 255, 0, 255 become
             // 0, 255, 0.
             s.fade_a1 = 0, s.fade_a2 = 255, s.fade_a3 = 0;
             // All four times are added to the line's start, so 2700 gives 7700.
             s.fade_t1 = 5000, s.fade_t2 = 5300, s.fade_t3 = 7700, s.fade_t4 = 8000, s.has_fade = 1;
         }},
        {"\\fad(300,200)",
         [](TagSnapshot &s, const char *) {
             s.fade_a1 = 0, s.fade_a2 = 255, s.fade_a3 = 0;
             // The second number counts back from the line's end: 8000 - 200 is 7800.
             s.fade_t1 = 5000, s.fade_t2 = 5300, s.fade_t3 = 7800, s.fade_t4 = 8000, s.has_fade = 1;
         }},
        {"\\fad300",
         [](TagSnapshot &s, const char *) {
             s.fade_a1 = 0, s.fade_a2 = 255, s.fade_a3 = 0;
             // Without a bracket the one number serves both ends: 5000 + 300 and 8000 - 300.
             s.fade_t1 = 5000, s.fade_t2 = 5300, s.fade_t3 = 7700, s.fade_t4 = 8000, s.has_fade = 1;
         }},
        {"\\q1", [](TagSnapshot &s, const char *) { s.wrap_style = WRAP_END_OF_LINE; }},
        {"\\q2", [](TagSnapshot &s, const char *) { s.wrap_style = WRAP_NONE; }},
        {"\\q3", [](TagSnapshot &s, const char *) { s.wrap_style = WRAP_SMART_LOWER; }},
        {"\\q7", [](TagSnapshot &s, const char *) { s.wrap_style = WRAP_SMART; }},
        {"\\q0", [](TagSnapshot &s, const char *) { s.wrap_style = WRAP_SMART; }},
        {"\\q257", [](TagSnapshot &s, const char *) { s.wrap_style = WRAP_SMART; }}, // saturates at 255
    });
}

TEST_F(SsaTags, KaraokeKindFollowsTheLetterCase)
{
    // Durations are in hundredths of a second and the clock in milliseconds, so 50 adds 500 to the
    // start of 5000. The clock moves to the syllable's end, ready for the next one.
    const auto syllable = [](uint32_t kind, uint32_t end) {
        return [kind, end](TagSnapshot &s, const char *) {
            s.karaoke_on = 1;
            s.karaoke_kind = kind;
            s.karaoke_start = 5000;
            s.karaoke_end = end;
            s.clock = end;
        };
    };
    // A single "k" is instant and a single "K" fills. Of the two-letter forms only the exact "kf"
    // fills; "KF", "Kf" and "kF" all give an outline.
    run_cases({
        {"\\k50", syllable(KARAOKE_INSTANT, 5500)},  {"\\K50", syllable(KARAOKE_FILL, 5500)},
        {"\\kf50", syllable(KARAOKE_FILL, 5500)},    {"\\ko50", syllable(KARAOKE_OUTLINE, 5500)},
        {"\\KO50", syllable(KARAOKE_OUTLINE, 5500)}, {"\\kO50", syllable(KARAOKE_OUTLINE, 5500)},
        {"\\KF50", syllable(KARAOKE_OUTLINE, 5500)}, {"\\Kf50", syllable(KARAOKE_OUTLINE, 5500)},
        {"\\kF50", syllable(KARAOKE_OUTLINE, 5500)}, {"\\k", syllable(KARAOKE_INSTANT, 5000)},
        {"\\k50\\k30",
         [](TagSnapshot &s, const char *) {
             s.karaoke_on = 1, s.karaoke_kind = KARAOKE_INSTANT;
             // The second syllable starts where the first ended: 5000 + 500 is 5500, and 30 more
             // hundredths end it at 5800.
             s.karaoke_start = 5500, s.karaoke_end = 5800, s.clock = 5800;
         }},
    });
}

TEST_F(SsaTags, ResetTakesColoursFlagsAndFontFromAStyle)
{
    textsubs_style &alt = handle()->styles[1];
    // Starts from a full copy of the base style, so the fields not set below hold usable values.
    alt = handle()->base_style;
    std::strcpy(alt.name, "Alt");
    alt.primary_colour = 0xFF112233;
    alt.secondary_colour = 0xFF445566;
    alt.outline_colour = 0xFF778899;
    alt.back_colour = 0x40AABBCC;
    alt.flags = STYLE_FLAG_ITALIC;
    alt.font_size = 33;
    alt.outline = 9; // not taken over
    std::strcpy(handle()->styles[0].name, "Default");
    handle()->style_count = 2;

    const textsubs_style &own = line().style;
    // Captures the style by reference, so the expected values, the font name pointer among them,
    // come from the real style object when the case runs.
    const auto from = [](const textsubs_style &style) {
        return [&style](TagSnapshot &s, const char *) {
            s.state.primary_colour = style.primary_colour;
            s.state.secondary_colour = style.secondary_colour;
            s.state.outline_colour = style.outline_colour;
            s.state.back_colour = style.back_colour;
            s.state.flags = style.flags;
            s.state.font_name = style.font_name;
            s.state.font_size = style.font_size;
        };
    };
    // A name that matches no style does not cancel the reset; the line's own style is used
    // instead, as for a bare "\r".
    run_cases({
        {"\\r", from(own)},
        {"\\rAlt", from(alt)},
        {"\\ralt", from(own)}, // names compare with letter case
        {"\\rMissing", from(own)},
    });
    // Border, scales and the rest stay as the earlier tags left them.
    seed();
    // The colour, bold and size come before the reset and are undone by it, while the border and
    // the scale are not among the fields it copies.
    parse("\\c&H0000FF&\\b1\\fs50\\bord5\\fscx120\\r");
    EXPECT_EQ(run().state.primary_colour, own.primary_colour);
    EXPECT_EQ(run().state.flags, own.flags);
    EXPECT_EQ(run().state.font_size, own.font_size);
    // This compares pointers: after a reset the run refers to the style's own name.
    EXPECT_EQ(run().state.font_name, own.font_name);
    EXPECT_EQ(run().state.border, 5u);
    EXPECT_EQ(run().state.scale_x, 120u);
}

TEST_F(SsaTags, BlockSplitting)
{
    // The first character of a block is dropped unread, so "xfs40" works like "\fs40". Empty and
    // unknown tags are skipped without stopping the block: "\shad4" still applies after "\xyz".
    run_cases({
        {"", [](TagSnapshot &, const char *) {}},
        {"Note", [](TagSnapshot &, const char *) {}}, // "N" stands for "\", "ote" is no tag
        {"xfs40", [](TagSnapshot &s, const char *) { s.state.font_size = 40; }},
        {"\\", [](TagSnapshot &, const char *) {}},
        {"\\\\\\\\", [](TagSnapshot &, const char *) {}},
        {"\\fs40\\bord3\\xyz\\shad4",
         [](TagSnapshot &s, const char *) {
             s.state.font_size = 40;
             s.state.border = 3;
             s.state.shadow = 4;
         }},
        // Only a lower-case "t" runs to its ")"; "T(" is a tag of its own.
        {"\\T(\\fs40)", [](TagSnapshot &s, const char *) { s.state.font_size = 40; }},
        // The character after a transform's ")" is cut, whatever it is.
        {"\\t(\\fs40)Xbord3\\shad4",
         [](TagSnapshot &s, const char *) {
             // The "X" is cut and "bord3" is read as the next tag. The "\fs40" inside the brackets
             // does not reach the run's own font size.
             s.state.border = 3;
             s.state.shadow = 4;
             s.transform_count = 1;
         }},
    });
}

} // namespace

// Tag arguments and margins read as short runs of digits without the
// platform must get the platform's value for every field: each of up to four
// characters from an alphabet of digits, blanks, signs and junk, and longer
// runs around the limits of both conversions.
TEST(ShortDigitRun, SameValuesAsThePlatformConversions)
{
    auto check = [](const std::string &field) {
        // The digits behind the terminator expose a reader that runs past the end of the field.
        const std::string text = field + '\0' + "123";
        // Starting at 7, which no field here evaluates to, shows that read_uint32 stores a result
        // even for junk.
        uint32_t expected = 0, got = 7;
        (void)ZNasciiToUInt32(text.c_str(), &expected);
        textsubs::read_uint32(text.c_str(), &got);
        ASSERT_EQ(got, expected) << testing::PrintToString(field);
        uint32_t run = 0;
        // The function may decline a field, and then there is nothing to compare; a value it does
        // accept must equal the signed conversion.
        if (textsubs::short_digit_run(text.c_str(), &run)) {
            int32_t signed_expected = 0;
            (void)ZNasciiToInt32(text.c_str(), &signed_expected);
            ASSERT_EQ(int32_t(run), signed_expected) << testing::PrintToString(field);
        }
    };
    // The alphabet has 13 characters, so the four-character fields alone number 13 to the fourth
    // power, 28561.
    testsupport::for_every_field("0159 \t+-.,x\x80\xff", 4, check);
    // 2147483647 and 4294967295 are the largest signed and unsigned 32-bit values, each followed
    // by the first that overflows. Nine digits fit in both types, ten may not, and leading zeros
    // make a long field of a small value.
    for (const char *digits : {"999999999", "1000000000", "2147483647", "2147483648", "4294967295", "4294967296",
                               "99999999999", "0000000000042", "12345678x", "123456789x", " 123456789", "+12"})
        check(digits);
}

// Colours, alphas and flags read as short runs of hexadecimal digits must
// get the platform's value for every field: every field of one or two bytes
// of any value, fields of up to four characters next to the digits' ranges,
// and runs around eight digits.
TEST(ShortHexRun, SameValuesAsThePlatformConversion)
{
    auto check = [](const std::string &field) {
        const std::string text = field + '\0' + "ab";
        uint32_t expected = 0, got = 7;
        (void)ZNasciiHexToUint32(text.c_str(), &expected);
        textsubs::read_hex_uint32(text.c_str(), &got);
        ASSERT_EQ(got, expected) << testing::PrintToString(field);
    };
    for (int a = 1; a < 256; a++) {
        check(std::string(1, char(a)));
        for (int b = 1; b < 256; b++)
            check(std::string{char(a), char(b)});
    }
    testsupport::for_every_field("09afAFgG/:@`& \t&\x80\xe1", 4, check);
    for (const char *digits : {"FFFFFFFF", "ffffffff0", "123456789", "0000000000A", "40A0FF&", " 40A0FF", "H40A0FF"})
        check(digits);
}

// The bounded search that finds each tag's end: the first byte sought in
// ranges of every length up to three words, wherever it stands, twice or
// not at all, among bytes one below and one above it and bytes with the top
// bit set (where the word arithmetic borrows), and never a byte read past
// the range's end (the range is a heap block of its own length).
TEST(FindByte, FirstOccurrenceInEveryRangeWithoutReadingPastIt)
{
    const char sought = '\\';
    for (size_t length = 0; length <= 24; length++) {
        for (size_t first = 0; first <= length; first++) {
            for (size_t second = first; second <= length; second++) {
                std::unique_ptr<char[]> range(new char[length ? length : 1]);
                for (size_t i = 0; i < length; i++)
                    range[i] = "\x5b\x5d\x01\x00x\xff\xdc"[i % 7];
                if (first < length)
                    range[first] = sought;
                if (second < length)
                    range[second] = sought;
                const char *found = textsubs::find_byte(range.get(), range.get() + length, sought);
                ASSERT_EQ(size_t(found - range.get()), first) << length << " " << first << " " << second;
            }
        }
    }
}
