// SPDX-License-Identifier: MIT
// The charset decoding on its own: the detection order, UTF-8 validation,
// the U+FFFD replacements and where they are, the size limit, and the C
// entry point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset.h"
#include "charset_c.h"
#include "utf8_check.h"

namespace {

using textsubs_charset::decoded_text;
using textsubs_charset::origin;

// Feeds byte strings spelled out in the tests to the decoder and checks the resulting UTF-8, the
// charset reported, how it was chosen and the record of replaced bytes. C++ decodes meant to
// succeed go through decode_ok; those meant to be refused call decode directly, so that they can
// read the problem text. Checks that need legacy code pages are skipped where iconv lacks them.
// The last test repeats the main outcomes through the C entry point, reusing one record that is
// freed after every call.
const size_t NO_LIMIT = size_t(-1);

decoded_text decode_ok(const std::string &bytes, const std::string &charset = "auto", size_t limit = NO_LIMIT)
{
    decoded_text out;
    std::string problem;
    // EXPECT, not ASSERT: a fatal assertion can't be used in a function that returns a value.
    // After a failure the test goes on with whatever out holds.
    EXPECT_TRUE(textsubs_charset::decode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), charset,
                                         limit, out, problem))
        << problem;
    return out;
}

// Input that needed no conversion is its own text, a UTF-8 mark included, so the original bytes
// stand in for d.text.
std::string text_of(const decoded_text &d, const std::string &bytes)
{
    return d.converted ? std::string(d.text.view()) : bytes;
}

// Low byte first, so U+4F60 becomes 60 4F. No mark is added; callers that want one put FF FE in
// front.
std::string utf16le(const std::u16string &text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

struct detection_case {
    const char *what;
    std::string bytes;
    const char *charset;
    origin how;
    bool converted;
    std::string text;
};

TEST(CharsetDetection, MarksThenNulsThenUtf8ThenTheDetector)
{
    const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\n";
    // Windows-1251 bytes that cannot pass as UTF-8: D1 opens a two-byte sequence, but FA is no
    // continuation byte. That leaves the choice to the detector.
    const std::string russian = "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
                                "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA.\n";
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so its row passes only if
    // the longer mark wins. Strings with embedded NULs need an explicit length, or they would end
    // at the first NUL. The UTF-8 mark is a separate literal because a hex escape would swallow
    // the letters of "caf" as digits.
    const detection_case cases[] = {
        {"empty", "", "UTF-8", origin::detected, false, ""},
        {"ASCII", srt, "UTF-8", origin::detected, false, srt},
        {"UTF-8", "caf\xC3\xA9", "UTF-8", origin::detected, false, "caf\xC3\xA9"},
        {"UTF-8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9", "UTF-8", origin::detected, false, "\xEF\xBB\xBF" "caf\xC3\xA9"},
        {"UTF-16LE mark", "\xFF\xFE" + utf16le(u"caf\u00e9"), "UTF-16LE", origin::detected, true, "caf\xC3\xA9"},
        {"UTF-16BE mark", std::string("\xFE\xFF\0c\0a\0f\0\xE9", 10), "UTF-16BE", origin::detected, true,
         "caf\xC3\xA9"},
        {"UTF-32LE mark", std::string("\xFF\xFE\0\0a\0\0\0", 8), "UTF-32LE", origin::detected, true, "a"},
        {"UTF-32BE mark", std::string("\0\0\xFE\xFF\0\0\0a", 8), "UTF-32BE", origin::detected, true, "a"},
        {"UTF-16LE by NULs", utf16le(u"1\n00:00:01,000 --> 00:00:02,000\n\u4f60\u597d\n"), "UTF-16LE",
         origin::detected, true, srt + "\xE4\xBD\xA0\xE5\xA5\xBD\n"},
        {"Windows-1251", srt + russian, "WINDOWS-1251", origin::detected, true, ""},
    };
    for (const detection_case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.charset == std::string("WINDOWS-1251") && !textsubs_charset::has_legacy_charsets())
            continue; // iconv here converts Unicode forms only
        const decoded_text d = decode_ok(c.bytes);
        EXPECT_EQ(d.charset, c.charset);
        EXPECT_EQ(d.how, c.how);
        EXPECT_EQ(d.converted, c.converted);
        // An empty expected text for input that is not empty means the text is not compared here;
        // the Windows-1251 row is checked after the loop instead.
        if (!c.text.empty() || c.bytes.empty()) {
            EXPECT_EQ(text_of(d, c.bytes), c.text);
        }
        EXPECT_EQ(d.replaced.count, 0u);
    }
    // The Russian text decoded: the sentence begins with the letters it should.
    if (!textsubs_charset::has_legacy_charsets())
        return;
    // The subtitle lines are ASCII and keep their length in UTF-8, so srt.size() is also where the
    // Russian starts in the output. Ten bytes are five Cyrillic letters of two bytes each.
    EXPECT_EQ(decode_ok(srt + russian).text.view().substr(srt.size(), 10),
              "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C");
}

TEST(CharsetDetection, ANameGivenIsUsedOrTheWindowsPageThatExtendsIt)
{
    if (!textsubs_charset::has_legacy_charsets())
        GTEST_SKIP() << "iconv here converts Unicode forms only";
    // Shift_JIS as CP932 keeps the backslash of a SubStation escape.
    EXPECT_EQ(decode_ok("\\N\x83\x5C", "Shift_JIS").text.view(), "\\N\xE3\x82\xBD");
    // The charset reported is the page really used, not the name given.
    EXPECT_EQ(decode_ok("\\N\x83\x5C", "Shift_JIS").charset, "CP932");
    // 0x93 and 0x94 are control codes in ISO-8859-1 but curly quotes in Windows-1252, so the
    // quotes show that the wider page was used.
    EXPECT_EQ(decode_ok("\x93x\x94", "ISO-8859-1").text.view(), "\xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(decode_ok("x", "koi8-r").how, origin::given);
    // A stateful charset ends in its initial state.
    EXPECT_EQ(decode_ok("\x1B$B$3$s\x1B(B!", "ISO-2022-JP").text.view(), "\xE3\x81\x93\xE3\x82\x93!");
    EXPECT_TRUE(textsubs_charset::known_charset("auto"));
    EXPECT_TRUE(textsubs_charset::known_charset("windows-1256"));
    EXPECT_FALSE(textsubs_charset::known_charset("NO-SUCH-PAGE"));
}

TEST(CharsetUtf8, OnlyWellFormedSequencesPass)
{
    // The first four rejected rows have lead and continuation bytes of the right pattern; what
    // rules them out is the value they encode. ED A0 80 would be U+D800 and F4 90 80 80 would be
    // U+110000.
    const std::pair<std::string, bool> cases[] = {
        {"plain ASCII past eight bytes", true},
        {"\xF0\x9F\x98\x80 four bytes", true},
        {"\xEF\xBF\xBD", true},
        {"\xC0\x80", false},                       // overlong NUL
        {"\xE0\x80\xAF", false},                   // overlong slash
        {"\xED\xA0\x80", false},                   // a surrogate
        {"\xF4\x90\x80\x80", false},               // past U+10FFFF
        {"long ASCII run then \xE2\x82", false},   // cut off at the end
        {"\x80", false},                           // a stray continuation
        {"\xE2\x28\xA1", false},                   // a continuation missing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(textsubs_charset::is_valid_utf8(reinterpret_cast<const unsigned char *>(c.first.data()),
                                                  c.first.size()),
                  c.second);
    }
}

TEST(CharsetReplacement, EachBadUnitBecomesUfffdAndItsLinesAreKept)
{
    const decoded_text d = decode_ok("a\n\xFF\nb\xFE\xFD\n", "UTF-8");
    EXPECT_EQ(d.text.view(), "a\n\xEF\xBF\xBD\nb\xEF\xBF\xBD\xEF\xBF\xBD\n");
    EXPECT_EQ(d.replaced.count, 3u);
    EXPECT_EQ(d.replaced.line_count, 2u);
    EXPECT_EQ(d.replaced.lines, (std::vector<size_t>{2, 3}));
    EXPECT_EQ(textsubs_charset::replacement_warning(d),
              "3 bytes could not be read as UTF-8 and became U+FFFD: line 2, line 3");

    // A byte a single-byte page leaves unassigned (0x81 in Windows-1252).
    if (textsubs_charset::has_legacy_charsets()) {
        const decoded_text page = decode_ok("ok\n\x81\x93\n\x81", "WINDOWS-1252");
        EXPECT_EQ(page.text.view(), "ok\n\xEF\xBF\xBD\xE2\x80\x9C\n\xEF\xBF\xBD");
        EXPECT_EQ(page.replaced.count, 2u);
        EXPECT_EQ(page.replaced.lines, (std::vector<size_t>{2, 3}));
    }

    // Values past U+10FFFF, which iconv's UTF-8 reader lets through, are bad bytes too.
    const decoded_text past = decode_ok("\xF4\x90\x80\x80|\xF5\xB6", "UTF-8");
    // Each byte of a refused sequence is replaced on its own, four and then two, and the valid |
    // between them survives.
    EXPECT_EQ(past.text.view(), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(past.replaced.count, 6u);

    // UTF-16: an unpaired surrogate is one unit of two bytes; an odd byte at the end one more.
    const decoded_text wide = decode_ok("\xFF\xFE" + utf16le(u"a") + std::string("\x00\xD8", 2) + "b", "auto");
    EXPECT_EQ(wide.text.view(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    // The count is in bytes, not in U+FFFD written: two for the surrogate and one for the odd
    // byte, though the text shows only two replacements.
    EXPECT_EQ(wide.replaced.count, 3u);

    // Past the lines kept, the warning counts the others.
    std::string many;
    // Eight bad lines against five named ones leave the "3 more" of the message.
    for (int i = 0; i < 8; i++)
        many += "\xFF\n";
    EXPECT_EQ(textsubs_charset::replacement_warning(decode_ok(many, "UTF-8")),
              "8 bytes could not be read as UTF-8 and became U+FFFD: line 1, line 2, line 3, line 4, line 5 "
              "and 3 more lines");
    EXPECT_EQ(textsubs_charset::replacement_warning(decode_ok("fine", "UTF-8")), "");
}

TEST(CharsetLimit, TextThatGrowsPastTheLimitIsRefused)
{
    // 1000 CJK characters: 2000 bytes of UTF-16, 3000 of UTF-8.
    const std::string bytes = "\xFF\xFE" + utf16le(std::u16string(1000, u'\u8a9e'));
    decoded_text out;
    std::string problem;
    // The limit applies to the output: the input is only 2002 bytes with its mark, yet 3000 bytes
    // of UTF-8 are one too many.
    EXPECT_FALSE(textsubs_charset::decode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), "auto",
                                          2999, out, problem));
    EXPECT_EQ(problem, "the text decoded from UTF-16LE would be larger than 2999 bytes");
    // Output of exactly the limit is accepted.
    EXPECT_EQ(decode_ok(bytes, "auto", 3000).text.size(), 3000u);
    // A single-byte page grows up to three times: Thai letters in Windows-874.
    if (!textsubs_charset::has_legacy_charsets())
        return;
    // 0xA1 is U+0E01, three bytes in UTF-8, so 100 letters need 300 bytes.
    const std::string thai(100, '\xA1');
    EXPECT_FALSE(textsubs_charset::decode(reinterpret_cast<const unsigned char *>(thai.data()), thai.size(),
                                          "WINDOWS-874", 299, out, problem));
    EXPECT_EQ(problem, "the text decoded from WINDOWS-874 would be larger than 299 bytes");
    EXPECT_EQ(decode_ok(thai, "WINDOWS-874", 300).text.view().substr(0, 3), "\xE0\xB8\x81");
    // An unknown name is an error even for plain ASCII; there is no fallback to detection.
    EXPECT_FALSE(textsubs_charset::decode(reinterpret_cast<const unsigned char *>("x"), 1, "NO-SUCH-PAGE", NO_LIMIT,
                                          out, problem));
    EXPECT_EQ(problem, "iconv cannot convert from the charset 'NO-SUCH-PAGE'");
}

TEST(CharsetCEntryPoint, FillsTheRecordAndFreesIt)
{
    if (!textsubs_charset::has_legacy_charsets())
        GTEST_SKIP() << "iconv here converts Unicode forms only";
    textsubs_decoded_text d;
    const unsigned char latin[] = "Caf\xE9 cr\xE8me \x93noir\x94 \xFF";
    // The size leaves out the literal's closing NUL. ASSERT stops the test here, as the lines
    // below read a record that only a successful call fills with text.
    ASSERT_EQ(textsubs_charset_decode(latin, sizeof latin - 1, "windows-1252", 1024, &d), 1);
    EXPECT_STREQ(d.text, "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x9Cnoir\xE2\x80\x9D \xC3\xBF");
    EXPECT_EQ(d.size, std::string(d.text).size());
    // The name comes back in the spelling given.
    EXPECT_STREQ(d.charset, "windows-1252");
    EXPECT_EQ(d.origin, TEXTSUBS_CHARSET_GIVEN);
    EXPECT_EQ(d.replaced_bytes, 0u);
    EXPECT_STREQ(d.message, "");
    textsubs_decoded_text_free(&d);
    // Freeing clears the text pointer, and the same record is then used again.
    EXPECT_EQ(d.text, nullptr);

    const unsigned char utf8[] = "\xE2\x80\x9C ok";
    // A null charset asks for detection, as "auto" does in the C++ interface.
    ASSERT_EQ(textsubs_charset_decode(utf8, sizeof utf8 - 1, nullptr, 1024, &d), 1);
    EXPECT_EQ(d.text, nullptr); // used as it is
    EXPECT_STREQ(d.charset, "UTF-8");
    EXPECT_EQ(d.origin, TEXTSUBS_CHARSET_DETECTED);
    textsubs_decoded_text_free(&d);

    const unsigned char bad[] = "a\n\x80";
    ASSERT_EQ(textsubs_charset_decode(bad, sizeof bad - 1, "UTF-8", 1024, &d), 1);
    EXPECT_EQ(d.replaced_bytes, 1u);
    EXPECT_EQ(d.first_replaced_line, 2u);
    EXPECT_STREQ(d.message, "1 byte could not be read as UTF-8 and became U+FFFD: line 2");
    textsubs_decoded_text_free(&d);

    // A refusal returns 0 but still fills in the message, so the record is freed like the others.
    EXPECT_EQ(textsubs_charset_decode(latin, sizeof latin - 1, "windows-1252", 4, &d), 0);
    EXPECT_STREQ(d.message, "the text decoded from windows-1252 would be larger than 4 bytes");
    EXPECT_EQ(d.text, nullptr);
    textsubs_decoded_text_free(&d);
}

} // namespace
