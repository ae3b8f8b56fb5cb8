// SPDX-License-Identifier: MIT
// SubRip's HTML-style tags on the run being built.
#include "support/render_support.h"
#include "support/test_support.h"

#include <cstring>
#include <string>

using testsupport::BareHandle;
using testsupport::LibraryTest;

namespace {

// Feeds parse_srt_tags the text of one tag at a time and checks the run state in the handle's
// segment. One test walks a table of flags and colours before and after each tag and demands that
// the rest of the state stays the same. The other looks at the tag buffer itself, which the parser
// may shorten in place.
class SrtTags : public LibraryTest {};

constexpr uint8_t I = STYLE_FLAG_ITALIC, B = STYLE_FLAG_BOLD, U = STYLE_FLAG_UNDERLINE;
constexpr uint8_t REGULAR = STYLE_FLAG_REGULAR, STRIKE = STYLE_FLAG_STRIKEOUT;

struct TagCase {
    const char *tag;
    uint8_t flags_before;
    uint32_t colour_before;
    uint8_t flags_after;
    uint32_t colour_after;
};

TEST_F(SrtTags, FlagsAndColours)
{
    // A lower-case first letter is enough for a flag, so "br" sets bold, while "B" does nothing;
    // font tags match in either case. A font colour replaces the low 24 bits and keeps the top
    // byte: 0x80FFFFFF with #FF0000 becomes 0x80FF0000. "/font" resets only with a colour after
    // it, and then sets all 32 bits.
    const TagCase cases[] = {
        {"i", REGULAR, 0xFFFFFFFF, REGULAR | I, 0xFFFFFFFF},
        {"b", STRIKE, 0xFFFFFFFF, STRIKE | B, 0xFFFFFFFF},
        {"u", 0, 0xFFFFFFFF, U, 0xFFFFFFFF},
        {"/i", I | B, 0xFFFFFFFF, B, 0xFFFFFFFF},
        {"/b", REGULAR | B, 0xFFFFFFFF, REGULAR, 0xFFFFFFFF},
        {"/u", U | STRIKE, 0xFFFFFFFF, STRIKE, 0xFFFFFFFF},
        {"br", 0, 0xFFFFFFFF, B, 0xFFFFFFFF},
        {"big", 0, 0xFFFFFFFF, B, 0xFFFFFFFF},
        {"img src=x", 0, 0xFFFFFFFF, I, 0xFFFFFFFF},
        {"ul", 0, 0xFFFFFFFF, U, 0xFFFFFFFF},
        {"B", 0, 0xFFFFFFFF, 0, 0xFFFFFFFF},
        {"I", 0, 0xFFFFFFFF, 0, 0xFFFFFFFF},
        {"/B", B, 0xFFFFFFFF, B, 0xFFFFFFFF},
        {"/", I, 0xFFFFFFFF, I, 0xFFFFFFFF},
        {"", I, 0xFFFFFFFF, I, 0xFFFFFFFF},
        {"font color=\"#FF0000\"", I, 0xFFFFFFFF, I, 0xFFFF0000},
        {"font color=\"#FF0000\"", 0, 0x80FFFFFF, 0, 0x80FF0000},
        {"FONT COLOR=\"#00ff00\"", 0, 0xFFFFFFFF, 0, 0xFF00FF00},
        {"font color=\"#80FF0000\"", 0, 0xFFFFFFFF, 0, 0xFFFF0000},
        {"font color=\"#123456\" size=\"3\"", 0, 0xFFFFFFFF, 0, 0xFF123456},
        {"font color=\"#\"", 0, 0x40FFFFFF, 0, 0x40000000}, // no digits: the platform reads 0
        {"font color=\"#", 0, 0x40FFFFFF, 0, 0x40000000},
        {"/font", 0, 0xFF00FF00, 0, 0xFF00FF00},
        {"/font color", 0, 0x80000000, 0, 0xFFFFFFFF},
        {"/FONT COLOR=x", 0, 0x80000000, 0, 0xFFFFFFFF},
        {"font size=\"3\"", 0, 0xFF00FF00, 0, 0xFF00FF00},
        {"font color=\"red\"", 0, 0xFF00FF00, 0, 0xFF00FF00},
    };
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    for (const TagCase &c : cases) {
        SCOPED_TRACE(c.tag);
        textsubs_run_state &state = h->segment.state;
        // A known nonzero fill in every field makes a stray write show up in the memcmp below.
        std::memset(&state, 0x3C, sizeof state);
        state.flags = c.flags_before;
        state.primary_colour = c.colour_before;
        textsubs_run_state expected = state;
        expected.flags = c.flags_after;
        expected.primary_colour = c.colour_after;
        // The parser writes into its argument, so it gets a copy and not the string literal.
        std::string tag = c.tag;
        ASSERT_EQ(parse_srt_tags(h.get(), &tag[0], nullptr), ZN_OK);
        EXPECT_EQ(state.flags, c.flags_after);
        EXPECT_EQ(state.primary_colour, c.colour_after);
        EXPECT_EQ(std::memcmp(&state, &expected, sizeof state), 0) << "nothing else changes";
    }
}

TEST_F(SrtTags, FontColourCutsTheLastCharacter)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    char tag[] = "font color=\"#00FF00\"";
    ASSERT_EQ(parse_srt_tags(h.get(), tag, nullptr), ZN_OK);
    // The closing quote is cut, so the digits now end the string.
    EXPECT_STREQ(tag, "font color=\"#00FF00");
    char other[] = "b>";
    ASSERT_EQ(parse_srt_tags(h.get(), other, nullptr), ZN_OK);
    EXPECT_STREQ(other, "b>") << "other tags are left as they are";
}

} // namespace
