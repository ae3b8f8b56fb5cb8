// SPDX-License-Identifier: MIT
// Override tags and the karaoke fill through whole rendered SubStation
// lines: runs, their karaoke times and transforms, and the line's placement.
#include "support/render_support.h"
#include "support/tag_block_support.h"
#include "support/test_support.h"

#include <string>
#include <vector>

#include "zn_platform_ref.h"

using testsupport::BareHandle;
using testsupport::LibraryTest;
using testsupport::RenderedLine;

namespace {

class SsaTagLines : public LibraryTest {};

constexpr uint32_t ALPHA = 0xFF000000u;

TEST_F(SsaTagLines, KaraokeLineWithPlacementAndATransform)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(),
                       "Dialogue: 0,0:00:01.00,0:00:05.00,Default,,0,0,0,karaoke,"
                       "{\\an8\\pos(320,40)\\fad(200,300)}{\\k50}Ka{\\kf80}ra{\\t(0,500,\\fs40\\1c&H0000FF&)}o"
                       "{\\ko30}ke",
                       64, 0, 1000, 5000),
              ZN_OK);
    EXPECT_EQ(r.output(), "Karaoke");
    ASSERT_EQ(r.run_texts(), (std::vector<std::string>{"Ka", "ra", "o", "ke"}));
    struct Syllable {
        uint32_t kind, start, end;
    };
    // "ra" and "o" are one fill syllable of 800 ms split by the transform's
    // block: 2 and 1 bytes.
    const Syllable syllables[] = {
        {KARAOKE_INSTANT, 1000, 1500},
        {KARAOKE_FILL, 1500, 2033},
        {KARAOKE_FILL, 2033, 2300},
        {KARAOKE_OUTLINE, 2300, 2600},
    };
    for (uint32_t i = 0; i < r.count(); i++) {
        EXPECT_EQ(r.run(i).karaoke_on, 1) << i;
        EXPECT_EQ(r.run(i).karaoke_kind, syllables[i].kind) << i;
        EXPECT_EQ(r.run(i).karaoke_start, syllables[i].start) << i;
        EXPECT_EQ(r.run(i).karaoke_end, syllables[i].end) << i;
        EXPECT_EQ(r.run(i).transform_count, i == 2 ? 1u : 0u) << i;
    }
    const textsubs_run_state &t = *r.run(2).transforms[0];
    EXPECT_EQ(t.t1, 1000u);
    EXPECT_EQ(t.t2, 1500u);
    EXPECT_EQ(t.font_size, 40u);
    EXPECT_EQ(t.primary_colour, (r.run(2).state.primary_colour & ALPHA) | 0xFF0000u);
    EXPECT_EQ(r.run(3).state.font_size, r.run(2).state.font_size) << "the run itself is not transformed";

    EXPECT_EQ(r->style.halign, ALIGN_CENTER);
    EXPECT_EQ(r->style.valign, VALIGN_TOP);
    EXPECT_EQ(r->has_pos, 1);
    EXPECT_EQ(r->pos_x, 320);
    EXPECT_EQ(r->pos_y, 40);
    EXPECT_EQ(r->has_fade, 1);
    EXPECT_EQ(r->fade_t1, 1000u);
    EXPECT_EQ(r->fade_t2, 1200u);
    EXPECT_EQ(r->fade_t3, 4700u);
    EXPECT_EQ(r->fade_t4, 5000u);
    EXPECT_EQ(r->has_move, 0);
    EXPECT_TRUE(r.guard_intact());
}

// A transform record whose allocation fails inside a rendered line is
// skipped; the runs around it are still handed out and nothing leaks
// (fixture). Allocations: run "a", the record (fails), run "b".
TEST_F(SsaTagLines, FailedTransformInALineLeavesNoTrace)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    zn_fault_fail_nth(ZN_FAULT_MALLOC, 2, ZN_OK, 0);
    ASSERT_EQ(r.render(h.get(), "0,0,Default,,0,0,0,,a{\\t(\\fs40)\\bord4}b", 64, 0, 1000, 2000), ZN_OK);
    ASSERT_EQ(r.run_texts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.run(1).transform_count, 0u);
    EXPECT_EQ(r.run(1).state.border, 4u);
}

// A transform record handed out with a run belongs to the caller: a later
// block read with the inside-transform flag finds no record being filled in
// the run being built and must not write into the handed-out one.
TEST_F(SsaTagLines, HandedOutTransformIsNoLongerFilled)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "{\\t(\\fs40)}Hi", 64, 0, 1000, 2000), ZN_OK);
    ASSERT_EQ(r.count(), 1u);
    ASSERT_EQ(r.run(0).transform_count, 1u);
    const textsubs_run_state handed_out = *r.run(0).transforms[0];
    char block[] = "\\fs50\\bord9";
    ASSERT_EQ(parse_ssa_tags(h.get(), block, &r.line(), 1, 1000, 2000), ZN_OK);
    testsupport::expect_same_state(handed_out, *r.run(0).transforms[0]);
}

// A font name set by a tag points into the caller's line text.
TEST_F(SsaTagLines, FontNamePointsIntoTheLineText)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "a{\\fnSerif Bold\\i1}b"), ZN_OK);
    ASSERT_EQ(r.count(), 2u);
    const char *name = r.run(1).state.font_name;
    EXPECT_STREQ(name, "Serif Bold");
    EXPECT_GE(name, r.text().data());
    EXPECT_LT(name, r.text().data() + r.text().size());
}

// The karaoke sample opened from its file: every entry rendered with the
// script's styles, karaoke times spread, transforms and placement.
class KaraokeSample : public LibraryTest {
  protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_EQ(ZNOpenFile(TEXTSUBS_TEST_DATA_DIR "/../../examples/samples/karaoke.ass", &file_), ZN_OK);
        textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 25, 1};
        ASSERT_EQ(zntextsubs_open(file_, &profile, &handle_), ZN_OK);
    }
    void TearDown() override
    {
        zntextsubs_close(handle_);
        if (file_)
            ZNCloseFile(file_);
        LibraryTest::TearDown();
    }

    void render_current(RenderedLine &r)
    {
        textsubs_raw_entry raw = {};
        ASSERT_EQ(zntextsubs_get_current_entry(handle_, &raw), ZN_OK);
        ASSERT_EQ(r.render(handle_, raw.text, 256, 0, raw.start_ms, raw.end_ms), ZN_OK);
    }

    ZNfile file_ = nullptr;
    textsubs_context *handle_ = nullptr;
};

struct SampleRun {
    std::string text;
    uint32_t kind, start, end, transforms;
};

void expect_runs(const RenderedLine &r, const std::vector<SampleRun> &runs)
{
    ASSERT_EQ(r.count(), runs.size());
    for (uint32_t i = 0; i < r.count(); i++) {
        EXPECT_EQ(r.run_text(i), runs[i].text) << i;
        EXPECT_EQ(r.run(i).karaoke_kind, runs[i].kind) << i;
        EXPECT_EQ(r.run(i).karaoke_start, runs[i].start) << i;
        EXPECT_EQ(r.run(i).karaoke_end, runs[i].end) << i;
        EXPECT_EQ(r.run(i).transform_count, runs[i].transforms) << i;
    }
}

TEST_F(KaraokeSample, EveryEntryRendersWithItsRunsAndTransforms)
{
    ASSERT_EQ(handle_->index_count, 3u);
    uint32_t end = 0;
    {
        SCOPED_TRACE("placed karaoke line");
        RenderedLine r;
        render_current(r);
        EXPECT_EQ(r.output(), "Karaoke");
        expect_runs(r, {{"Ka", KARAOKE_INSTANT, 1000, 1500, 0},
                        {"ra", KARAOKE_FILL, 1500, 2033, 0},
                        {"o", KARAOKE_FILL, 2033, 2300, 1},
                        {"ke", KARAOKE_OUTLINE, 2300, 2600, 0}});
        EXPECT_STREQ(r.run(0).state.font_name, "Serif");
        EXPECT_EQ(r.run(2).transforms[0]->font_size, 40u);
        EXPECT_EQ(r.run(2).transforms[0]->t2, 1500u);
        EXPECT_EQ(r->style.valign, VALIGN_TOP);
        EXPECT_EQ(r->pos_x, 320);
        EXPECT_EQ(r->fade_t3, 4700u);
    }
    ASSERT_EQ(zntextsubs_next_entry(handle_, &end), ZN_OK);
    {
        SCOPED_TRACE("fill syllables split by emphasis");
        RenderedLine r;
        render_current(r);
        EXPECT_EQ(r.output(), "Hello world!");
        expect_runs(r, {{"Hel", KARAOKE_FILL, 6000, 6300, 0},
                        {"lo", KARAOKE_FILL, 6300, 6500, 0},
                        {" ", KARAOKE_FILL, 6500, 6600, 0},
                        {"wor", KARAOKE_FILL, 6600, 7200, 0},
                        {"ld", KARAOKE_FILL, 7200, 7600, 0},
                        {"!", KARAOKE_INSTANT, 7600, 7800, 0}});
    }
    ASSERT_EQ(zntextsubs_next_entry(handle_, &end), ZN_OK);
    {
        SCOPED_TRACE("movement, rotation and a reset to a named style");
        RenderedLine r;
        render_current(r);
        EXPECT_EQ(r.output(), "Moving on");
        expect_runs(r, {{"Moving", KARAOKE_INSTANT, 0, 0, 1}, {" on", KARAOKE_INSTANT, 0, 0, 0}});
        EXPECT_EQ(r->has_move, 1);
        EXPECT_EQ(r->move_t1, 11000u);
        EXPECT_EQ(r->move_t2, 14000u);
        EXPECT_EQ(r.run(0).transforms[0]->rotate_z, -10);
        EXPECT_STREQ(r.run(1).state.font_name, "Serif");
        EXPECT_EQ(r.run(1).state.font_size, 30u);
        EXPECT_EQ(r.run(1).state.primary_colour, 0xFF00FF00u);
    }
}

} // namespace
