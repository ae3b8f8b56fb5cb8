// SPDX-License-Identifier: MIT
// Embedded fonts: decoding of data lines, counting and decoding over the two
// passes, and the passes staying in step on odd sections.
#include "support/script_header.h"

#include <random>
#include <string>
#include <vector>

#include "ssa/embedded_fonts.h"

using testsupport::LibraryTest;
using testsupport::OpenedFile;
using testsupport::ParsedHeader;

namespace {

using Bytes = std::vector<uint8_t>;

// Tests under this name call the line decoder directly on one string, while those under
// EmbeddedFonts run whole scripts through the header parser.
class FontDecoding : public LibraryTest {};
class EmbeddedFonts : public LibraryTest {};

// The decoder advances sink.size as it writes, so cutting the vector to that size leaves exactly
// the bytes produced. The default capacity is well above the longest line the round trip decodes,
// 199 bytes.
Bytes decode(const std::string &line, uint32_t capacity = 1024)
{
    Bytes out(capacity);
    textsubs::font_bytes sink = {out.data(), 0, capacity};
    textsubs::decode_font_data_line(line.data(), uint32_t(line.size()), sink);
    out.resize(sink.size);
    return out;
}

Bytes bytes_of(const std::string &text) { return Bytes(text.begin(), text.end()); }

std::string encode(const Bytes &data) { return testsupport::encode_font_bytes(data); }
// Unlike encode(), which gives one bare line, the result brings its own line ends, so a script can
// append the next "fontname:" or heading straight after it.
std::string font_lines(const Bytes &data) { return testsupport::font_data_lines(data); }

Bytes random_bytes(std::mt19937 &rng, size_t n)
{
    Bytes out(n);
    for (uint8_t &b : out)
        b = uint8_t(rng());
    return out;
}

// A font without a buffer reads as empty, so a font of zero bytes and one whose data is null both
// compare equal to Bytes().
Bytes font_data(const textsubs_font &font)
{
    return font.data ? Bytes(font.data, font.data + font.size) : Bytes();
}

TEST_F(FontDecoding, GroupsAndTheirRemainders)
{
    // Each character stands for its code less 33, and four such values form 24 bits. "97*D" gives
    // 24, 22, 9 and 35, which are the bytes of "abc". Two characters left over yield one byte,
    // three yield two and a single one yields none. The values are added rather than masked first:
    // two blanks make -64 - 1 = -65, whose low 12 bits are 0xFBF, hence 0xFB.
    const struct {
        const char *line;
        Bytes expected;
    } cases[] = {
        {"97*D", bytes_of("abc")},
        {"11", bytes_of("A")},
        {"15)", bytes_of("AB")},
        {"97*D:!", bytes_of("abcd")},
        {"3'6M<']", bytes_of("Hello")},
        {"x", {}},
        {"97*Dx", bytes_of("abc")},
        {"", {}},
        // Characters outside the alphabet keep the bits of the combined value.
        {"  ", {0xFB}},
        {" !!", {0xFC, 0x00}},
        {"\x7F\x7F\x7F\x7F", {0x7D, 0xF7, 0xDE}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decode(c.line), c.expected) << c.line;
}

TEST_F(FontDecoding, RoundTripOfRandomBytesForEveryLength)
{
    // The fixed seed repeats the same bytes on every run, so a failing length can be reproduced.
    // Lengths 0 to 199 meet each remainder of the three-byte groups many times.
    std::mt19937 rng(20240601);
    for (size_t n = 0; n < 200; n++) {
        const Bytes data = random_bytes(rng, n);
        EXPECT_EQ(decode(encode(data)), data) << n << " bytes";
    }
}

TEST_F(FontDecoding, NothingIsWrittenPastTheCapacity)
{
    const std::string line = encode(bytes_of("0123456789"));
    // Capacity 4 ends one byte into the second group of three, so the limit has to hold inside a
    // group and not just between groups.
    EXPECT_EQ(decode(line, 4), bytes_of("0123"));
    EXPECT_EQ(decode(line, 0), Bytes());
}

TEST_F(EmbeddedFonts, FontsDecodeWholeThroughBothPasses)
{
    std::mt19937 rng(7);
    // The sizes cluster around multiples of 60 bytes, which encode to 80 characters, and the
    // second font is one byte longer than the first. A miscount of lines in either font would cut
    // its data short or shift the other's.
    for (size_t n : {0, 1, 2, 3, 59, 60, 61, 62, 119, 120, 121, 1000}) {
        const Bytes a = random_bytes(rng, n), b = random_bytes(rng, n + 1);
        ParsedHeader p("[Script Info]\r\nTitle: fonts\r\n[Fonts]\r\nfontname: a_0.ttf\r\n" + font_lines(a) +
                       "fontname: b_0.ttf\r\n" + font_lines(b) + "[Events]\r\n");
        ASSERT_EQ(p.status(), ZN_OK);
        // The first count is the context's own, the second is that of the decoded header; both
        // passes must arrive at the same number.
        ASSERT_EQ(p->font_count, 2u) << n;
        ASSERT_EQ(p.header().font_count, 2u) << n;
        EXPECT_EQ(font_data(p.header().fonts[0]), a) << n;
        EXPECT_EQ(font_data(p.header().fonts[1]), b) << n;
    }
}

TEST_F(EmbeddedFonts, LineCountsAndLineNumbers)
{
    // Line 1 is the heading. The blank line before [Events] is a data line of
    // the second font that decodes to nothing.
    OpenedFile f(TEXTSUBS_FORMAT_ASS, "[Fonts]\nfontname: one.ttf\n97*D\n97*D\n11\nfontname: two.ttf\n"
                                      "3'6M<']\n;not a comment\n\n[Events]\nFormat: Start, End\n");
    ASSERT_EQ(f.status(), ZN_OK);
    ASSERT_EQ(f->font_count, 2u);
    EXPECT_EQ(f->font_lines[0].first_line, 2);
    EXPECT_EQ(f->font_lines[0].line_count, 3);
    EXPECT_EQ(f->font_lines[1].first_line, 6);
    EXPECT_EQ(f->font_lines[1].line_count, 3);
    ASSERT_EQ(f->header.font_count, 2u);
    EXPECT_EQ(font_data(f->header.fonts[0]), bytes_of("abcabcA"));
    Bytes second = bytes_of("Hello");
    // Inside [Fonts] a leading semicolon does not make a comment, so the line is decoded like
    // other data and its bytes follow "Hello".
    const Bytes comment = decode(";not a comment");
    second.insert(second.end(), comment.begin(), comment.end());
    EXPECT_EQ(font_data(f->header.fonts[1]), second);
}

TEST_F(EmbeddedFonts, ScriptsWithoutFontsAreReadOnce)
{
    OpenedFile plain(TEXTSUBS_FORMAT_ASS, "[Events]\nFormat: Start, End\n");
    ASSERT_EQ(plain.status(), ZN_OK);
    // Opening has already made seeks of its own, so the count is taken here and subtracted. One
    // seek means a single pass; a script with fonts needs a second to go back and decode.
    uint32_t seeks = zn_fault_calls(ZN_FAULT_SEEK);
    EXPECT_EQ(zntextsubs_parse_header(plain.handle(), nullptr, 0), ZN_OK);
    EXPECT_EQ(zn_fault_calls(ZN_FAULT_SEEK) - seeks, 1u);
    EXPECT_EQ(plain->header.font_count, 0u);

    OpenedFile fonts(TEXTSUBS_FORMAT_ASS, "[Events]\nFormat: Start, End\n[Fonts]\nfontname: a\n11\n");
    ASSERT_EQ(fonts.status(), ZN_OK);
    seeks = zn_fault_calls(ZN_FAULT_SEEK);
    EXPECT_EQ(zntextsubs_parse_header(fonts.handle(), nullptr, 0), ZN_OK);
    EXPECT_EQ(zn_fault_calls(ZN_FAULT_SEEK) - seeks, 2u);
    EXPECT_EQ(font_data(fonts->header.fonts[0]), bytes_of("A")) << "the earlier decoding was freed and redone";
}

TEST_F(EmbeddedFonts, ALongDataLineDecodesOnlyWhatFitsItsBuffer)
{
    std::mt19937 rng(3);
    const Bytes data = random_bytes(rng, 300); // one line of 400 characters
    ParsedHeader p("[Fonts]\r\nfontname: wide.ttf\r\n" + encode(data) + "\r\n");
    ASSERT_EQ(p.header().font_count, 1u);
    // One counted line gets a buffer of 62 bytes, however long the line is. That is 20 whole
    // groups of three and two bytes of the next, so the remaining 238 bytes are dropped.
    const Bytes expected(data.begin(), data.begin() + 62);
    EXPECT_EQ(font_data(p.header().fonts[0]), expected);
}

TEST_F(EmbeddedFonts, SeventeenthAndLaterFontsAreIgnoredByBothPasses)
{
    std::string script = "[Fonts]\r\n";
    for (int i = 0; i < 18; i++)
        script += "fontname: f" + std::to_string(i) + ".ttf\r\n" + font_lines(bytes_of("font " + std::to_string(i)));
    ParsedHeader p(script);
    ASSERT_EQ(p->font_count, 16u);
    ASSERT_EQ(p.header().font_count, 16u);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(p->font_lines[i].first_line, 2 + 2 * i) << i;
        EXPECT_EQ(p->font_lines[i].line_count, 1) << i;
        EXPECT_EQ(font_data(p.header().fonts[i]), bytes_of("font " + std::to_string(i))) << i;
    }
}

TEST_F(EmbeddedFonts, AFontWithoutBufferPassesOverItsDataLines)
{
    // The empty script is parsed first so that the fault, armed afterwards, meets the first
    // allocation of the parse under test. That parse still succeeds, and the data line of font a
    // must not end up in font b.
    ParsedHeader p("");
    zn_fault_fail_nth(ZN_FAULT_MALLOC, 1, ZN_OK, 0); // the first font's buffer
    EXPECT_EQ(p.parse("[Fonts]\r\nfontname: a\r\n97*D\r\nfontname: b\r\n3'6M<']\r\n97*D\r\n"), ZN_OK);
    ASSERT_EQ(p.header().font_count, 2u);
    EXPECT_EQ(p.header().fonts[0].data, nullptr);
    EXPECT_EQ(p.header().fonts[0].size, 0u);
    EXPECT_EQ(font_data(p.header().fonts[1]), bytes_of("Helloabc"));
}

TEST_F(EmbeddedFonts, LinesAheadOfTheFirstFontBelongToNoFont)
{
    ParsedHeader p("[Fonts]\r\nstray data\r\n\r\nfontname: a\r\n97*D\r\n");
    ASSERT_EQ(p->font_count, 1u);
    EXPECT_EQ(p->font_lines[0].first_line, 4);
    EXPECT_EQ(p->font_lines[0].line_count, 1);
    EXPECT_EQ(font_data(p.header().fonts[0]), bytes_of("abc"));
}

TEST_F(EmbeddedFonts, AFontContinuedInALaterFontsSectionStaysInStep)
{
    ParsedHeader p("[Fonts]\r\nfontname: a\r\n97*D\r\n[Events]\r\nFormat: Start, End\r\n"
                   "[Fonts]\r\n11\r\nfontname: b\r\n15)\r\n");
    ASSERT_EQ(p->font_count, 2u);
    // The "11" at the head of the second [Fonts] section comes before a new "fontname:", so it
    // still belongs to font a. Both passes must carry the current font across [Events], or the
    // buffers and the data would no longer match.
    EXPECT_EQ(p->font_lines[0].line_count, 2);
    EXPECT_EQ(font_data(p.header().fonts[0]), bytes_of("abcA"));
    EXPECT_EQ(font_data(p.header().fonts[1]), bytes_of("AB"));
    EXPECT_EQ(p->event_columns[1], 0);
}

TEST_F(EmbeddedFonts, EveryParseFreesTheFontsOfTheLastOne)
{
    ParsedHeader p("[Fonts]\r\nfontname: a\r\n97*D\r\nfontname: b\r\n11\r\n");
    ASSERT_EQ(p.header().font_count, 2u);
    EXPECT_EQ(p.parse("[Fonts]\r\nfontname: c\r\n15)\r\n"), ZN_OK);
    ASSERT_EQ(p.header().font_count, 1u);
    EXPECT_EQ(font_data(p.header().fonts[0]), bytes_of("AB"));
    // The second script has one font, so the slot that held font b must be cleared; a pointer left
    // there would refer to freed memory.
    EXPECT_EQ(p.header().fonts[1].data, nullptr);
    // The fixture checks that the first parse's two buffers were freed.
}

} // namespace
