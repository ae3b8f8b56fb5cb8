// [Script Info] keys: matching, value offsets, conversions and the key table.
#include "support/script_header.h"

#include <string>

#include "ssa/script_info.h"

using testsupport::LibraryTest;
using testsupport::ParsedHeader;

namespace {

class ScriptInfoKeys : public LibraryTest {};

template <char (textsubs_header::*Field)[TEXTSUBS_TEXT_FIELD_SIZE]> std::string text_of(const textsubs_header &h)
{
    return h.*Field;
}
template <uint32_t textsubs_header::*Field> std::string number_of(const textsubs_header &h)
{
    return std::to_string(h.*Field);
}
std::string synch_point_of(const textsubs_header &h) { return std::to_string(h.synch_point); }
std::string version_of(const textsubs_header &h) { return std::to_string(h.script_version); }

struct KeyCase {
    const char *line;
    std::string (*field)(const textsubs_header &);
    std::string expected;
};

TEST_F(ScriptInfoKeys, EachKeyStoresItsValue)
{
    const std::string long_value(100, 'v');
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
    EXPECT_EQ(p.header().script_version, 63 - 5) << "only the '+' of the stored text count";
}

TEST_F(ScriptInfoKeys, AValueEndingAtTheColonIsEmptyWhateverTheLineBefore)
{
    ParsedHeader p("[Script Info]\nOriginal Script: someone\nTitle:\n");
    EXPECT_STREQ(p.header().title, "");
}

TEST_F(ScriptInfoKeys, UnsetKeysStayZeroAndUnknownKeysAreIgnored)
{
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
    ASSERT_EQ(textsubs::SCRIPT_INFO_KEY_COUNT, 15u);
    for (uint32_t i = 0; i < textsubs::SCRIPT_INFO_KEY_COUNT; i++) {
        const textsubs::script_info_key &key = SCRIPT_INFO_KEYS[i];
        EXPECT_EQ(key.length, ZNasciiLength(key.key)) << key.key;
        EXPECT_EQ(key.key[key.length - 1], ':') << key.key;
        for (uint32_t j = 0; j < textsubs::SCRIPT_INFO_KEY_COUNT; j++) {
            if (i == j)
                continue;
            const textsubs::script_info_key &other = SCRIPT_INFO_KEYS[j];
            EXPECT_FALSE(ZNNCompareAsciiCaseInsensitively(other.key, key.key, key.length))
                << key.key << " is a prefix of " << other.key;
        }
    }
}

} // namespace
