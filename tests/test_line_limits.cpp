// SPDX-License-Identifier: MIT
// The bounds of a rendered line: the output size, truncated characters, the
// run limit, failed run allocations, and transforms that no run takes.
#include "render/line_render.h"
#include "support/render_support.h"
#include "support/test_support.h"

#include <string>
#include <vector>

using testsupport::BareHandle;
using testsupport::LibraryTest;
using testsupport::RenderedLine;

namespace {

class LineLimits : public LibraryTest {};

std::string repeat(const std::string &piece, int times)
{
    std::string s;
    for (int i = 0; i < times; i++)
        s += piece;
    return s;
}

constexpr int64_t NO_RUN = -1;

struct SizeCase {
    const char *label;
    std::string input;
    uint32_t out_size;
    bool vertical;
    std::string output;
    int64_t run_end; // the only run's text_end, or NO_RUN
};

// Single-byte steps may fill the buffer, whose last byte the terminator then
// replaces; a step of several bytes goes in only when it ends before the
// last byte, else it is left out and the line ends there.
TEST_F(LineLimits, OutputSize)
{
    const SizeCase cases[] = {
        {"cut single-byte text", "abcdefgh", 5, false, "abcd", 5},
        {"exact fit", "abcd", 5, false, "abcd", 4},
        {"size one", "abc", 1, false, "", 1},
        {"escape fills the last byte", "abc\\N", 4, false, "abc", 4},
        {"three-byte character left out", "ab\xE2\x82\xAC", 5, false, "ab", 2},
        {"three-byte character fits", "ab\xE2\x82\xAC", 6, false, "ab\xE2\x82\xAC", 5},
        {"nothing after a left-out character", "abc\xC3\xA9z", 5, false, "abc", 3},
        {"two-byte character in size two", "\xC3\xA9", 2, false, "", NO_RUN},
        {"carriage returns dropped amid plain text", "ab\rcd\r", 4, false, "abc", 4},
        {"backslash without an escape letter", "a\\qb", 9, false, "a\\qb", 4},
        {"plain text on both sides of a character", "ab\xC3\xA9-cd", 9, false, "ab\xC3\xA9-cd", 7},
        {"vertical pair left out", "ABC", 5, true, "A\nB\n", 4},
        {"vertical pair fits", "AB", 5, true, "A\nB\n", 4},
    };
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.label);
        h->base_style.angle = c.vertical ? -90 : 0;
        RenderedLine r;
        ASSERT_EQ(r.render(h.get(), c.input, c.out_size), ZN_OK);
        EXPECT_EQ(r.output(), c.output);
        EXPECT_TRUE(r.guard_intact());
        if (c.run_end == NO_RUN) {
            EXPECT_EQ(r.count(), 0u);
        } else {
            ASSERT_EQ(r.count(), 1u);
            EXPECT_EQ(r.run(0).text_end, uint32_t(c.run_end));
        }
    }
}

// Bytes after the line's terminator are never read, even when a lead byte
// says its character goes on.
TEST_F(LineLimits, TruncatedCharacterAtTheEndOfTheText)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), std::string("ab\xE2\0XY", 6)), ZN_OK);
    EXPECT_EQ(r.output(), "ab\xE2");
    ASSERT_EQ(r.count(), 1u);
    EXPECT_EQ(r.run(0).text_end, 3u);
    ASSERT_EQ(r.render(h.get(), std::string("\xF0\x9F\0\x98\x80", 5)), ZN_OK);
    EXPECT_EQ(r.output(), "\xF0\x9F");
    EXPECT_EQ(r.run(0).text_end, 2u);
}

struct LimitCase {
    const char *label;
    uint32_t format;
    std::string input;
    uint32_t runs;
    uint32_t output_length;
};

TEST_F(LineLimits, AtMost256Runs)
{
    const LimitCase cases[] = {
        {"MicroDVD early stop", TEXTSUBS_FORMAT_MICRODVD, repeat("x{}", 300), 256, 256},
        {"SubRip early stop", TEXTSUBS_FORMAT_SRT, repeat("x<>", 300), 256, 256},
        {"stop before the text after the 256th run", TEXTSUBS_FORMAT_MICRODVD, repeat("x{}", 256) + "tail", 256,
         256},
        {"256th run at the end of the line", TEXTSUBS_FORMAT_MICRODVD, repeat("x{}", 255) + "x", 256, 256},
        {"255 runs", TEXTSUBS_FORMAT_MICRODVD, repeat("x{}", 254) + "x", 255, 255},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.label);
        BareHandle h(c.format);
        RenderedLine r;
        ASSERT_EQ(r.render(h.get(), c.input, 300), ZN_OK);
        EXPECT_EQ(r.count(), c.runs);
        EXPECT_EQ(r.output(), std::string(c.output_length, 'x'));
        for (uint32_t i = 0; i < r.count(); i++)
            ASSERT_EQ(r.run_text(i), "x") << i;
    }
}

TEST_F(LineLimits, AtMost256RunsOfOverrideBlocks)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    ASSERT_EQ(r.render(h.get(), "0,0,Default,,0,0,0,," + repeat("x{}", 300), 257), ZN_OK);
    EXPECT_EQ(r.count(), 256u);
    EXPECT_EQ(r.output(), std::string(256, 'x'));
}

struct AllocationCase {
    uint32_t failing_malloc;
    std::string output;
    std::vector<std::string> runs;
};

// A failed run allocation before a markup block stops the line, leaving the
// run's text unlisted; at the end of the line it only loses the last run.
TEST_F(LineLimits, RunAllocationFailure)
{
    const AllocationCase cases[] = {
        {1, "a", {}},
        {2, "ab", {"a"}},
        {3, "abc", {"a", "b"}},
    };
    BareHandle h(TEXTSUBS_FORMAT_MICRODVD);
    for (const AllocationCase &c : cases) {
        SCOPED_TRACE(c.failing_malloc);
        RenderedLine r;
        const uint32_t calls_before = zn_fault_calls(ZN_FAULT_MALLOC);
        zn_fault_fail_nth(ZN_FAULT_MALLOC, c.failing_malloc, ZN_OK, 0);
        ASSERT_EQ(r.render(h.get(), "a{}b{}c"), ZN_OK);
        EXPECT_EQ(r.output(), c.output);
        EXPECT_EQ(r.run_texts(), c.runs);
        EXPECT_EQ(zn_fault_calls(ZN_FAULT_MALLOC) - calls_before, c.failing_malloc)
            << "no allocation after the failure";
    }
}

TEST_F(LineLimits, OnlyRunsAreAllocated)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    RenderedLine r;
    const uint32_t calls_before = zn_fault_calls(ZN_FAULT_MALLOC);
    ASSERT_EQ(r.render(h.get(), "a<i>b<b>c\\Nd"), ZN_OK);
    EXPECT_EQ(zn_fault_calls(ZN_FAULT_MALLOC) - calls_before, 3u) << "one allocation per run";
}

// Transform records are made by the override-tag parser; here they are put
// into the run being built by hand to drive the hand-out directly.
class RunHandOut : public LibraryTest {
  protected:
    textsubs_run_state *add_transform(textsubs_context *h)
    {
        auto *t = static_cast<textsubs_run_state *>(ZNMalloc(sizeof(textsubs_run_state)));
        h->segment.transforms[h->segment.transform_count++] = t;
        return t;
    }
    void start_run(textsubs_context *h, uint32_t start, uint32_t end)
    {
        std::memset(&h->segment, 0, sizeof h->segment);
        h->segment.text_start = start;
        h->segment.text_end = end;
    }
};

TEST_F(RunHandOut, HandedOutRunTakesItsTransforms)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    start_run(h.get(), 0, 3);
    textsubs_run_state *t = add_transform(h.get());
    bool full = true;
    ASSERT_TRUE(textsubs::flush_segment(h.get(), &r.line(), &full));
    EXPECT_FALSE(full);
    ASSERT_EQ(r.count(), 1u);
    EXPECT_EQ(r.run(0).text_end, 3u);
    ASSERT_EQ(r.run(0).transform_count, 1u);
    EXPECT_EQ(r.run(0).transforms[0], t);
    EXPECT_EQ(h->segment.text_start, 3u) << "the next run starts where this one ends";
    EXPECT_EQ(h->segment.transform_count, 0u);
}

TEST_F(RunHandOut, EmptyRunKeepsItsTransformsUntilReleased)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    start_run(h.get(), 2, 2);
    add_transform(h.get());
    add_transform(h.get());
    bool full = true;
    EXPECT_FALSE(textsubs::flush_segment(h.get(), &r.line(), &full));
    EXPECT_FALSE(full);
    EXPECT_EQ(r.count(), 0u);
    EXPECT_EQ(h->segment.transform_count, 2u);
    textsubs::release_unlisted_transforms(h.get());
    EXPECT_EQ(h->segment.transform_count, 0u); // the fixture finds both records freed
}

TEST_F(RunHandOut, FailedAllocationLeavesTransformsToRelease)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    start_run(h.get(), 0, 1);
    add_transform(h.get());
    zn_fault_fail_nth(ZN_FAULT_MALLOC, 1, ZN_OK, 0);
    bool full = false;
    EXPECT_TRUE(textsubs::flush_segment(h.get(), &r.line(), &full)) << "reported as handed out";
    EXPECT_TRUE(full);
    EXPECT_EQ(r.count(), 0u);
    textsubs::release_unlisted_transforms(h.get());
    EXPECT_EQ(h->segment.transform_count, 0u);
}

TEST_F(RunHandOut, The256thRunSetsTheFullFlag)
{
    BareHandle h(TEXTSUBS_FORMAT_ASS);
    RenderedLine r;
    bool full = false;
    for (uint32_t i = 0; i < TEXTSUBS_MAX_SEGMENTS; i++) {
        start_run(h.get(), i, i + 1);
        ASSERT_TRUE(textsubs::flush_segment(h.get(), &r.line(), &full));
        ASSERT_EQ(full, i + 1 == TEXTSUBS_MAX_SEGMENTS) << i;
    }
    start_run(h.get(), 256, 257);
    EXPECT_TRUE(textsubs::flush_segment(h.get(), &r.line(), &full));
    EXPECT_TRUE(full);
    EXPECT_EQ(r.count(), TEXTSUBS_MAX_SEGMENTS) << "never a 257th";
}

// With the real override-tag parser: transforms whose run is never handed
// out are freed by the driver.
TEST_F(LineLimits, UnlistedTransformsAreFreed)
{
    BareHandle h(TEXTSUBS_FORMAT_SRT);
    {
        RenderedLine r;
        ASSERT_EQ(r.render(h.get(), "Hi{\\t(\\fs40)}"), ZN_OK);
        EXPECT_EQ(r.run_texts(), std::vector<std::string>{"Hi"});
    }
    // Allocations: run "x", the transform, run "y" (fails).
    for (const char *text : {"x{\\t(\\fs40)}y", "x{\\t(\\fs40)}y{}z"}) {
        SCOPED_TRACE(text);
        RenderedLine r;
        zn_fault_fail_nth(ZN_FAULT_MALLOC, 3, ZN_OK, 0);
        ASSERT_EQ(r.render(h.get(), text), ZN_OK);
        EXPECT_EQ(r.output(), "xy");
        EXPECT_EQ(r.run_texts(), std::vector<std::string>{"x"});
        EXPECT_EQ(h->segment.transform_count, 0u);
    }
}

} // namespace
