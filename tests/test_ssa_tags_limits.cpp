// SPDX-License-Identifier: MIT
// Override tags at their edges: movements, fades and positions that run out
// of separators, the transform forms and the 16-per-run limit, nested
// transforms, failed record allocations and hostile blocks.
#include "support/tag_block_support.h"

#include <string>
#include <vector>

using testsupport::TagBlockTest;
using testsupport::TagSnapshot;

namespace {

class TagSeparators : public TagBlockTest {};
class Transforms : public TagBlockTest {};
class HostileBlocks : public TagBlockTest {};

std::string repeat(const std::string &piece, int times)
{
    std::string s;
    for (int i = 0; i < times; i++)
        s += piece;
    return s;
}

// Numbers whose separator was found stay stored as read; the rest of the
// tag is dropped, no flag is set and no time is shifted.
TEST_F(TagSeparators, MovementStopsWhereItsSeparatorsRunOut)
{
    run_cases({
        {"\\move(1,2)", [](TagSnapshot &s, const char *) { s.move_x1 = 1; }},
        {"\\move(1,2,3", [](TagSnapshot &s, const char *) { s.move_x1 = 1, s.move_y1 = 2; }},
        {"\\move(1,2,3,4", [](TagSnapshot &s, const char *) { s.move_x1 = 1, s.move_y1 = 2, s.move_x2 = 3; }},
        {"\\move(1,2,3,4,500",
         [](TagSnapshot &s, const char *) { s.move_x1 = 1, s.move_y1 = 2, s.move_x2 = 3, s.move_y2 = 4; }},
        {"\\move(1,2,3,4,500,1500",
         [](TagSnapshot &s, const char *) {
             s.move_x1 = 1, s.move_y1 = 2, s.move_x2 = 3, s.move_y2 = 4;
             s.move_t1 = 500; // not shifted by the line's start
         }},
        {"\\move(", [](TagSnapshot &, const char *) {}},
    });
    // A partial movement after a complete one replaces x1 only.
    seed();
    parse("\\move(10,20,30,40,500,1500)");
    TagSnapshot want = snapshot();
    parse("\\move(1,2)");
    want.move_x1 = 1;
    testsupport::expect_same(want, snapshot());
}

TEST_F(TagSeparators, SevenValueFadeStopsWhereItsSeparatorsRunOut)
{
    run_cases({
        {"\\fade(255,0,255,0,300,2700",
         [](TagSnapshot &s, const char *) {
             s.fade_a1 = 0, s.fade_a2 = 255, s.fade_a3 = 0;
             s.fade_t1 = 0, s.fade_t2 = 300; // as read
         }},
        {"\\fade(255,0,255,0,300,2700,3000",
         [](TagSnapshot &s, const char *) {
             s.fade_a1 = 0, s.fade_a2 = 255, s.fade_a3 = 0;
             s.fade_t1 = 0, s.fade_t2 = 300, s.fade_t3 = 2700;
         }},
        {"\\fade(100", [](TagSnapshot &, const char *) {}},
        {"\\fade(100,", [](TagSnapshot &s, const char *) { s.fade_a1 = 155; }},
        // A transparency above 255 wraps like the 32-bit subtraction it is.
        {"\\fade(256,", [](TagSnapshot &s, const char *) { s.fade_a1 = 0xFFFFFFFFu; }},
    });
}

TEST_F(TagSeparators, TwoValueFadeAlwaysFadesTheWholeLine)
{
    const auto fade = [](uint32_t in, uint32_t out) {
        return [in, out](TagSnapshot &s, const char *) {
            s.fade_a1 = 0, s.fade_a2 = 255, s.fade_a3 = 0;
            s.fade_t1 = 5000, s.fade_t2 = 5000 + in, s.fade_t3 = 8000 - out, s.fade_t4 = 8000;
            s.has_fade = 1;
        };
    };
    run_cases({
        {"\\fad(300", fade(0, 0)},       // without the "," neither is read
        {"\\fad(300,200", fade(300, 0)}, // without the ")" no fade-out
        {"\\fad(,200)", fade(0, 200)},
        {"\\fad", fade(0, 0)},
        {"\\FAD(300,200)", fade(300, 200)},
        {"\\fade", fade(0, 0)}, // no "(": row 24 reads the "e" as no number
    });
}

TEST_F(TagSeparators, PositionNeedsItsComma)
{
    const auto at = [](int32_t x, int32_t y) {
        return [x, y](TagSnapshot &s, const char *) { s.pos_x = x, s.pos_y = y, s.has_pos = 1; };
    };
    run_cases({
        {"\\pos(100)", [](TagSnapshot &, const char *) {}},
        {"\\pos(", [](TagSnapshot &, const char *) {}},
        {"\\pos(100,", at(100, 0)},
        {"\\pos(100,200", at(100, 20)}, // the last character goes, whatever it is
        {"\\pos(,)", at(0, 0)},
    });
}

TEST_F(Transforms, FormsByCommaCount)
{
    struct FormCase {
        const char *block;
        uint32_t t1, t2, font_size;
    };
    const FormCase cases[] = {
        {"\\t(\\fs40)", 5000, 8000, 40},
        {"\\t(0.5,\\fs40)", 5000, 8000, 40},
        {"\\t(500,1000,\\fs40)", 5500, 6000, 40},
        {"\\t(500,1000,0.5,\\fs40)", 5500, 6000, 40},
        {"\\t(\\fs40,\\fs50)", 5000, 8000, 50}, // a comma after the first "\" is not counted
        {"\\t()", 5000, 8000, 20},
        {"\\t(500,1000)", 5000, 8000, 20}, // one comma: "1000)" are inner "tags"
        // Times as most scripts write them, read in one walk, and beside
        // them: nine digits, a saturating ten, blanks, another opening
        // character, a third comma.
        {"\\t(123456789,1000,\\fs40)", 123461789, 6000, 40},
        {"\\t(9999999999,1000,\\fs40)", 5000u + UINT32_MAX, 6000, 40},
        {"\\t( 500, 1000,\\fs40)", 5500, 6000, 40},
        {"\\t[500,1000,\\fs40)", 5500, 6000, 40},
        {"\\t(500,1000,,\\fs40)", 5500, 6000, 40},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.block);
        seed();
        const textsubs_run_state before = run().state;
        parse(c.block);
        ASSERT_EQ(run().transform_count, 1u);
        textsubs_run_state want = before;
        want.t1 = c.t1;
        want.t2 = c.t2;
        want.font_size = c.font_size;
        testsupport::expect_same_state(want, transform(0));
        testsupport::expect_same_state(before, run().state);
    }
    for (const char *skipped : {"\\t(0,500,1,2,\\fs40)", "\\t(,,,,)"}) {
        seed();
        parse(skipped);
        EXPECT_EQ(run().transform_count, 0u) << skipped;
    }
}

TEST_F(Transforms, InnerTagsChangeTheRecordAndTheLineButNotTheRun)
{
    const textsubs_run_state before = run().state;
    parse("\\t(500,1000,\\1c&H00FF00&\\an8\\k20\\r)\\bord7");
    ASSERT_EQ(run().transform_count, 1u);
    const textsubs_run_state &record = transform(0);
    EXPECT_EQ(record.t1, 5500u);
    EXPECT_EQ(record.t2, 6000u);
    EXPECT_EQ(record.primary_colour, line().style.primary_colour) << "the reset came after the colour";
    EXPECT_EQ(record.border, before.border);
    EXPECT_EQ(run().state.primary_colour, before.primary_colour);
    EXPECT_EQ(run().state.border, 7u);
    EXPECT_EQ(line().style.halign, ALIGN_CENTER);
    EXPECT_EQ(line().style.valign, VALIGN_TOP);
    EXPECT_EQ(run().karaoke_end, 5200u);
    EXPECT_EQ(handle()->karaoke_clock, 5200u);

    seed();
    parse("\\t(500,1000,\\1c&H00FF00&)");
    EXPECT_EQ(transform(0).primary_colour, 0xFF00FF00u);
}

// A transform among a transform's inner tags has no slot of its own: it adds
// no record, and every counted record is one of its own.
TEST_F(Transforms, NestedTransformIsSkipped)
{
    parse("\\t(\\t(\\fs40))");
    ASSERT_EQ(run().transform_count, 1u);
    EXPECT_EQ(transform(0).font_size, 20u);

    seed();
    parse("\\t(\\fs30\\t(\\fs40)\\bord9)\\t(\\shad5)");
    ASSERT_EQ(run().transform_count, 2u);
    EXPECT_EQ(transform(0).font_size, 30u);
    EXPECT_EQ(run().state.border, 9u) << "the first \")\" ended the outer transform";
    EXPECT_EQ(transform(1).shadow, 5u);
    EXPECT_NE(run().transforms[0], run().transforms[1]);

    seed();
    parse(repeat("\\t(\\t(\\fs1)\\t(\\fs2))", 20));
    EXPECT_EQ(run().transform_count, 16u);
    for (uint32_t i = 0; i < 16; i++) {
        for (uint32_t j = 0; j < i; j++)
            ASSERT_NE(run().transforms[i], run().transforms[j]);
    }
}

TEST_F(Transforms, AtMost16PerRun)
{
    parse(repeat("\\t(\\fs40)", 16) + "\\t(\\an8\\k10)\\bord3");
    EXPECT_EQ(run().transform_count, 16u);
    EXPECT_EQ(line().style.valign, VALIGN_BOTTOM) << "the 17th's inner tags are not read";
    EXPECT_EQ(run().karaoke_on, 0);
    EXPECT_EQ(run().state.border, 3u);
    // The limit holds across blocks of the same run.
    seed();
    for (int i = 0; i < 20; i++)
        parse("\\t(\\fs40)");
    EXPECT_EQ(run().transform_count, 16u);
}

TEST_F(Transforms, UnclosedTransformEndsTheBlock)
{
    run_cases({
        {"\\fs30\\t(\\fs40\\bord9", [](TagSnapshot &s, const char *) { s.state.font_size = 30; }},
        {"\\test\\bord9", [](TagSnapshot &, const char *) {}},
        {"\\t", [](TagSnapshot &, const char *) {}},
    });
}

// A record that cannot be allocated is skipped with its inner tags; the tags
// after it still apply, and nothing is left allocated (fixture).
TEST_F(Transforms, FailedRecordAllocationIsSkipped)
{
    zn_fault_fail_nth(ZN_FAULT_MALLOC, 1, ZN_OK, 0);
    parse("\\t(\\fs40\\an8)\\t(\\fs50)\\bord5");
    ASSERT_EQ(run().transform_count, 1u);
    EXPECT_EQ(transform(0).font_size, 50u);
    EXPECT_EQ(run().state.border, 5u);
    EXPECT_EQ(line().style.valign, VALIGN_BOTTOM);

    seed();
    zn_fault_fail_nth(ZN_FAULT_MALLOC, 1, ZN_OK, 1);
    parse(repeat("\\t(\\fs40)", 20));
    EXPECT_EQ(run().transform_count, 0u);
}

// Called with the inside-transform flag, a block fills the record at
// transform_count. With no free slot the look-changing tags go nowhere.
TEST_F(Transforms, InsideTransformFlagFillsTheRecordAtTheCount)
{
    textsubs_run_state *record = static_cast<textsubs_run_state *>(ZNMalloc(sizeof(textsubs_run_state)));
    ASSERT_NE(record, nullptr);
    *record = run().state;
    run().transforms[0] = record;
    const textsubs_run_state before = run().state;
    parse("\\fs40\\an8", 1);
    EXPECT_EQ(record->font_size, 40u);
    EXPECT_EQ(line().style.valign, VALIGN_TOP);
    testsupport::expect_same_state(before, run().state);
    ZNFree(record);

    seed();
    parse(repeat("\\t(\\fs40)", 16));
    std::vector<textsubs_run_state> records;
    for (uint32_t i = 0; i < 16; i++)
        records.push_back(transform(i));
    const textsubs_run_state full_before = run().state;
    parse("\\fs60\\bord8\\an8", 1);
    testsupport::expect_same_state(full_before, run().state);
    for (uint32_t i = 0; i < 16; i++)
        testsupport::expect_same_state(records[i], transform(i));
    EXPECT_EQ(line().style.valign, VALIGN_TOP);
}

// Every cut of a rich block, each in a buffer of exactly its size, so that
// the sanitizers see any byte read or written past the block.
TEST_F(HostileBlocks, EveryCutOfARichBlockStaysInside)
{
    const std::string rich =
        "\\an8\\fscx150\\fscy50\\fsp2\\fs40\\fnSerif\\frz-30\\bord5\\shad2\\c&H0000FF&\\cFF\\1c&H00FF00&"
        "\\2c&H1&\\3c&H2&\\4c&H3&\\alpha&H80&\\1a&H1&\\2a&H2&\\3a&H3&\\4a&H4&\\pos(1,2)"
        "\\move(1,2,3,4,5,6)\\move(1,2,3,4)\\fade(1,2,3,4,5,6,7)\\fad(1,2)\\fad3\\kf10\\ko10\\K10\\k10"
        "\\b1\\i1\\u1\\s1\\a5\\q2\\t(1,2,3,\\fs9\\t(\\fs8))\\t(\\c&H1&)\\rAlt\\r";
    for (size_t cut = 0; cut <= rich.size(); cut++) {
        seed();
        std::vector<char> block(rich.begin(), rich.begin() + cut);
        block.push_back('\0');
        ASSERT_EQ(parse_ssa_tags(handle(), block.data(), &line(), 0, LINE_START, LINE_END), ZN_OK);
        ASSERT_LE(run().transform_count, 2u) << cut;
        // Whatever font name the block set points inside it.
        const char *name = run().state.font_name;
        if (name != handle()->base_style.font_name && name != line().style.font_name) {
            ASSERT_GE(name, block.data()) << cut;
            ASSERT_LE(name, block.data() + cut) << cut;
        }
        free_transforms();
    }
}

TEST_F(HostileBlocks, TagsCutAtTheBlockEnd)
{
    for (const char *block : {"\\", "\\c&H", "\\1c&H", "\\alpha&H", "\\pos(", "\\pos(,", "\\move(", "\\move(,,,",
                              "\\move(,,,,", "\\move(,,,,,", "\\fade(", "\\fade(,,,,,,", "\\fad(", "\\fad(,",
                              "\\fr", "\\frz", "\\fn", "\\k", "\\kf", "\\K", "\\r", "\\t(", "\\t)", "\\t(,", "\\an",
                              "\\a", "\\q", "\\b", "&", ")", ",", "t"}) {
        SCOPED_TRACE(block);
        seed();
        const std::string text(block);
        std::vector<char> copy(text.begin(), text.end());
        copy.push_back('\0');
        EXPECT_EQ(parse_ssa_tags(handle(), copy.data(), &line(), 0, LINE_START, LINE_END), ZN_OK);
    }
    // "\t)" is a whole transform: "t" and its ")", no inner tags.
    seed();
    parse("\\t)");
    EXPECT_EQ(run().transform_count, 1u);
}

TEST_F(HostileBlocks, ThousandsOfTagsInOneBlock)
{
    parse(repeat("\\b1\\b0", 20000) + "\\fs33");
    EXPECT_EQ(run().state.font_size, 33u);
    seed();
    parse(repeat("\\t(\\fs1)", 5000) + "\\bord4");
    EXPECT_EQ(run().transform_count, 16u);
    EXPECT_EQ(run().state.border, 4u);
    seed();
    parse(repeat("\\k1", 10000));
    EXPECT_EQ(handle()->karaoke_clock, 5000u + 10u * 10000u);
    seed();
    parse(repeat("\\", 50000));
    parse(repeat("\\t(", 5000)); // no ")": the first ends the block
    EXPECT_EQ(run().transform_count, 0u);
}

} // namespace
