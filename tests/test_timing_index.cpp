// SPDX-License-Identifier: MIT
// The timing index scan: the rule of each format, the byte-order mark, long
// lines, sorting and the failure table.
#include "support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/formats.h"
#include "index/timing_rules.h"

using testsupport::LibraryTest;
using testsupport::MemoryFile;
using testsupport::OpenedFile;

namespace {

struct Entry {
    uint32_t start, end, offset;
    bool operator==(const Entry &o) const { return start == o.start && end == o.end && offset == o.offset; }
};

std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{" << e.start << ", " << e.end << ", " << e.offset << "}";
}

std::vector<Entry> entries_of(const textsubs_context *h)
{
    std::vector<Entry> out;
    for (uint32_t i = 0; i < h->index_count; i++)
        out.push_back({h->index[i].start_ms, h->index[i].end_ms, h->index[i].file_offset});
    return out;
}

constexpr uint32_t NO_END = 0xFFFFFFFFu;

// Builds an index the way open does, on a handle whose columns, timer or
// forced rate were set first (the SubStation header scanner sets the columns
// when it reads a script).
class ScriptIndex {
  public:
    ScriptIndex(uint32_t format, const std::string &text, int32_t start_col, int32_t end_col, uint32_t timer = 0)
        : file_(text)
    {
        textsubs_profile profile = {format, 0, 25, 1};
        EXPECT_EQ(zntextsubs_open(nullptr, &profile, &h_), ZN_OK);
        h_->file = file_.get();
        h_->event_columns[1] = start_col;
        h_->event_columns[2] = end_col;
        h_->header.timer = timer;
    }
    ~ScriptIndex() { zntextsubs_close(h_); }
    ZNstatus build()
    {
        ZNstatus st = textsubs::build_timing_index(h_, &h_->index_capacity);
        if (st != ZN_OK || h_->index_capacity == 0)
            return st;
        h_->index = static_cast<textsubs_index_entry *>(ZNMalloc(h_->index_capacity * sizeof(textsubs_index_entry)));
        return textsubs::build_timing_index(h_, nullptr);
    }
    textsubs_context *operator->() const { return h_; }
    textsubs_context *get() const { return h_; }

  private:
    MemoryFile file_;
    textsubs_context *h_ = nullptr;
};

class TimingIndex : public LibraryTest {};

struct FileCase {
    const char *label;
    uint32_t format;
    std::string text;
    std::vector<Entry> expected;
};

TEST_F(TimingIndex, EntriesOfSubRipMicroDvdAndSamiFiles)
{
    const FileCase cases[] = {
        {"srt basic", TEXTSUBS_FORMAT_SRT, "1\n00:00:01,500 --> 00:00:04,000\nHi\n", {{1500, 4000, 32}}},
        {"srt crlf and coordinates", TEXTSUBS_FORMAT_SRT, "1\r\n01:02:03,004 --> 01:02:03,900 X1:10\r\nHi\r\n",
         {{3723004, 3723900, 40}}},
        {"srt any separators", TEXTSUBS_FORMAT_SRT, "00x00x01.500 --> 00y00y04;000\n", {{1500, 4000, 30}}},
        {"srt one-digit hour", TEXTSUBS_FORMAT_SRT, "0:00:01,500 --> 0:00:04,000\nHi\n", {}},
        {"srt arrow elsewhere", TEXTSUBS_FORMAT_SRT, "00:00:01,500 -> 00:00:04,000 x\n", {}},
        {"srt file order kept", TEXTSUBS_FORMAT_SRT,
         "00:00:05,000 --> 00:00:06,000\na\n\n00:00:01,000 --> 00:00:02,000\nb\n", {{5000, 6000, 30}, {1000, 2000, 63}}},
        {"microdvd", TEXTSUBS_FORMAT_MICRODVD, "{25}{50}Hi\n{75}{100}Yo|there\n", {{1000, 2000, 0}, {3000, 4000, 11}}},
        {"microdvd any middle char and empty end", TEXTSUBS_FORMAT_MICRODVD, "{25}x50}a\n{1}{}b\n",
         {{1000, 2000, 0}, {40, 0, 10}}},
        {"microdvd malformed", TEXTSUBS_FORMAT_MICRODVD, "{1}x\nx{1}{2}\n\n{3}\n", {}},
        {"sami", TEXTSUBS_FORMAT_SAMI, "<SAMI>\n<SYNC Start=1000>\n<p>Hi\n<sync start=2000><P>x\n",
         {{1000, NO_END, 7}, {2000, NO_END, 31}}},
        {"sami short and attributes", TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1>\n<P><SYNC Start=500 End=9>\n",
         {{500, NO_END, 15}}},
    };
    for (const FileCase &c : cases) {
        OpenedFile f(c.format, c.text);
        ASSERT_EQ(f.status(), ZN_OK) << c.label;
        EXPECT_EQ(entries_of(f.handle()), c.expected) << c.label;
        EXPECT_EQ(f->index_capacity, f->index_count) << c.label;
        EXPECT_EQ(f->index_position, -1) << c.label;
    }
}

TEST_F(TimingIndex, MicroDvdFrameRates)
{
    OpenedFile ntsc(TEXTSUBS_FORMAT_MICRODVD, "{25}{50}Hi\n", 24000, 1001);
    EXPECT_EQ(entries_of(ntsc.handle()), (std::vector<Entry>{{1042, 2085, 0}}));

    OpenedFile zero(TEXTSUBS_FORMAT_MICRODVD, "not even an entry\n", 0, 1);
    EXPECT_EQ(zero.status(), ZN_ERROR);
    EXPECT_EQ(zero->index, nullptr);
    OpenedFile zero_empty(TEXTSUBS_FORMAT_MICRODVD, "", 25, 0);
    EXPECT_EQ(zero_empty.status(), ZN_OK);

    // A forced rate is preferred by the scan.
    ScriptIndex forced(TEXTSUBS_FORMAT_MICRODVD, "{50}{100}x\n", -1, -1);
    forced->frame_rate_num = 0;
    ASSERT_EQ(zntextsubs_force_framerate(forced.get(), 50, 1), ZN_OK);
    ASSERT_EQ(forced.build(), ZN_OK);
    EXPECT_EQ(entries_of(forced.get()), (std::vector<Entry>{{1000, 2000, 0}}));
}

TEST_F(TimingIndex, SubStationDialogueLines)
{
    const std::string script = "[Events]\n"
                               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                               "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,Hi, there\n"
                               "Dialogue: 0,0:00:03.00\n"
                               "dialogue: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,lower case\n"
                               "Comment: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,comment\n"
                               "Dialogue: 0,0:00:06.00,0:00:07\n"
                               "Dialogue: 0,1:02:03.45,1:02:04.00,Default,,0,0,0,,late\n";
    ScriptIndex plain(TEXTSUBS_FORMAT_ASS, script, 1, 2);
    ASSERT_EQ(plain.build(), ZN_OK);
    const uint32_t first = uint32_t(script.find("Dialogue: 0,0:00:01"));
    const uint32_t last = uint32_t(script.find("Dialogue: 0,1:02"));
    EXPECT_EQ(entries_of(plain.get()), (std::vector<Entry>{{1000, 2500, first}, {3723450, 3724000, last}}));

    ScriptIndex timed(TEXTSUBS_FORMAT_SSA, script, 1, 2, 200);
    ASSERT_EQ(timed.build(), ZN_OK);
    EXPECT_EQ(entries_of(timed.get()), (std::vector<Entry>{{500, 1250, first}, {1861725, 1862000, last}}));

    ScriptIndex first_column(TEXTSUBS_FORMAT_ASS, script, 0, 2);
    ASSERT_EQ(first_column.build(), ZN_OK);
    EXPECT_EQ(first_column->index_count, 0u) << "column 0 is never reached";

    ScriptIndex same_column(TEXTSUBS_FORMAT_ASS, "Dialogue: 0,0:00:01.00,x\n", 1, 1);
    ASSERT_EQ(same_column.build(), ZN_OK);
    EXPECT_EQ(entries_of(same_column.get()), (std::vector<Entry>{{1000, 1000, 0}}));
}

TEST_F(TimingIndex, SubStationWithoutStartOrEndColumnFailsAtTheFirstLine)
{
    ScriptIndex no_start(TEXTSUBS_FORMAT_ASS, "anything\n", -1, 2);
    EXPECT_EQ(no_start.build(), ZN_ERROR);
    ScriptIndex no_end(TEXTSUBS_FORMAT_SSA, "anything\n", 1, -1);
    EXPECT_EQ(no_end.build(), ZN_ERROR);
    ScriptIndex empty(TEXTSUBS_FORMAT_ASS, "", -1, -1);
    EXPECT_EQ(empty.build(), ZN_OK);
}

std::string dialogue(uint32_t centiseconds, const std::string &text)
{
    char line[128];
    std::snprintf(line, sizeof line, "Dialogue: 0,%u:%02u:%02u.%02u,9:59:59.99,,,0,0,0,,%s\n", centiseconds / 360000,
                  centiseconds / 6000 % 60, centiseconds / 100 % 60, centiseconds % 100, text.c_str());
    return line;
}

TEST_F(TimingIndex, SubStationEntriesAreSortedStably)
{
    std::string script = dialogue(300, "c") + dialogue(100, "a1") + dialogue(200, "b") + dialogue(100, "a2");
    ScriptIndex idx(TEXTSUBS_FORMAT_ASS, script, 1, 2);
    ASSERT_EQ(idx.build(), ZN_OK);
    std::vector<uint32_t> starts, offsets;
    for (const Entry &e : entries_of(idx.get())) {
        starts.push_back(e.start);
        offsets.push_back(e.offset);
    }
    EXPECT_EQ(starts, (std::vector<uint32_t>{1000, 1000, 2000, 3000}));
    EXPECT_EQ(offsets[0], script.find(dialogue(100, "a1"))) << "equal starts keep file order";
    EXPECT_EQ(offsets[1], script.find(dialogue(100, "a2")));
}

TEST_F(TimingIndex, LargeReversedScriptSortsLikeTheStableRule)
{
    std::string script;
    const uint32_t count = 100000;
    for (uint32_t i = count; i-- > 0;)
        script += dialogue(i / 2, "x"); // pairs of equal starts, descending
    ScriptIndex idx(TEXTSUBS_FORMAT_ASS, script, 1, 2);
    ASSERT_EQ(idx.build(), ZN_OK);
    ASSERT_EQ(idx->index_count, count);
    for (uint32_t i = 1; i < count; i++) {
        const textsubs_index_entry &a = idx->index[i - 1], &b = idx->index[i];
        ASSERT_TRUE(a.start_ms < b.start_ms || (a.start_ms == b.start_ms && a.file_offset < b.file_offset)) << i;
    }
}

// Entries in file order (offsets rising) whose starts follow a pattern; the
// sort must give exactly the stable order by start.
TEST(IndexSort, GivesTheStableOrderForEveryShapeAndSize)
{
    struct shape {
        const char *name;
        uint32_t (*start)(uint32_t i, uint32_t count, uint32_t random);
    };
    const shape shapes[] = {
        {"random", [](uint32_t, uint32_t, uint32_t r) { return r; }},
        {"few distinct starts", [](uint32_t, uint32_t, uint32_t r) { return r % 4; }},
        {"descending", [](uint32_t i, uint32_t count, uint32_t) { return count - i; }},
        {"descending pairs", [](uint32_t i, uint32_t count, uint32_t) { return (count - i) / 2; }},
        {"all equal", [](uint32_t, uint32_t, uint32_t) { return 7u; }},
        {"organ pipe", [](uint32_t i, uint32_t count, uint32_t) { return i < count / 2 ? i : count - i; }},
        {"sawtooth", [](uint32_t i, uint32_t, uint32_t) { return i % 37; }},
        {"one late entry first", [](uint32_t i, uint32_t count, uint32_t) { return i == 0 ? count : i; }},
    };
    uint32_t seed = 12345;
    for (const shape &sh : shapes) {
        for (uint32_t count : {2u, 3u, 16u, 17u, 18u, 100u, 1000u, 20000u}) {
            std::vector<textsubs_index_entry> entries(count);
            for (uint32_t i = 0; i < count; i++) {
                seed = seed * 1103515245u + 12345u;
                entries[i] = {sh.start(i, count, seed >> 8), 0, i * 10};
            }
            std::vector<textsubs_index_entry> expected = entries;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const textsubs_index_entry &a, const textsubs_index_entry &b) {
                                 return a.start_ms < b.start_ms;
                             });
            textsubs::sort_timing_index(entries.data(), count);
            for (uint32_t i = 0; i < count; i++) {
                ASSERT_EQ(entries[i].start_ms, expected[i].start_ms) << sh.name << " " << count << " at " << i;
                ASSERT_EQ(entries[i].file_offset, expected[i].file_offset) << sh.name << " " << count << " at " << i;
            }
        }
    }
}

TEST_F(TimingIndex, ByteOrderMarkAtTheStartIsNotPartOfTheFirstLine)
{
    const std::string bom = "\xEF\xBB\xBF";
    OpenedFile dvd(TEXTSUBS_FORMAT_MICRODVD, bom + "{25}{50}Hi\n" + bom + "{75}{100}x\n");
    EXPECT_EQ(entries_of(dvd.handle()), (std::vector<Entry>{{1000, 2000, 3}})) << "a later mark is content";

    OpenedFile srt(TEXTSUBS_FORMAT_SRT, bom + "00:00:01,000 --> 00:00:02,000\nHi\n");
    EXPECT_EQ(entries_of(srt.handle()), (std::vector<Entry>{{1000, 2000, 33}}));

    OpenedFile sami(TEXTSUBS_FORMAT_SAMI, bom + "<SYNC Start=1000><P>Hi\n");
    EXPECT_EQ(entries_of(sami.handle()), (std::vector<Entry>{{1000, NO_END, 3}}));

    ScriptIndex ass(TEXTSUBS_FORMAT_ASS, bom + dialogue(100, "x"), 1, 2);
    ASSERT_EQ(ass.build(), ZN_OK);
    EXPECT_EQ(entries_of(ass.get()), (std::vector<Entry>{{1000, 35999990, 3}}));
}

TEST_F(TimingIndex, LongLinesGiveTheSameCountInBothPassesWhateverTheReader)
{
    const std::string noise(300, 'x');
    const std::string text = noise + "\n" + std::string(127, 'y') + "00:00:01,000 --> 00:00:02,000\n" +
                             "00:00:03,000 --> 00:00:04,000\nHi\n";
    for (zn_long_line_mode mode : {ZN_LONG_LINE_SPLIT, ZN_LONG_LINE_DROP}) {
        zn_platform_set_long_line_mode(mode);
        OpenedFile f(TEXTSUBS_FORMAT_SRT, text);
        ASSERT_EQ(f.status(), ZN_OK);
        EXPECT_EQ(f->index_count, f->index_capacity);
        // Split: the rest of the long line is a timing line of its own.
        EXPECT_EQ(f->index_count, mode == ZN_LONG_LINE_SPLIT ? 2u : 1u);
        EXPECT_EQ(f->index[f->index_count - 1].start_ms, 3000u);
    }
}

TEST_F(TimingIndex, BinaryAndHostileLinesNeverMatchOutOfBounds)
{
    std::string hostile;
    for (int i = 0; i < 2000; i++)
        hostile.push_back(char((i * 131 + 7) % 256));
    hostile += "\n{\n{}\n{}}\n<SYNC Start=\n" + std::string(127, '{') + "}}\n";
    for (uint32_t format : {34u, 37u, 38u}) {
        OpenedFile f(format, hostile);
        EXPECT_EQ(f.status(), ZN_OK);
        EXPECT_EQ(f->index_count, f->index_capacity);
    }
}

// Failure table of the scan inside open.
TEST_F(TimingIndex, FailuresInsideOpen)
{
    const std::string dvd = "{25}{50}a\n{75}{100}b\n";
    {
        zn_fault_fail_nth(ZN_FAULT_SEEK, 1, 77, 0); // counting pass's seek
        OpenedFile f(TEXTSUBS_FORMAT_MICRODVD, dvd);
        EXPECT_EQ(f.status(), 77u);
        EXPECT_EQ(f->index, nullptr);
    }
    {
        zn_fault_fail_nth(ZN_FAULT_SEEK, 2, 78, 0); // filling pass's seek
        OpenedFile f(TEXTSUBS_FORMAT_MICRODVD, dvd);
        EXPECT_EQ(f.status(), 78u);
        EXPECT_NE(f->index, nullptr);
        EXPECT_EQ(f->index_count, 0u);
    }
    {
        zn_fault_fail_nth(ZN_FAULT_POSITION, 2, 77, 0); // before the second line of the filling pass
        OpenedFile f(TEXTSUBS_FORMAT_MICRODVD, dvd);
        EXPECT_EQ(f.status(), ZN_ERROR);
        EXPECT_EQ(f->index_capacity, 2u);
        EXPECT_EQ(f->index_count, 1u);
    }
    {
        zn_fault_fail_nth(ZN_FAULT_MALLOC, 2, ZN_OK, 0); // the index
        OpenedFile f(TEXTSUBS_FORMAT_MICRODVD, dvd);
        EXPECT_EQ(f.status(), ZN_ERROR);
        EXPECT_EQ(f->index, nullptr);
        EXPECT_EQ(f->index_capacity, 0u);
    }
    {
        zn_fault_fail_nth(ZN_FAULT_READ_LINE, 2, 77, 0); // a read error ends the counting pass
        OpenedFile f(TEXTSUBS_FORMAT_MICRODVD, dvd);
        EXPECT_EQ(f.status(), ZN_OK);
        EXPECT_EQ(f->index_capacity, 1u);
        EXPECT_EQ(f->index_count, 1u);
    }
    {
        // SubRip: the position query after the first timing line fails in the
        // counting pass, so that line is no entry there; the filling pass
        // stops when the index of one entry is full.
        zn_fault_fail_nth(ZN_FAULT_POSITION, 1, 77, 0);
        OpenedFile f(TEXTSUBS_FORMAT_SRT, "00:00:01,000 --> 00:00:02,000\na\n\n00:00:03,000 --> 00:00:04,000\nb\n");
        EXPECT_EQ(f.status(), ZN_OK);
        EXPECT_EQ(entries_of(f.handle()), (std::vector<Entry>{{1000, 2000, 30}}));
    }
}

TEST_F(TimingIndex, PassWithoutFileIsAnError)
{
    textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 0, 0};
    textsubs_context *h = nullptr;
    ASSERT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
    EXPECT_EQ(textsubs::build_timing_index(h, &h->index_capacity), ZN_ERROR);
    zntextsubs_close(h);
}

} // namespace
