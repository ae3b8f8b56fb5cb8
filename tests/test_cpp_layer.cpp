// SPDX-License-Identifier: MIT
// The C++ convenience layer: ownership of file, handle and rendered runs
// (the fixture's leak check catches anything left behind), iteration over
// entries, and its answers to failed allocations.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/render_support.h"
#include "support/test_support.h"
#include "textsubs.hpp"

namespace {

// Exercises the C++ wrappers the way a player would: a File supplies the bytes, a Subtitles is
// opened on it, entries are looped over or picked by time, and a Line renders them and holds the
// runs. Most tests use the three entries below, which start at 1, 4 and 7 seconds; others use the
// bundled samples or short inline scripts. The last tests cover failing allocations, moves and
// empty objects. Faults are global state, so a test that schedules one ends it before making calls
// that have to succeed.
const char SUBRIP[] = "1\n00:00:01,000 --> 00:00:02,000\nHello, <i>world</i>!\n\n"
                      "2\n00:00:04,000 --> 00:00:05,000\nTwo\nlines\n\n"
                      "3\n00:00:07,000 --> 00:00:08,500\n<b>Bold</b>\n";

class CppLayerTest : public testsupport::LibraryTest {
  protected:
    // Opens a handle of the given format on text held by file_.
    ZNstatus open(textsubs::Subtitles &subs, uint32_t format, const std::string &text)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(file_.open_memory(text.data(), uint32_t(text.size())), ZN_OK);
        return subs.open(file_.get(), textsubs_profile{format, 0, 25, 1});
    }

    // Holds a copy of the text, so it stays valid after the loop has moved on to other entries.
    struct seen {
        int32_t index;
        uint32_t start_ms;
        std::string text;
    };
    static std::vector<seen> collect(const textsubs::Subtitles &subs)
    {
        std::vector<seen> all;
        for (const textsubs::Entry &entry : subs.entries())
            all.push_back({entry.index, entry.start_ms(), entry.text()});
        return all;
    }

    // Ends a scheduled fault; fresh blocks stay poisoned.
    static void stop_faults()
    {
        zn_faults_reset();
        // Poisoning is set after the reset, in the same order as in the base fixture's SetUp.
        zn_platform_set_poison_allocations(1);
    }

    // A member, so that the file remains open after the open helper returns and entries can be
    // read through the handle.
    textsubs::File file_;
};

TEST_F(CppLayerTest, EveryLoopOverEntriesStartsAtTheFirst)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    ASSERT_EQ(subs.entry_count(), 3u);

    std::vector<seen> all = collect(subs);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].index, 0);
    // Entry text is raw: the tags are still there and go only when a Line renders it. The blank
    // line that ends the entry is not part of it.
    EXPECT_EQ(all[0].text, "Hello, <i>world</i>!");
    EXPECT_EQ(all[1].text, "Two\nlines");
    EXPECT_EQ(all[2].start_ms, 7000u);

    // A second loop, and one after a seek, see every entry again.
    EXPECT_EQ(collect(subs).size(), 3u);
    // This leaves index 1 current, so a loop that began at the current entry would yield two
    // entries instead of three.
    ASSERT_EQ(subs.seek(7000), ZN_OK);
    all = collect(subs);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].index, 0);
}

// Every bundled sample with its format and entry count.
struct sample_case {
    const char *sample;
    uint32_t format;
    uint32_t entries;
};

const sample_case SAMPLE_CASES[] = {
    {"sample.srt", TEXTSUBS_FORMAT_SRT, 3},      {"sample.ssa", TEXTSUBS_FORMAT_SSA, 3},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 6},      {"karaoke.ass", TEXTSUBS_FORMAT_ASS, 3},
    {"sample.sub", TEXTSUBS_FORMAT_MICRODVD, 3}, {"sample.smi", TEXTSUBS_FORMAT_SAMI, 3},
};

std::string sample_path(const char *sample)
{
    return std::string(TEXTSUBS_TEST_DATA_DIR) + "/../../examples/samples/" + sample;
}

TEST_F(CppLayerTest, LoopsOverTheEntriesOfEachSampleRepeatFromTheFirst)
{
    for (const sample_case &c : SAMPLE_CASES) {
        SCOPED_TRACE(c.sample);
        textsubs::File file;
        ASSERT_EQ(file.open(sample_path(c.sample).c_str()), ZN_OK);
        textsubs::Subtitles subs;
        ASSERT_EQ(subs.open(file.get(), textsubs_profile{c.format, 0, 25, 1}), ZN_OK);
        const std::vector<seen> first = collect(subs);
        // Fatal on a mismatch, because the loops below index the list up to the expected count.
        ASSERT_EQ(first.size(), c.entries);
        for (uint32_t i = 0; i < c.entries; i++)
            EXPECT_EQ(first[i].index, int32_t(i));
        // Again, and after a seek past the last start: the same entries, the same text.
        ASSERT_EQ(subs.seek(UINT32_MAX), ZN_OK);
        // Both lists are collected before the first comparison: one loop starts after the seek,
        // the other right after a finished loop.
        for (const std::vector<seen> &again : {collect(subs), collect(subs)}) {
            ASSERT_EQ(again.size(), first.size());
            for (uint32_t i = 0; i < c.entries; i++) {
                EXPECT_EQ(again[i].start_ms, first[i].start_ms);
                EXPECT_EQ(again[i].text, first[i].text);
            }
        }
    }
}

TEST_F(CppLayerTest, CurrentReadsTheEntryTheSeekRuleGives)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    ASSERT_EQ(subs.seek(7000), ZN_OK); // the entry before the first starting at or after 7000
    const textsubs::Entry entry = subs.current();
    // The starts are 1000, 4000 and 7000. The first one at or after 7000 is index 2, and the entry
    // before it is index 1.
    EXPECT_EQ(entry.index, 1);
    EXPECT_TRUE(entry.ok());
    EXPECT_STREQ(entry.text(), "Two\nlines");
}

// What is on screen, on the bundled samples: {sample, format, time, indexes}.
struct on_screen_case {
    const char *sample;
    uint32_t format;
    uint32_t time_ms;
    std::vector<int32_t> indexes;
};

// A start counts as on screen and an end does not: at 12000 in sample.ass the 8-12 s entry is gone
// and the 12-16 s one is there. At 5000 the first entry has ended, while 2-6 s and 4.5-7 s
// overlap.
const on_screen_case ON_SCREEN_CASES[] = {
    // Sorted: 1-4 s, 2-6 s (a sign), 4.5-7 s, 8-12 s, 12-16 s, 16.5-19 s.
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 0, {}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 1000, {0}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 3000, {0, 1}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 5000, {1, 2}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 7500, {}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 12000, {4}}, // the end is not on screen
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 18999, {5}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, 19000, {}},
    {"sample.ass", TEXTSUBS_FORMAT_ASS, UINT32_MAX, {}},
    // 1-5 s, 6-10 s, 11-14 s: the literal seek to 12 s reads the first.
    {"karaoke.ass", TEXTSUBS_FORMAT_ASS, 12000, {2}},
    {"karaoke.ass", TEXTSUBS_FORMAT_ASS, 5500, {}},
    // SAMI entries last until the next starts: 1 s, 3 s, 4 s.
    {"sample.smi", TEXTSUBS_FORMAT_SAMI, 999, {}},
    {"sample.smi", TEXTSUBS_FORMAT_SAMI, 2999, {0}},
    {"sample.smi", TEXTSUBS_FORMAT_SAMI, 3000, {1}},
    {"sample.smi", TEXTSUBS_FORMAT_SAMI, 100000, {2}},
    {"sample.srt", TEXTSUBS_FORMAT_SRT, 4500, {1}},
    {"sample.srt", TEXTSUBS_FORMAT_SRT, 6500, {}},
};

TEST_F(CppLayerTest, ActiveAtGivesTheEntriesOnScreenInIndexOrder)
{
    for (const on_screen_case &c : ON_SCREEN_CASES) {
        SCOPED_TRACE(std::string(c.sample) + " at " + std::to_string(c.time_ms));
        textsubs::File file;
        ASSERT_EQ(file.open(sample_path(c.sample).c_str()), ZN_OK);
        textsubs::Subtitles subs;
        ASSERT_EQ(subs.open(file.get(), textsubs_profile{c.format, 0, 25, 1}), ZN_OK);
        // File and handle are opened anew for each case, so no reading position carries over from
        // the one before.
        std::vector<int32_t> indexes;
        for (const textsubs::Entry &entry : subs.active_at(c.time_ms)) {
            EXPECT_TRUE(entry.ok());
            EXPECT_EQ(entry.start_ms(), subs.get()->index[entry.index].start_ms);
            indexes.push_back(entry.index);
        }
        // Comparing whole lists catches a missing entry, an extra one and a wrong order alike.
        EXPECT_EQ(indexes, c.indexes);
    }
}

TEST_F(CppLayerTest, ActiveAtFindsTheEntriesOfAnIndexOutOfOrder)
{
    // SubRip keeps file order: 5-9 s comes before 1-3 s and 2-6 s.
    textsubs::Subtitles subs;
    // With starts of 5000, 1000 and 2000, a search that relied on ascending starts could miss an
    // entry.
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT,
                   "1\n00:00:05,000 --> 00:00:09,000\nlate\n\n2\n00:00:01,000 --> 00:00:03,000\nearly\n\n"
                   "3\n00:00:02,000 --> 00:00:06,000\nlong\n"),
              ZN_OK);
    std::vector<std::string> texts;
    for (const textsubs::Entry &entry : subs.active_at(5500))
        texts.push_back(entry.text());
    // At 5500 the 1-3 s entry is over and the other two cover the time. They come in index order,
    // so "late" precedes "long" although it starts later.
    EXPECT_EQ(texts, (std::vector<std::string>{"late", "long"}));
}

TEST_F(CppLayerTest, IterationOfAnEmptyIndexYieldsNothing)
{
    textsubs::Subtitles subs;
    // A SubRip text without a timing line still opens; it just has an empty index.
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, "no timing here\n"), ZN_OK);
    EXPECT_EQ(subs.entry_count(), 0u);
    EXPECT_TRUE(collect(subs).empty());
}

TEST_F(CppLayerTest, LastSamiEntryIsIteratedWithItsEndOfDataStatus)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1000><P>One\n<SYNC Start=2000><P>Two\n"), ZN_OK);
    std::vector<ZNstatus> statuses;
    std::vector<std::string> texts;
    for (const textsubs::Entry &entry : subs.entries()) {
        statuses.push_back(entry.status);
        texts.push_back(entry.text());
    }
    // The end-of-data status belongs to a real entry here. A loop that took it as the signal to
    // stop would lose the last one.
    EXPECT_EQ(statuses, (std::vector<ZNstatus>{ZN_OK, ZN_END_OF_DATA}));
    EXPECT_EQ(texts, (std::vector<std::string>{"<SYNC Start=1000><P>One", "<SYNC Start=2000><P>Two"}));
}

TEST_F(CppLayerTest, RenderedLineListsRunsAndFreesThemOnEveryRender)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    textsubs::Line line;
    EXPECT_EQ(line.get(), nullptr);
    // An unrendered line gives an empty string, not null, so its text can be used without a check.
    EXPECT_STREQ(line.text(), "");
    EXPECT_EQ(line.size(), 0u);

    std::vector<std::string> first_runs;
    for (const textsubs::Entry &entry : subs.entries()) {
        // One Line serves all three entries, so each render has to free the runs of the one
        // before, or the leak check fails.
        ASSERT_EQ(line.render(subs, entry), ZN_OK);
        if (entry.index == 0) {
            EXPECT_STREQ(line.text(), "Hello, world!");
            for (const textsubs_segment *run : line)
                first_runs.emplace_back(line.run_text(*run), line.run_length(*run));
            EXPECT_TRUE(line[1].state.flags & STYLE_FLAG_ITALIC);
        }
    }
    // The runs cover 0-7, 7-12 and 12-13 of the output. They are not terminated one by one, hence
    // the copies by pointer and length.
    EXPECT_EQ(first_runs, (std::vector<std::string>{"Hello, ", "world", "!"}));
    EXPECT_STREQ(line.text(), "Bold");
    EXPECT_EQ(line.size(), 1u);
    line.release_runs();
    EXPECT_EQ(line.size(), 0u);
}

TEST_F(CppLayerTest, RunTextStaysWithinAnOutputCutAtTheBufferEnd)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    textsubs::Line line;
    // Room for five characters and the terminator.
    const uint32_t out_size = 6;
    ASSERT_EQ(line.render(subs.get(), "Hello world", 0, 1000, 0, out_size), ZN_OK);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].text_end, out_size); // one past the terminator
    // The run's end lies past the terminator, so the length must be cut to the text: 5, not 6.
    EXPECT_EQ(std::string(line.run_text(line[0]), line.run_length(line[0])), "Hello");
    EXPECT_EQ(line.text_length(), 5u);
}

TEST_F(CppLayerTest, TransformRecordsAreFreedWithTheirRuns)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    textsubs::Line line;
    // Override blocks take effect on a SubRip handle too. Two transforms stand before "Grow" and
    // one before " more".
    ASSERT_EQ(line.render(subs.get(), "{\\t(\\fs30)\\t(\\fs40)}Grow{\\t(\\fs50)} more", 1000, 3000), ZN_OK);
    uint32_t transforms = 0;
    for (const textsubs_segment *run : line)
        transforms += run->transform_count;
    // One record for each tag: a later run does not repeat the records of an earlier one, which
    // would give more than 3.
    EXPECT_EQ(transforms, 3u);
    // The leak check at the end of the test proves that all were freed.
}

TEST_F(CppLayerTest, FailedOpenLeavesNoHandleAndNoBlock)
{
    // Each of the first allocations of an open, failing in turn.
    for (uint32_t n = 1; n <= 3; n++) {
        SCOPED_TRACE(n);
        textsubs::Subtitles subs;
        EXPECT_EQ(file_.open_memory(SUBRIP, sizeof SUBRIP - 1), ZN_OK);
        // Scheduled after the memory file is open, so the count covers the allocations of the open
        // call alone.
        zn_fault_fail_nth(ZN_FAULT_MALLOC, n, ZN_OK, 1);
        const ZNstatus status = subs.open(file_.get(), textsubs_profile{TEXTSUBS_FORMAT_SRT, 0, 25, 1});
        stop_faults();
        // Either result is accepted, as long as the object agrees with it: a handle and 3 entries
        // on success, no handle and 0 entries on failure.
        EXPECT_EQ(bool(subs), status == ZN_OK);
        EXPECT_EQ(subs.entry_count(), status == ZN_OK ? 3u : 0u);
    }
}

TEST_F(CppLayerTest, RenderWithoutMemoryReportsItAndLeavesAnEmptyLine)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    // Unlike the open test, each round must fail, so a render of this text has to make at least
    // three allocations.
    for (uint32_t n = 1; n <= 3; n++) {
        SCOPED_TRACE(n);
        textsubs::Line line;
        zn_fault_fail_nth(ZN_FAULT_MALLOC, n, ZN_OK, 0);
        EXPECT_EQ(line.render(subs.get(), "Some text", 0, 1000), ZN_OUT_OF_MEMORY);
        // Ended before the second render, which needs its allocations to succeed.
        stop_faults();
        EXPECT_EQ(line.size(), 0u);
        EXPECT_STREQ(line.text(), "");
        // The same line renders once memory is back.
        EXPECT_EQ(line.render(subs.get(), "Some text", 0, 1000), ZN_OK);
        EXPECT_STREQ(line.text(), "Some text");
    }
}

TEST_F(CppLayerTest, MovesHandOverOwnership)
{
    textsubs::Subtitles subs;
    ASSERT_EQ(open(subs, TEXTSUBS_FORMAT_SRT, SUBRIP), ZN_OK);
    textsubs::Subtitles moved(std::move(subs));
    // Reading the moved-from object is intended: a move must leave it empty, so that the handle
    // has a single owner and is closed once.
    EXPECT_FALSE(subs);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.entry_count(), 3u);

    textsubs::Line line;
    ASSERT_EQ(line.render(moved.get(), "<i>a</i>b", 0, 1000), ZN_OK);
    textsubs::Line other;
    // Gives the target runs of its own, so that the move assignment has something to free.
    ASSERT_EQ(other.render(moved.get(), "c<b>d</b>", 0, 1000), ZN_OK);
    other = std::move(line); // frees other's runs, takes line's
    EXPECT_EQ(line.size(), 0u);
    EXPECT_STREQ(other.text(), "ab");
    EXPECT_EQ(other.size(), 2u);

    textsubs::File file(std::move(file_));
    EXPECT_FALSE(file_);
    EXPECT_TRUE(file);
}

TEST_F(CppLayerTest, FileReportsAPathThatCannotBeOpened)
{
    textsubs::File file;
    // Only failure is required; which error code comes back is left open.
    EXPECT_NE(file.open(TEXTSUBS_TEST_DATA_DIR "/no-such-file.srt"), ZN_OK);
    EXPECT_FALSE(file);
    EXPECT_EQ(file.get(), nullptr);
}

TEST_F(CppLayerTest, EmptyObjectsAnswerWithoutAHandle)
{
    textsubs::Subtitles subs;
    EXPECT_FALSE(subs);
    EXPECT_EQ(subs.header(), nullptr);
    // Without a handle these calls return a status instead of reaching through a null pointer.
    EXPECT_EQ(subs.seek(0), ZN_BAD_ARGUMENT);
    EXPECT_EQ(subs.next(), ZN_BAD_ARGUMENT);
    EXPECT_TRUE(collect(subs).empty());
    textsubs::Line line;
    // A null handle gives ZN_ERROR here, not the ZN_BAD_ARGUMENT that seek and next return above.
    EXPECT_EQ(line.render(nullptr, "x", 0, 0), ZN_ERROR);
}

} // namespace
