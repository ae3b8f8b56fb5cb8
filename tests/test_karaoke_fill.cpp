// SPDX-License-Identifier: MIT
// Fill-karaoke syllables split over several runs share their time by byte
// length: through whole rendered lines, and on line records built by hand
// for the group rules and the wide products.
#include "support/render_support.h"
#include "support/test_support.h"

#include <string>
#include <vector>

using testsupport::BareHandle;
using testsupport::LibraryTest;
using testsupport::RenderedLine;

namespace {

class KaraokeFill : public LibraryTest {};

struct Timed {
    std::string text;
    uint32_t kind;
    uint32_t start;
    uint32_t end;
};

struct FillCase {
    const char *label;
    std::string text; // the Text field of a SubStation line
    uint32_t line_start;
    std::vector<Timed> runs;
};

constexpr uint32_t I = KARAOKE_INSTANT;
constexpr uint32_t F = KARAOKE_FILL;
constexpr uint32_t O = KARAOKE_OUTLINE;

TEST_F(KaraokeFill, RenderedLinesShareEachSyllableByBytes)
{
    const FillCase cases[] = {
        {"two pieces", "{\\kf100}ab{\\i1}cde", 1000, {{"ab", F, 1000, 1400}, {"cde", F, 1400, 2000}}},
        {"three pieces", "{\\kf10}a{\\i1}b{\\i0}c", 0, {{"a", F, 0, 33}, {"b", F, 33, 66}, {"c", F, 66, 100}}},
        {"two syllables", "{\\kf50}ab{\\kf50}cd", 0, {{"ab", F, 0, 500}, {"cd", F, 500, 1000}}},
        {"upper-case K fills", "{\\K100}ab{\\b1}cd", 0, {{"ab", F, 0, 500}, {"cd", F, 500, 1000}}},
        {"two-byte character", "{\\kf100}\xC3\xA9{\\i1}ab", 0,
         {{"\xC3\xA9", F, 0, 500}, {"ab", F, 500, 1000}}},
        {"three-byte characters", "{\\kf100}\xE6\x97\xA5\xE6\x9C\xAC{\\i1}\xE8\xAA\x9E", 0,
         {{"\xE6\x97\xA5\xE6\x9C\xAC", F, 0, 666}, {"\xE8\xAA\x9E", F, 666, 1000}}},
        {"line break inside a run", "{\\kf100}a\\Nb{\\i1}c", 0, {{"a\nb", F, 0, 750}, {"c", F, 750, 1000}}},
        {"instant between fills", "{\\kf100}ab{\\k50}cd{\\kf100}ef{\\i1}g", 0,
         {{"ab", F, 0, 1000}, {"cd", I, 1000, 1500}, {"ef", F, 1500, 2166}, {"g", F, 2166, 2500}}},
        {"outline never changes", "{\\ko100}ab{\\i1}cd", 0, {{"ab", O, 0, 1000}, {"cd", O, 0, 1000}}},
        {"instant never changes", "{\\k100}ab{\\i1}cd", 0, {{"ab", I, 0, 1000}, {"cd", I, 0, 1000}}},
        {"no karaoke", "ab{\\i1}cd", 0, {{"ab", I, 0, 0}, {"cd", I, 0, 0}}},
    };
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.label);
        RenderedLine r;
        ASSERT_EQ(r.render(h.get(), "0,0,Default,,0,0,0,," + c.text, 256, 0, c.line_start, c.line_start + 9000),
                  ZN_OK);
        ASSERT_EQ(r.count(), c.runs.size());
        for (uint32_t i = 0; i < r.count(); i++) {
            EXPECT_EQ(r.run_text(i), c.runs[i].text) << i;
            EXPECT_EQ(r.run(i).karaoke_kind, c.runs[i].kind) << i;
            EXPECT_EQ(r.run(i).karaoke_start, c.runs[i].start) << i;
            EXPECT_EQ(r.run(i).karaoke_end, c.runs[i].end) << i;
        }
    }
}

// Runs as they stand before the fill: kind, start, end and byte length.
struct Piece {
    uint32_t kind;
    uint32_t start;
    uint32_t end;
    uint32_t length;
};

struct Shared {
    uint32_t start;
    uint32_t end;
};

struct RecordCase {
    const char *label;
    std::vector<Piece> before;
    std::vector<Shared> after;
};

void fill(const std::vector<Piece> &pieces, std::vector<textsubs_segment> &runs, textsubs_line &line)
{
    runs.assign(pieces.size(), textsubs_segment());
    uint32_t offset = 0;
    for (size_t i = 0; i < pieces.size(); i++) {
        runs[i].text_start = offset;
        offset += pieces[i].length;
        runs[i].text_end = offset;
        runs[i].karaoke_on = 1;
        runs[i].karaoke_kind = pieces[i].kind;
        runs[i].karaoke_start = pieces[i].start;
        runs[i].karaoke_end = pieces[i].end;
        line.segments[i] = &runs[i];
    }
    line.segment_count = uint32_t(pieces.size());
    EXPECT_EQ(fix_fill_karaoke(nullptr, &line), ZN_OK);
}

TEST_F(KaraokeFill, GroupRulesOnBuiltRecords)
{
    const RecordCase cases[] = {
        {"no runs", {}, {}},
        // A fill run whose end equals the last fill run's end continues its
        // group across a run of another kind, and so ends past that end.
        {"group continued across another kind",
         {{F, 0, 100, 2}, {I, 0, 100, 1}, {F, 0, 100, 2}},
         {{0, 100}, {0, 100}, {100, 200}}},
        {"same end, other start, continues",
         {{F, 0, 100, 1}, {F, 50, 100, 1}},
         {{0, 100}, {100, 150}}},
        {"other end starts a group", {{F, 0, 100, 1}, {O, 100, 200, 1}, {F, 100, 200, 1}},
         {{0, 100}, {100, 200}, {100, 200}}},
        {"empty runs keep their times", {{F, 0, 100, 0}, {F, 0, 100, 0}}, {{0, 100}, {0, 100}}},
        // Its end equals the walk's initial previous end: no group begins,
        // the total stays 0 and the runs keep their times.
        {"end with all bits set", {{F, 0, 0xFFFFFFFF, 1}, {F, 0, 0xFFFFFFFF, 1}},
         {{0, 0xFFFFFFFF}, {0, 0xFFFFFFFF}}},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<textsubs_segment> runs;
        std::unique_ptr<textsubs_line> line(new textsubs_line());
        fill(c.before, runs, *line);
        ASSERT_EQ(runs.size(), c.after.size());
        for (size_t i = 0; i < runs.size(); i++) {
            EXPECT_EQ(runs[i].karaoke_start, c.after[i].start) << i;
            EXPECT_EQ(runs[i].karaoke_end, c.after[i].end) << i;
            EXPECT_EQ(runs[i].karaoke_kind, c.before[i].kind) << i;
        }
    }
}

// 5000 bytes over 1000 s: offset × duration reaches 5 × 10^9, past 2^32.
// Formed in 32 bits the second run would end at 141006.
TEST_F(KaraokeFill, WideGroupsGetExactShares)
{
    std::vector<textsubs_segment> runs;
    std::unique_ptr<textsubs_line> line(new textsubs_line());
    fill({{F, 0, 1000000, 2500}, {F, 0, 1000000, 2500}}, runs, *line);
    EXPECT_EQ(runs[0].karaoke_start, 0u);
    EXPECT_EQ(runs[0].karaoke_end, 500000u);
    EXPECT_EQ(runs[1].karaoke_start, 500000u);
    EXPECT_EQ(runs[1].karaoke_end, 1000000u);

    fill({{F, 7, 4000000007u, 1}, {F, 7, 4000000007u, 2}}, runs, *line);
    EXPECT_EQ(runs[0].karaoke_end, 1333333340u);
    EXPECT_EQ(runs[1].karaoke_start, 1333333340u);
    EXPECT_EQ(runs[1].karaoke_end, 4000000007u);
}

} // namespace
