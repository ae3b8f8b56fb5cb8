// SPDX-License-Identifier: MIT
// The header scanner (sections, comments, memory-mode lines, passes, format
// dispatch) and the [Script Info] keys with their value offsets and
// conversions.
#include "support/script_header.h"

#include <cstring>
#include <random>
#include <string>

#include "ssa/script_info.h"

using testsupport::LibraryTest;
using testsupport::OpenedFile;
using testsupport::ParsedHeader;

namespace {

// The three fixtures add nothing to LibraryTest. They group the tests by name, so that one group
// can be run with a test filter.
class ScriptInfoKeys : public LibraryTest {};
class HeaderScanner : public LibraryTest {};
class HostileHeaders : public LibraryTest {};

// Index into event_columns. The entry there is the zero-based place of that name in the last
// events Format line that had it: with "Format: Layer, Start, End" slot 1 holds 1 and slot 2 holds
// 2.
constexpr uint32_t EVENT_START_SLOT = 1;
constexpr uint32_t EVENT_END_SLOT = 2;

// The field is a template argument, so each instance is a plain function of the one signature that
// KeyCase::field can hold. The string is built up to the first NUL, so the field must be
// terminated.
template <char (textsubs_header::*Field)[TEXTSUBS_TEXT_FIELD_SIZE]> std::string text_of(const textsubs_header &h)
{
    return h.*Field;
}
template <uint32_t textsubs_header::*Field> std::string number_of(const textsubs_header &h)
{
    return std::to_string(h.*Field);
}
// Needs its own reader because the field is wider than number_of's uint32_t: the largest case
// below, 18446744073709551615, is 2^64 - 1.
std::string synch_point_of(const textsubs_header &h) { return std::to_string(h.synch_point); }
std::string version_of(const textsubs_header &h) { return std::to_string(h.script_version); }

// Every expected value is text, so that string and number fields can share one table.
struct KeyCase {
    const char *line;
    std::string (*field)(const textsubs_header &);
    std::string expected;
};

TEST_F(ScriptInfoKeys, EachKeyStoresItsValue)
{
    const std::string long_value(100, 'v');
    // Text values start two places after the last letter of the key, whatever stands between:
    // "title:My Movie" loses its M, and "  padded  " keeps one leading space. SynchPoint and
    // PlayResY are read from right after the colon, so "SynchPoint:12" gives 12 and not 2. Keys
    // match in any case but only at the line start and with the colon attached, so "Title :x" and
    // " Title:" store nothing. Too large a PlayResY stops at 4294967295, Timer drops its fraction,
    // Collisions finds its word anywhere in the value, and an unlisted WrapStyle gives the same 99
    // as 0.
    const KeyCase cases[] = {
        {"Title: My Movie", text_of<&textsubs_header::title>, "My Movie"},
        {"title:My Movie", text_of<&textsubs_header::title>, "y Movie"},
        {"TITLE:  padded  ", text_of<&textsubs_header::title>, " padded  "},
        {"Title:", text_of<&textsubs_header::title>, ""},
        {"Title :x", text_of<&textsubs_header::title>, ""},
        {" Title: indented", text_of<&textsubs_header::title>, ""},
        {"Original Script: Ann", text_of<&textsubs_header::original_script>, "Ann"},
        {"Original Translation: Ben", text_of<&textsubs_header::original_translation>, "Ben"},
        {"Original Editing: Cy", text_of<&textsubs_header::original_editing>, "Cy"},
        {"Original Timing: Di", text_of<&textsubs_header::original_timing>, "Di"},
        {"Script Updated By: Ed", text_of<&textsubs_header::script_updated_by>, "Ed"},
        {"Update Details: fixed typos", text_of<&textsubs_header::update_details>, "fixed typos"},
        {"SynchPoint: 18446744073709551615", synch_point_of, "18446744073709551615"},
        {"SynchPoint:12", synch_point_of, "12"},
        {"ScriptType: v4.00+", text_of<&textsubs_header::script_type>, "v4.00+"},
        {"ScriptType: v4.00+", version_of, "1"},
        {"ScriptType: v4.00", version_of, "0"},
        {"ScriptType: v4.00++", version_of, "2"},
        {"Collisions: Reverse", number_of<&textsubs_header::collisions>, "56"},
        {"Collisions: normal", number_of<&textsubs_header::collisions>, "55"},
        {"Collisions: abNORMALity", number_of<&textsubs_header::collisions>, "55"},
        {"PlayResX: 640", number_of<&textsubs_header::play_res_x>, "640"},
        {"PlayResY: 480", number_of<&textsubs_header::play_res_y>, "480"},
        {"PlayResY:480", number_of<&textsubs_header::play_res_y>, "480"},
        {"playresy: 99999999999", number_of<&textsubs_header::play_res_y>, "4294967295"},
        {"PlayDepth: 32", number_of<&textsubs_header::play_depth>, "32"},
        {"Timer: 100.0000", number_of<&textsubs_header::timer>, "100"},
        {"WrapStyle: 0", number_of<&textsubs_header::wrap_style>, "99"},
        {"WrapStyle: 1", number_of<&textsubs_header::wrap_style>, "101"},
        {"WrapStyle: 2", number_of<&textsubs_header::wrap_style>, "102"},
        {"WrapStyle: 3", number_of<&textsubs_header::wrap_style>, "100"},
        {"WrapStyle: 7", number_of<&textsubs_header::wrap_style>, "99"},
        {"WrapStyle: x", number_of<&textsubs_header::wrap_style>, "99"},
    };
    for (const KeyCase &c : cases) {
        // A new handle for each case, because a parse keeps the fields set earlier: on a shared
        // handle the title of one case would still be there in the cases that expect an empty one.
        ParsedHeader p(std::string("[Script Info]\n") + c.line + "\n");
        ASSERT_EQ(p.status(), ZN_OK) << c.line;
        EXPECT_EQ(c.field(p.header()), c.expected) << c.line;
    }
}

TEST_F(ScriptInfoKeys, TextValuesAreCutAt63Characters)
{
    ParsedHeader p("[Script Info]\nTitle: " + std::string(100, 't') + "\nScriptType: v4.00" + std::string(80, '+') +
                   "\n");
    EXPECT_EQ(std::string(p.header().title), std::string(63, 't'));
    // "v4.00" is 5 characters long and 80 '+' follow, 85 in all. The stored text keeps 63 of them,
    // so 58 '+' are counted, not 80.
    EXPECT_EQ(p.header().script_version, 63 - 5) << "only the '+' of the stored text count";
}

TEST_F(ScriptInfoKeys, AValueEndingAtTheColonIsEmptyWhateverTheLineBefore)
{
    // The value would start at index 7, but "Title:" has its terminator at index 6. In a line
    // buffer that still held the line before, index 7 would read "l Script: someone", so the
    // length has to be checked before the value is taken.
    ParsedHeader p("[Script Info]\nOriginal Script: someone\nTitle:\n");
    EXPECT_STREQ(p.header().title, "");
}

TEST_F(ScriptInfoKeys, UnsetKeysStayZeroAndUnknownKeysAreIgnored)
{
    // The two unknown keys stand before PlayResX, so the 10 below also shows that an unknown key
    // does not end the section.
    ParsedHeader p("[Script Info]\nScaledBorderAndShadow: yes\nYCbCr Matrix: TV.601\nPlayResX: 10\n");
    const textsubs_header &h = p.header();
    EXPECT_EQ(h.play_res_x, 10u);
    EXPECT_STREQ(h.title, "");
    EXPECT_STREQ(h.script_type, "");
    EXPECT_EQ(h.script_version, 0);
    EXPECT_EQ(h.collisions, 0u);
    EXPECT_EQ(h.wrap_style, 0u) << "a script without WrapStyle leaves the field 0";
}

// A key that began with an earlier key would never be reached.
TEST_F(ScriptInfoKeys, TheKeyTableHasNoKeyThatShadowsAnother)
{
    using textsubs::SCRIPT_INFO_KEYS;
    // Pins the size of the table, so adding or removing a key means changing this number too.
    ASSERT_EQ(textsubs::SCRIPT_INFO_KEY_COUNT, 15u);
    for (uint32_t i = 0; i < textsubs::SCRIPT_INFO_KEY_COUNT; i++) {
        const textsubs::script_info_key &key = SCRIPT_INFO_KEYS[i];
        // The length is stored beside the text rather than computed, so the two can drift apart
        // when a key is edited. A short length would match too much, a long one would never match.
        EXPECT_EQ(key.length, ZNasciiLength(key.key)) << key.key;
        // The colon is part of the key. It is what keeps "Title :x" from matching "Title:".
        EXPECT_EQ(key.key[key.length - 1], ':') << key.key;
        for (uint32_t j = 0; j < textsubs::SCRIPT_INFO_KEY_COUNT; j++) {
            // Every key is a prefix of itself.
            if (i == j)
                continue;
            const textsubs::script_info_key &other = SCRIPT_INFO_KEYS[j];
            // The comparison yields true for equal text. All ordered pairs are tried, so the table
            // may be reordered freely without one key hiding another.
            EXPECT_FALSE(ZNNCompareAsciiCaseInsensitively(other.key, key.key, key.length))
                << key.key << " is a prefix of " << other.key;
        }
    }
}

// ---- The scanner ----

TEST_F(HeaderScanner, SectionsFollowTheHeadingTailsInTheirTestOrder)
{
    // A heading is recognised by its tail anywhere in the line, not by a leading bracket. "Style:
    // Info], Arial, 20" therefore switches back to [Script Info], which is why no style is counted
    // and the PlayResY line after it is stored.
    ParsedHeader p("Title: before any heading\n"
                   "[Script Info]\nTitle: info\n"
                   "[Custom Data]\nPlayResX: 320\n"           // unknown heading: still [Script Info]
                   "[V4+ Styles]\nFormat: Name, Fontname\n"
                   "Style: Info], Arial, 20\n"                 // a heading, not a style
                   "PlayResY: 240\n"
                   "[Graphics]\nWrapStyle: 2\n"                // graphics lines are ignored
                   "[Events] and [V4 Styles]\nFormat: Name, Start, End\n");
    ASSERT_EQ(p.status(), ZN_OK);
    const textsubs_header &h = p.header();
    EXPECT_STREQ(h.title, "info");
    EXPECT_EQ(h.play_res_x, 320u);
    EXPECT_EQ(h.play_res_y, 240u);
    EXPECT_EQ(h.wrap_style, 0u);
    EXPECT_EQ(p->style_count, 0u);
    // "Events]" is tested before "Styles]": the last Format line is an events one.
    EXPECT_EQ(p->event_columns[EVENT_START_SLOT], 1);
    EXPECT_EQ(p->style_columns[0], 0) << "the styles Format line before is kept";
}

TEST_F(HeaderScanner, CommentsExceptInFontsAndGraphics)
{
    // If the ';' line in [Graphics] were skipped as a comment, the section would stay [Graphics],
    // the last line would be ignored and the title would still be "kept".
    ParsedHeader p("[Script Info]\n; Title: X\n; [Events]\nTitle: kept\n"
                   "[Graphics]\n; [Script Info]\nTitle: after graphics\n");
    EXPECT_STREQ(p.header().title, "after graphics")
        << "a ';' line switches the section in [Graphics] but not in [Script Info]";
    ParsedHeader fonts("[Fonts]\n;fontname: x\nfontname: y\n;data\n");
    ASSERT_EQ(fonts->font_count, 1u);
    EXPECT_EQ(fonts->font_lines[0].first_line, 3);
    EXPECT_EQ(fonts->font_lines[0].line_count, 1);
}

TEST_F(HeaderScanner, LineEndsOfEveryKindGiveTheSameHeader)
{
    const std::string lf = "[Script Info]\nTitle: T\nPlayResY: 480\n[V4+ Styles]\nFormat: Name, Fontname\n"
                           "Style: Default,Arial\n[Events]\nFormat: Layer, Start, End, Text\n";
    std::string crlf, cr;
    // All variants are derived from the LF text, so they differ in nothing but their line ends.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    for (const std::string &text : {lf, crlf, cr}) {
        ParsedHeader p(text);
        EXPECT_STREQ(p.header().title, "T");
        EXPECT_EQ(p.header().play_res_y, 480u);
        // Must stop the test when it fails, since styles[0] is read next.
        ASSERT_EQ(p->style_count, 1u);
        EXPECT_STREQ(p->styles[0].font_name, "Arial");
        EXPECT_EQ(p->default_style_index, 0);
        EXPECT_EQ(p->event_columns[EVENT_END_SLOT], 2);
    }
}

TEST_F(HeaderScanner, MemoryLinesPreferAnyLaterCrToANearerLf)
{
    // The second line reaches to the CR and holds a LF; the last line has no
    // CR after it and ends at its LF.
    ParsedHeader p("[Script Info]\r\nTitle: a\nPlayResY: 5\r\nPlayResX: 7\n");
    EXPECT_STREQ(p.header().title, "a\nPlayResY: 5");
    // The key stands behind the embedded LF, in the middle of a line, and keys are matched at the
    // start of a line.
    EXPECT_EQ(p.header().play_res_y, 0u);
    EXPECT_EQ(p.header().play_res_x, 7u);

    // In a LF-only buffer the LF after a line end goes with it: the empty
    // line is not delivered, so the font line is line 3, not 4.
    ParsedHeader lf("[Fonts]\nfontname: a\n\n11\n");
    EXPECT_EQ(lf->font_lines[0].line_count, 1);
    // Here each CR takes the LF after it, so the blank line keeps a CR of its own and is
    // delivered. It counts as a data line: the blank one and "11" make 2.
    ParsedHeader crlf("[Fonts]\r\nfontname: a\r\n\r\n11\r\n");
    EXPECT_EQ(crlf->font_lines[0].line_count, 2);
}

TEST_F(HeaderScanner, ALastLineWithoutLineEndIsNotParsed)
{
    ParsedHeader p("[Script Info]\nPlayResX: 1\nTitle: unterminated");
    EXPECT_EQ(p.header().play_res_x, 1u);
    EXPECT_STREQ(p.header().title, "");
    // A buffer of no bytes is a valid script without lines, not an error.
    ParsedHeader empty("");
    EXPECT_EQ(empty.status(), ZN_OK);
}

TEST_F(HeaderScanner, TheSearchForALineEndStopsAtTheByteCount)
{
    // The bytes after the count hold a line end that must not be used.
    const std::string text = "[Script Info]\nTitle: cut\nPlayResX: 9\n";
    // The position of the LF after "cut", which is 24. A count of 24 leaves that LF out and the
    // Title line has no end; 25 takes it in and the line is parsed.
    const uint32_t count = uint32_t(text.find("\nPlayResX"));
    // Parsed from empty text just to get a handle, on which the calls below choose their own byte
    // count.
    ParsedHeader p("");
    ASSERT_EQ(zntextsubs_parse_header(p.handle(), text.data(), count), ZN_OK);
    EXPECT_STREQ(p.header().title, "");
    ASSERT_EQ(zntextsubs_parse_header(p.handle(), text.data(), count + 1), ZN_OK);
    EXPECT_STREQ(p.header().title, "cut");
    EXPECT_EQ(p.header().play_res_x, 0u);
}

TEST_F(HeaderScanner, MemoryLinesOf512CharactersOrMoreAreSkippedAndCounted)
{
    // The line must not be longer than the wanted length, because the unsigned subtraction would
    // wrap to a huge count of spaces.
    const auto padded = [](const std::string &line, size_t length) { return line + std::string(length - line.size(), ' '); };
    // "PlayResX: 5" has 11 characters, so 500 spaces bring it to 511. The spaces come after the
    // number and do not change it, so the length alone decides whether a line is read.
    ParsedHeader p("[Script Info]\n" + padded("PlayResX: 5", 511) + "\n" + padded("PlayResY: 6", 512) + "\n" +
                   std::string(600, 'x') + "\nTimer: 7\n");
    EXPECT_EQ(p.header().play_res_x, 5u) << "511 characters fit";
    EXPECT_EQ(p.header().play_res_y, 0u) << "512 do not";
    EXPECT_EQ(p.header().timer, 7u) << "the lines after a skipped one are read";

    // Skipped lines still count: the font line is line 4 (CRLF: the LF is
    // taken with the CR).
    ParsedHeader fonts("[Fonts]\r\n" + std::string(512, 'x') + "\r\n" + std::string(2000, 'y') + "\r\nfontname: f\r\n11\r\n");
    ASSERT_EQ(fonts->font_count, 1u);
    EXPECT_EQ(fonts->font_lines[0].first_line, 4);
    EXPECT_EQ(fonts->font_lines[0].line_count, 1);
    // Two characters carry 6 bits each, 12 in all, which is enough for one whole byte.
    EXPECT_EQ(fonts.header().fonts[0].size, 1u);
}

TEST_F(HeaderScanner, LineNumbersCountEveryLineFromOne)
{
    // The first line is ignored because it is outside [Fonts], yet it is counted, as are the
    // comment and the heading. That makes the font line number 4.
    OpenedFile f(TEXTSUBS_FORMAT_SSA, "fontname: outside\n; comment\n[Fonts]\nfontname: first\n");
    ASSERT_EQ(f.status(), ZN_ERROR) << "no event columns: the index fails, the header is read";
    ASSERT_EQ(f->font_count, 1u);
    EXPECT_EQ(f->font_lines[0].first_line, 4);
    ParsedHeader p("[Fonts]\nfontname: x\n");
    EXPECT_EQ(p->font_lines[0].first_line, 2);
}

TEST_F(HeaderScanner, DispatchByFormat)
{
    const std::string script = "[Script Info]\nTitle: t\n[Fonts]\nfontname: a\n11\n";
    // 99 is no known format. It is treated like the formats that have no header: success, with
    // nothing read.
    for (uint32_t format : {TEXTSUBS_FORMAT_SRT, TEXTSUBS_FORMAT_MICRODVD, 99u}) {
        ParsedHeader p(script, format);
        EXPECT_EQ(p.status(), ZN_OK) << format;
        EXPECT_STREQ(p.header().title, "") << format;
        EXPECT_EQ(p->font_count, 0u) << format;
    }
    ParsedHeader sami(script, TEXTSUBS_FORMAT_SAMI);
    EXPECT_EQ(sami.status(), ZN_OK);
    // For SAMI the text of the buffer plays no part: the header is the default one, byte for byte.
    EXPECT_EQ(0, std::memcmp(&sami.header(), &Default_header, sizeof(textsubs_header)));

    ParsedHeader ssa(script, TEXTSUBS_FORMAT_SSA);
    EXPECT_STREQ(ssa.header().title, "t");
    EXPECT_EQ(ssa.header().font_count, 1u);

    // Without a buffer and without a file nothing is read, for any format.
    for (uint32_t format : {TEXTSUBS_FORMAT_SSA, TEXTSUBS_FORMAT_SAMI}) {
        // Opened by hand rather than through a helper, because the handle must have no file. It
        // then has to be closed in each round.
        textsubs_profile profile = {format, 0, 0, 0};
        textsubs_context *h = nullptr;
        ASSERT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
        EXPECT_EQ(zntextsubs_parse_header(h, nullptr, 0), ZN_OK);
        EXPECT_EQ(h->header.wrap_style, 0u) << "the SAMI header is not copied without a source";
        EXPECT_EQ(parse_ssa_header(h, nullptr, 0, 0), ZN_OK);
        zntextsubs_close(h);
    }
    // A missing handle is an argument error, unlike a missing buffer, which above means that there
    // is nothing to read.
    EXPECT_EQ(parse_ssa_header(nullptr, "x\n", 2, 0), ZN_BAD_ARGUMENT);
}

TEST_F(HeaderScanner, AFurtherParseKeepsEarlierFieldsAndAppendsStyles)
{
    OpenedFile f(TEXTSUBS_FORMAT_ASS, "[Script Info]\nTitle: from the file\nPlayResX: 640\nScriptType: v4.00+\n"
                                      "[V4+ Styles]\nFormat: Name, Fontname, Alignment\nStyle: Default,A,7\n"
                                      "[Events]\nFormat: Layer, Start, End, Style, Text\n");
    ASSERT_EQ(f.status(), ZN_OK);
    // A buffer is read although the handle has a file. It names no Format
    // line of its own in the styles section, so its style is not read.
    const std::string more = "[Script Info]\nTitle: from memory\nPlayResY: 360\n[V4+ Styles]\nStyle: Lost,B,1\n"
                             "[V4+ Styles]\nFormat: Fontname, Name\nStyle: C,Second\n[Events]\nFormat: Text, Start\n";
    ASSERT_EQ(zntextsubs_parse_header(f.handle(), more.data(), uint32_t(more.size())), ZN_OK);
    const textsubs_header &h = f->header;
    EXPECT_STREQ(h.title, "from memory");
    EXPECT_EQ(h.play_res_x, 640u);
    EXPECT_EQ(h.play_res_y, 360u);
    EXPECT_EQ(h.script_version, 1);
    // "Default" from the file and "Second" from memory. "Lost" is not among them, because a styles
    // section needs its own Format line and the columns learned from the file do not count as one.
    ASSERT_EQ(f->style_count, 2u);
    EXPECT_STREQ(f->styles[1].name, "Second");
    EXPECT_STREQ(f->styles[1].font_name, "C");
    EXPECT_EQ(f->styles[1].halign, ALIGN_CENTER) << "the Alignment slot stayed at 2, past the two values";
    EXPECT_EQ(f->default_style_index, 0);
    EXPECT_EQ(f->event_columns[EVENT_START_SLOT], 1);
    EXPECT_EQ(f->event_columns[EVENT_END_SLOT], 2) << "kept from the file";
    // Text comes first in the second Format line, so its place is now 0 instead of the 4 it had in
    // the file.
    EXPECT_EQ(f->event_columns[9], 0);
}

TEST_F(HeaderScanner, FileFailures)
{
    const std::string script = "[Script Info]\nTitle: t\nPlayResX: 4\n[Events]\nFormat: Layer, Start, End\n"
                               "[Fonts]\nfontname: a\n11\n";
    OpenedFile f(TEXTSUBS_FORMAT_ASS, script);
    ASSERT_EQ(f.status(), ZN_OK);
    ASSERT_EQ(f->header.font_count, 1u);

    // The main pass's seek: its status comes back, the font pass does not run.
    ZNMemset(f->header.title, 0, TEXTSUBS_TEXT_FIELD_SIZE);
    zn_faults_reset();
    zn_fault_fail_nth(ZN_FAULT_SEEK, 1, ZN_ERROR, 0);
    EXPECT_EQ(zntextsubs_parse_header(f.handle(), nullptr, 0), ZN_ERROR);
    EXPECT_EQ(zn_fault_calls(ZN_FAULT_SEEK), 1u);
    EXPECT_STREQ(f->header.title, "");
    // The seek fails before the main pass resets its font count, so the count of the earlier parse
    // is still there. Compare the failed read at the end, where the pass has begun and the count
    // is 0.
    EXPECT_EQ(f->font_count, 1u);

    // The font pass's seek: the fonts of the earlier pass stay until one runs.
    zn_faults_reset();
    // The first seek belongs to the main pass, the second to the font pass. 77 is an arbitrary
    // status, so getting it back shows that the error is passed on unchanged and not replaced by a
    // general one.
    zn_fault_fail_nth(ZN_FAULT_SEEK, 2, 77, 0);
    EXPECT_EQ(zntextsubs_parse_header(f.handle(), nullptr, 0), 77u);
    EXPECT_STREQ(f->header.title, "t");
    ASSERT_EQ(f->header.font_count, 1u);
    EXPECT_NE(f->header.fonts[0].data, nullptr);

    // A failed read ends the scan with what was read so far.
    zn_faults_reset();
    f->header.play_res_x = 0;
    // The third line is "PlayResX: 4". The field was set to 0 just before, so it would be 4 again
    // if that line had been read.
    zn_fault_fail_nth(ZN_FAULT_READ_LINE, 3, ZN_ERROR, 0);
    EXPECT_EQ(zntextsubs_parse_header(f.handle(), nullptr, 0), ZN_OK);
    EXPECT_EQ(f->header.play_res_x, 0u);
    // The scan ended before it came to [Fonts], so this pass found no font.
    EXPECT_EQ(f->font_count, 0u);
}

TEST_F(HeaderScanner, FileLinesLongerThanTheBufferAreReadAsThePlatformDeliversThem)
{
    // There is no line end before "PlayResX", so it belongs to the over-long line. PlayResY is on
    // the next line and must be found whether the platform splits the long line or drops its rest.
    const std::string script = "[Script Info]\nTitle: " + std::string(600, 'a') + "PlayResX: 3\nPlayResY: 4\n";
    for (zn_long_line_mode mode : {ZN_LONG_LINE_SPLIT, ZN_LONG_LINE_DROP}) {
        // Set before the file is opened, because opening it already reads the header.
        zn_platform_set_long_line_mode(mode);
        OpenedFile f(TEXTSUBS_FORMAT_ASS, script);
        EXPECT_EQ(std::string(f->header.title), std::string(63, 'a'));
        EXPECT_EQ(f->header.play_res_y, 4u);
    }
}

// ---- Hostile headers ----

// Script-like junk, line by line: headings, keys, format, style and font
// lines, bodies of field separators, NUL and other binary bytes or
// over-long runs, and line ends of every kind or none.
std::string hostile_script(std::mt19937 &rng)
{
    static const char *const starts[] = {
        "[Script Info]", "[V4+ Styles]", "[V4 Styles]", "[Events]", "[Fonts]", "[Graphics]", "Title: ",
        "ScriptType: v4.00+", "WrapStyle: 9", "Format: Name, Fontname, Fontsize, Alignment, OutlineColour",
        "Format: Layer, Start, End, Text", "Style: ", "Style: Default,", "fontname: f", "97*D", ";", "",
        "Dialogue: 0,0:00:01.00,0:00:02.00,"};
    // With the empty end the next line is glued to this one, which puts headings and keys in the
    // middle of lines.
    static const char *const ends[] = {"\n", "\r\n", "\r", "\n\n", ""};
    std::string out;
    for (size_t lines = rng() % 120; lines > 0; lines--) {
        out += starts[rng() % (sizeof starts / sizeof starts[0])];
        // Values 4 and 5 add no body, so about a third of the lines stay well formed and the scan
        // gets into the sections.
        switch (rng() % 6) {
        case 0:
            // Characters 33 to 96, up to 699 of them, so that some lines pass the 512 limit for
            // lines in memory.
            out += std::string(rng() % 700, char(33 + rng() % 64));
            break;
        case 1:
            for (uint32_t n = rng() % 16; n > 0; n--)
                out += char(rng());
            break;
        case 2:
            // The NUL is added with a count, because a literal starting with '\0' would be
            // appended as an empty string.
            out += std::string(1, '\0') + ",x";
            break;
        case 3:
            // About one character in three is a comma, which gives runs of short and empty fields
            // and often more of them than a Format line names.
            for (uint32_t n = rng() % 40; n > 0; n--)
                out += rng() % 3 ? char('0' + rng() % 10) : ',';
            break;
        default:
            break;
        }
        out += ends[rng() % (sizeof ends / sizeof ends[0])];
    }
    return out;
}

// Checks the limits that must hold after any parse, whatever its status: counts within their
// arrays, font sizes within what their lines can give, and text fields terminated.
void expect_sound(const textsubs_context *h)
{
    EXPECT_LE(h->style_count, uint32_t(TEXTSUBS_MAX_STYLES));
    EXPECT_LE(h->font_count, uint32_t(TEXTSUBS_MAX_FONTS));
    EXPECT_LE(h->header.font_count, h->font_count);
    for (uint32_t i = 0; i < h->header.font_count; i++) {
        const uint32_t lines = uint32_t(h->font_lines[i].line_count);
        // A data line gives at most 60 bytes, 80 characters of 6 bits, and a font may have up to 2
        // bytes more. One line therefore allows 62.
        EXPECT_LE(h->header.fonts[i].size, 60 * lines + 2);
    }
    for (uint32_t i = 0; i < h->style_count; i++) {
        // The search is limited to the field size, so an unterminated field is reported instead of
        // being read past its end.
        EXPECT_NE(std::memchr(h->styles[i].name, '\0', TEXTSUBS_TEXT_FIELD_SIZE), nullptr);
        EXPECT_NE(std::memchr(h->style_font_names[i], '\0', TEXTSUBS_TEXT_FIELD_SIZE), nullptr);
    }
    EXPECT_NE(std::memchr(h->header.title, '\0', TEXTSUBS_TEXT_FIELD_SIZE), nullptr);
    EXPECT_NE(std::memchr(h->header.script_type, '\0', TEXTSUBS_TEXT_FIELD_SIZE), nullptr);
}

TEST_F(HostileHeaders, JunkInMemoryAndInFilesStaysInsideEveryBuffer)
{
    // A fixed seed makes every run produce the same scripts, so a failing round can be repeated.
    std::mt19937 rng(1357);
    uint32_t styles = 0, fonts = 0;
    for (int round = 0; round < 150; round++) {
        const std::string junk = hostile_script(rng);
        ParsedHeader p(junk);
        EXPECT_EQ(p.status(), ZN_OK);
        // Styles are appended by a further parse, so the second one starts with a partly filled
        // array and comes closer to the limit.
        EXPECT_EQ(p.parse(junk), ZN_OK) << "a second parse on the same handle";
        expect_sound(p.handle());
        styles += p->style_count;
        fonts += p.header().font_count;

        // The line mode and the format change together: odd rounds drop long lines and open as
        // SSA, even rounds split them and open as ASS.
        zn_platform_set_long_line_mode(round % 2 ? ZN_LONG_LINE_DROP : ZN_LONG_LINE_SPLIT);
        OpenedFile f(round % 2 ? TEXTSUBS_FORMAT_SSA : TEXTSUBS_FORMAT_ASS, junk);
        // The status is not checked, because junk without usable event columns makes the open
        // fail. The handle must exist all the same, with a header fit to be examined.
        ASSERT_NE(f.handle(), nullptr);
        expect_sound(f.handle());
    }
    // Without these totals the test would also pass if the junk never got as far as a style or a
    // font.
    EXPECT_GT(styles, 0u) << "the junk reaches the style lines";
    EXPECT_GT(fonts, 0u) << "the junk reaches the font lines";
}

TEST_F(HostileHeaders, FontLinesOfAnyLengthAndBytes)
{
    // Data lines far over 80 characters, of bytes outside the alphabet, and
    // a font whose last data line is the end of the buffer without line end.
    std::string script = "[Fonts]\nfontname: a\n" + std::string(510, '~') + "\n" + std::string(300, '\x01') + "\n" +
                         std::string(200, '\xff') + "\nfontname: b\n" + std::string(100, '!') + "\n";
    // The 510 characters of the first data line are below the limit of 512, so the line is read
    // and not skipped.
    ParsedHeader p(script + "fontname: c\n97*D");
    ASSERT_EQ(p->font_count, 3u);
    // Each of the three lines, of 510, 300 and 200 characters, counts as 80, which gives 3 * 60 +
    // 2 = 182 bytes.
    EXPECT_EQ(p.header().fonts[0].size, 3 * 60u + 2);
    EXPECT_EQ(p.header().fonts[1].size, 62u);
    // '!' is character 33, the zero of the encoding, so a line of nothing else decodes to zero
    // bytes.
    EXPECT_EQ(p.header().fonts[1].data[0], 0);
    EXPECT_EQ(p->font_lines[2].line_count, 0) << "its data line has no line end";
    // The font is still counted, with no data line and so with no bytes.
    EXPECT_EQ(p.header().fonts[2].size, 0u);
    expect_sound(p.handle());
}

} // namespace
