// SPDX-License-Identifier: MIT
// The reference platform: conversions, text helpers and the line reader.
#include "support/test_support.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises the platform layer from the outside: text to number conversions, ASCII compare and
// search helpers, and the line reader. Most tests walk a table of inputs and preset the output
// variable to a value no row expects, or let it carry the last result, so a call that stores
// nothing shows up. The reader tests go from small in-memory files to real files larger than one
// chunk, where the lines read and the reported positions are checked against the string the file
// was written from. A shared helper drains a reader to its end, so a test that goes on with the
// same handle must seek first.
struct Uint32Case {
    const char *text;
    uint32_t value;
};

TEST(PlatformConversions, UnsignedDecimalReadsTheLeadingNumber)
{
    // Leading blanks and tabs are skipped and the first non-digit ends the number. A sign is no
    // digit here, so both "-5" and "+5" give 0. The long rows sit around the limit: 4294967290
    // still fits, 4294967296 saturates, and leading zeros must not count towards an overflow.
    const Uint32Case cases[] = {
        {"42", 42},          {"  7x", 7},       {"\t12,3", 12}, {"", 0},
        {"abc", 0},          {"-5", 0},          {"+5", 0},      {"4294967295", 4294967295u},
        {"99999999999", 4294967295u}, // saturates
        {"4294967296", 4294967295u},  {"4294967290", 4294967290u}, {"429496730", 429496730u},
        {"0000000004294967295", 4294967295u}, {"42949672950", 4294967295u},
    };
    for (const Uint32Case &c : cases) {
        // No row expects 123, so a call that leaves the output untouched fails even on the rows
        // that give 0.
        uint32_t v = 123;
        ZNasciiToUInt32(c.text, &v);
        EXPECT_EQ(v, c.value) << c.text;
    }
    // The narrow type must saturate at its own limit: 300 gives 255, where cutting it to eight
    // bits would give 44.
    const struct {
        const char *text;
        uint8_t value;
    } bytes[] = {{"300", 255}, {"255", 255}, {"256", 255}, {"249", 249}, {"25", 25}, {"0255", 255}};
    for (const auto &c : bytes) {
        uint8_t small = 1;
        ZNasciiToUInt8(c.text, &small);
        EXPECT_EQ(small, c.value) << c.text;
    }
    // The largest 64-bit value has to come through exactly, which a detour through a double would
    // not allow.
    uint64_t big = 0;
    ZNasciiToUInt64(" 18446744073709551615", &big);
    EXPECT_EQ(big, UINT64_MAX);
}

TEST(PlatformConversions, SignedHexAndReal)
{
    int32_t s = 0;
    ZNasciiToInt32(" -30)", &s);
    EXPECT_EQ(s, -30);
    ZNasciiToInt32("-99999999999", &s);
    EXPECT_EQ(s, INT32_MIN);
    // The variable still holds INT32_MIN from the call before, so the 0 proves that text without
    // digits is stored as zero.
    ZNasciiToInt32("x", &s);
    EXPECT_EQ(s, 0);
    // The range is not symmetric: 2147483648 is clipped by one while -2147483648 fits exactly.
    // Unlike the unsigned conversion, this one accepts a plus sign.
    const struct {
        const char *text;
        int32_t value;
    } limits[] = {{"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
                  {"-2147483649", INT32_MIN}, {"+2147483646", 2147483646}};
    for (const auto &c : limits) {
        ZNasciiToInt32(c.text, &s);
        EXPECT_EQ(s, c.value) << c.text;
    }

    uint32_t h = 0;
    ZNasciiHexToUint32("00FF80&", &h);
    EXPECT_EQ(h, 0x00FF80u);
    ZNasciiHexToUint32("123456789", &h); // digits shift in, low 32 bits kept
    EXPECT_EQ(h, 0x23456789u);
    // Text without a hex digit must overwrite the 0x23456789 left by the previous call.
    ZNasciiHexToUint32("zz", &h);
    EXPECT_EQ(h, 0u);
    // Every byte after a digit: only 0-9, a-f and A-F shift in.
    for (int byte = 1; byte < 256; byte++) {
        const char text[] = {'1', char(byte), '\0'};
        // Both halves hold the sixteen digits in order, so the index modulo 16 is the digit's
        // value: 'B' is found at 27, 27 % 16 is 11, and "1B" must give 0x1B. The loop starts at 1
        // because strchr would find the terminator for byte 0.
        const char *digits = "0123456789abcdef0123456789ABCDEF";
        const char *at = std::strchr(digits, byte);
        ZNasciiHexToUint32(text, &h);
        EXPECT_EQ(h, at ? 0x10u + uint32_t((at - digits) % 16) : 1u) << byte;
    }

    double d = 1;
    ZNasciiToReal(" 0.5,", &d);
    EXPECT_DOUBLE_EQ(d, 0.5);
    ZNasciiToReal("-2", &d);
    EXPECT_DOUBLE_EQ(d, -2.0);
}

TEST(PlatformText, CopiesComparesAndSearches)
{
    // The count leaves out the terminator: seven characters and the final zero fill the eight
    // bytes exactly.
    char dst[8];
    ZNNCopyAscii(dst, "abcdefghij", 7);
    EXPECT_STREQ(dst, "abcdefg");
    EXPECT_TRUE(ZNNCompareAsciiCaseInsensitively("FoRmAt: x", "format:", 7));
    // The shorter text ends inside the seven characters to compare, so its terminator meets an 'a'
    // and the texts differ.
    EXPECT_FALSE(ZNNCompareAsciiCaseInsensitively("Form", "format:", 7));
    char *found = nullptr;
    EXPECT_EQ(ZNFindAsciiStringCaseInsensitively("ab<sync start=1", "<SYNC Start=", &found), 2);
    EXPECT_LT(ZNFindAsciiString("abc", "abd", &found), 0);
    // The terminator is not part of the searched text, so looking for it finds nothing.
    EXPECT_FALSE(ZNFindAsciiCharacter("abc", '\0', &found));
}

// Only ASCII letters fold: bytes 0x20 apart that are no letters differ, and
// the comparison ends at a terminator both texts share.
TEST(PlatformText, CaseInsensitiveCompareFoldsLettersOnly)
{
    struct compare_case {
        const char *a, *b;
        uint32_t n;
        bool equal;
    };
    // '[' is 0x5B and '{' is 0x7B, so folding by flipping bit 0x20 without a letter check would
    // call them equal. The rows with a count of 9 run past the shorter text and must stop at its
    // end.
    const compare_case cases[] = {
        {"SYNC", "sync", 4, true},     {"SyNc", "sYnC", 4, true},   {"ab", "ab", 9, true},
        {"ab", "abc", 9, false},       {"abc", "ab", 9, false},     {"abX", "abY", 2, true},
        {"@[\\]^", "`{|}~", 1, false}, {"[", "{", 1, false},       {"\xC1", "\xE1", 1, false},
        {"", "", 1, true},             {"Z", "z", 1, true},         {"A", "a", 0, true},
    };
    for (const compare_case &c : cases)
        EXPECT_EQ(ZNNCompareAsciiCaseInsensitively(c.a, c.b, c.n) != 0, c.equal) << c.a << " / " << c.b;
}

TEST(PlatformText, CaseInsensitiveSearchFindsTheFirstMatchInEitherCase)
{
    struct search_case {
        const char *text;
        const char *pattern;
        int32_t offset; // negative: not found
    };
    // Several rows fail after a partial match. In "aaab" the try at 0 breaks on the third
    // character, and the search has to resume at 1, not behind the part that matched. In the row
    // with bytes above 0x7F, folding 0xA9 to 0x89 would give a false match at 0 instead of 3.
    const search_case cases[] = {
        {"abc", "", 0},
        {"", "a", -1},
        {"ab", "abc", -1},
        {"xxSyNc", "sync", 2},
        {"SYNC sync", "sync", 0},
        {"sYsync", "SYNC", 2},
        {"aaab", "AAB", 1},
        {"<p><SYNC Start=5", "<sync start=", 3},
        {"<p <q", "<SYNC", -1},
        {"end matchES", "es", 9},
        {"almost es", "ess", -1},
        {"\xc3\xa9X\xc3\x89x", "\xc3\x89X", 3},
        {"[x]y", "]Y", 2},
    };
    for (const search_case &c : cases) {
        // Fresh for each row, so a pointer from an earlier match cannot pass for this one.
        char *found = nullptr;
        const int32_t offset = ZNFindAsciiStringCaseInsensitively(c.text, c.pattern, &found);
        EXPECT_EQ(offset, c.offset < 0 ? -1 : c.offset) << c.text << " / " << c.pattern;
        if (c.offset >= 0)
            EXPECT_EQ(found, c.text + c.offset) << c.text << " / " << c.pattern;
        else
            EXPECT_EQ(found, nullptr) << c.text << " / " << c.pattern;
    }
}

// Collects lines until a read returns something other than ZN_OK, so an error ends the list just
// as the end of the data does. The capacity includes the terminator: with 4, a piece holds at most
// three characters.
std::vector<std::string> read_all(ZNfile f, uint32_t capacity)
{
    std::vector<std::string> lines;
    std::vector<char> buf(capacity);
    while (ZNReadLineFile(f, buf.data(), capacity) == ZN_OK)
        lines.emplace_back(buf.data());
    return lines;
}

TEST(PlatformLineReader, SplitsLongLinesKeepsCrAndEndsWithoutFinalLf)
{
    testsupport::MemoryFile f("abcdefgh\r\nxy\n\nend");
    // The piece "gh\r" fills the buffer, yet its LF is still consumed and no empty line follows
    // it. The one empty string comes from the blank line.
    EXPECT_EQ(read_all(f.get(), 4), (std::vector<std::string>{"abc", "def", "gh\r", "xy", "", "end"}));
}

TEST(PlatformLineReader, LineFillingTheBufferExactlyConsumesItsLf)
{
    // If the LF behind a full buffer stayed unread, an empty line would appear after "abc".
    testsupport::MemoryFile f("abc\ndef\n");
    EXPECT_EQ(read_all(f.get(), 4), (std::vector<std::string>{"abc", "def"}));
}

TEST(PlatformLineReader, DropModeSkipsTheRestOfALongLine)
{
    zn_faults_reset();
    zn_platform_set_long_line_mode(ZN_LONG_LINE_DROP);
    testsupport::MemoryFile f("abcdefgh\nxy\n");
    // Only "abc" fits, "defgh" is skipped up to its LF, and the next read starts at "xy".
    // Splitting would have given "def" and "gh" in between.
    EXPECT_EQ(read_all(f.get(), 4), (std::vector<std::string>{"abc", "xy"}));
    zn_faults_reset();
}

TEST(PlatformLineReader, RealFileAcrossChunkBoundariesWithSeekAndPosition)
{
    // Lines of varied length well past the reader's 64 KiB chunk.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; i++) {
        // Lengths run from 0 to 22, so empty lines occur too and line ends fall at shifting places
        // relative to a chunk boundary. The text comes to about 240,000 bytes.
        std::string line(size_t(i % 23), char('a' + i % 26));
        expected.push_back(line);
        text += line + "\n";
    }
    std::string path = std::string(TEXTSUBS_TEST_BINARY_DIR) + "/platform_chunks.txt";
    // Binary mode keeps each LF a single byte, so offsets in the string are offsets in the file.
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fclose(fp);

    ZNfile f = nullptr;
    ASSERT_EQ(ZNOpenFile(path.c_str(), &f), ZN_OK);
    EXPECT_EQ(read_all(f, 128), expected);
    uint64_t pos = 0;
    EXPECT_EQ(ZNGetCurrentPositionOfFile(f, &pos), ZN_OK);
    // The position counts the bytes handed out as lines, LFs included.
    EXPECT_EQ(pos, text.size());

    // Seek back into a far chunk and read one line there.
    size_t offset = text.find('\n', 100000) + 1;
    ASSERT_EQ(ZNSeekFile(f, offset, 0), ZN_OK);
    char buf[64];
    ASSERT_EQ(ZNReadLineFile(f, buf, sizeof buf), ZN_OK);
    EXPECT_EQ(std::string(buf), text.substr(offset, text.find('\n', offset) - offset));
    EXPECT_EQ(ZNGetCurrentPositionOfFile(f, &pos), ZN_OK);
    // The position must be just past this line's LF, not at the end of whatever was buffered.
    EXPECT_EQ(pos, text.find('\n', offset) + 1);
    EXPECT_EQ(ZNCloseFile(f), ZN_OK);

    // Starts as a non-null value, so the null below shows that a failed open clears the handle.
    ZNfile missing = reinterpret_cast<ZNfile>(1);
    EXPECT_EQ(ZNOpenFile("/nonexistent/textsubs", &missing), ZN_ERROR);
    EXPECT_EQ(missing, nullptr);
    std::remove(path.c_str());
}

TEST(PlatformLineReader, ReadingOnFromAFarSeekCrossesIntoFullChunks)
{
    // After a seek away from the chunk in hand the reader takes a short chunk
    // first; lines read on from there, across both kinds of chunk, and seeks
    // into the short one must all land where the file says.
    std::string text;
    // Since 7 and 61 share no factor, each length from 0 to 60 comes up once in 61 lines. The text
    // is about 930,000 bytes, enough for the farthest target below.
    for (int i = 0; i < 30000; i++)
        text += std::string(size_t(i * 7 % 61), char('a' + i % 26)) + "\n";
    std::string path = std::string(TEXTSUBS_TEST_BINARY_DIR) + "/platform_far_seek.txt";
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fclose(fp);

    ZNfile f = nullptr;
    ASSERT_EQ(ZNOpenFile(path.c_str(), &f), ZN_OK);
    char buf[128];
    // The targets jump forward, back, far forward and nearly to the start, so each seek leaves the
    // region just read.
    for (size_t target : {size_t(300000), size_t(90000), size_t(700000), size_t(5)}) {
        // Moves on to the first line start after the target, since the comparison below needs
        // whole lines.
        const size_t offset = text.find('\n', target) + 1;
        ASSERT_EQ(ZNSeekFile(f, offset, 0), ZN_OK);
        // 200 lines run past the short chunk and into a full one.
        size_t at = offset;
        for (int line = 0; line < 200 && at < text.size(); line++) {
            const size_t end = text.find('\n', at);
            ASSERT_EQ(ZNReadLineFile(f, buf, sizeof buf), ZN_OK) << "from " << offset;
            ASSERT_EQ(std::string(buf), text.substr(at, end - at)) << "line " << line << " from " << offset;
            at = end + 1;
        }
        uint64_t pos = 0;
        EXPECT_EQ(ZNGetCurrentPositionOfFile(f, &pos), ZN_OK);
        EXPECT_EQ(pos, at);
        // Back behind the chunk in hand, to a line of the short chunk read first.
        const size_t again = text.find('\n', offset + 100) + 1;
        ASSERT_EQ(ZNSeekFile(f, again, 0), ZN_OK);
        ASSERT_EQ(ZNReadLineFile(f, buf, sizeof buf), ZN_OK);
        EXPECT_EQ(std::string(buf), text.substr(again, text.find('\n', again) - again));
    }
    EXPECT_EQ(ZNCloseFile(f), ZN_OK);
    std::remove(path.c_str());
}

} // namespace
