// SPDX-License-Identifier: MIT
// The timing index scan: the rule of each format, the byte-order mark, long
// lines, sorting and the failure table.
#include "support/every_field.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/formats.h"
#include "index/index_sort.h"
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
        {"srt short lines where a longer one had its arrow", TEXTSUBS_FORMAT_SRT,
         "00:00:01,000 --> 00:00:02,000\n00:00:03,000 -->\n1\n00:00:05,000 --> 00:00:06,00\n", {{1000, 2000, 30}}},
        {"srt file order kept", TEXTSUBS_FORMAT_SRT,
         "00:00:05,000 --> 00:00:06,000\na\n\n00:00:01,000 --> 00:00:02,000\nb\n", {{5000, 6000, 30}, {1000, 2000, 63}}},
        {"microdvd", TEXTSUBS_FORMAT_MICRODVD, "{25}{50}Hi\n{75}{100}Yo|there\n", {{1000, 2000, 0}, {3000, 4000, 11}}},
        {"microdvd any middle char and empty end", TEXTSUBS_FORMAT_MICRODVD, "{25}x50}a\n{1}{}b\n",
         {{1000, 2000, 0}, {40, 0, 10}}},
        {"microdvd second close right after the first", TEXTSUBS_FORMAT_MICRODVD, "{25}}50x\n{4294967296}{99999999999}y\n",
         {{1000, 2000, 0}, {uint32_t(uint64_t(UINT32_MAX) * 1000 / 25), uint32_t(uint64_t(UINT32_MAX) * 1000 / 25), 9}}},
        // Short digit runs are read in the walk that finds their "}"; the
        // rest by the general conversion: longest exact run, one digit more,
        // junk after digits, a blank before them, a line ending after "}".
        {"microdvd nine and ten digits", TEXTSUBS_FORMAT_MICRODVD, "{999999999}{123456789}x\n{1234567890}{0000000001}y\n",
         {{uint32_t(999999999ull * 40), 123456789u * 40, 0}, {uint32_t(1234567890ull * 40), 40, 24}}},
        {"microdvd junk, blanks and a cut line", TEXTSUBS_FORMAT_MICRODVD, "{12a}{3 }x\n{ 5}{6}\n{7}\n{8}{\n",
         {{480, 120, 0}, {200, 240, 11}}},
        {"microdvd malformed", TEXTSUBS_FORMAT_MICRODVD, "{1}x\nx{1}{2}\n\n{3}\n", {}},
        {"sami", TEXTSUBS_FORMAT_SAMI, "<SAMI>\n<SYNC Start=1000>\n<p>Hi\n<sync start=2000><P>x\n",
         {{1000, NO_END, 7}, {2000, NO_END, 31}}},
        {"sami first > before the tag", TEXTSUBS_FORMAT_SAMI, "<P><SYNC Start=1234\n<x><SYNC Start= 77x\n",
         {{1234, NO_END, 0}, {77, NO_END, 20}}},
        {"sami short and attributes", TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1>\n<P><SYNC Start=500 End=9>\n",
         {{500, NO_END, 15}}},
        // A line opening with the tag as written, around the shortest length
        // an entry needs and without a closing ">".
        {"sami tag at the start, 16 and 17 bytes", TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1><P\n<SYNC Start=2><P>\n",
         {{2, NO_END, 17}}},
        {"sami tag at the start, no close", TEXTSUBS_FORMAT_SAMI, "<SYNC Start=12345\n<SYNC start=3>xyz\n",
         {{3, NO_END, 18}}},
    };
    for (const FileCase &c : cases) {
        OpenedFile f(c.format, c.text);
        ASSERT_EQ(f.status(), ZN_OK) << c.label;
        EXPECT_EQ(entries_of(f.handle()), c.expected) << c.label;
        EXPECT_EQ(f->index_capacity, f->index_count) << c.label;
        EXPECT_EQ(f->index_position, -1) << c.label;
    }
}

// A SAMI start value may be quoted, as HTML attribute values are: blanks and
// one quote before the digits are passed over, and whatever follows them
// ends the number. Unquoted values read as they always did.
TEST_F(TimingIndex, SamiStartValuesInQuotes)
{
    const struct {
        const char *sync; // the tag up to its ">"
        uint32_t start;
    } cases[] = {
        {"<SYNC Start=\"9209\"", 9209},
        {"<SYNC Start='9209'", 9209},
        {"<sync start=\"12312\" id=x", 12312},
        {"<SYNC Start=\"9209", 9209},        // no closing quote
        {"<SYNC Start=9209\"", 9209},        // no opening quote
        {"<SYNC Start=\"\"", 0},             // empty quotes
        {"<SYNC Start=''", 0},
        {"<SYNC Start= \"9209\" ", 9209},    // blanks around the value
        {"<SYNC Start=\" 9209 \"", 9209},    // and inside the quotes
        {"<SYNC Start=\t'9209'", 9209},
        {"<SYNC Start=\"x9209\"", 0},        // junk before the digits
        {"<SYNC Start=\"\"9209\"\"", 0},     // a second quote is junk
        {"<SYNC Start=\"99999999999\"", UINT32_MAX},
        {"<SYNC Start=1000", 1000},
        {"<SYNC Start= 77x", 77},
        {"<SYNC Start=x", 0},
    };
    std::string file;
    std::vector<uint32_t> expected;
    for (const auto &c : cases) {
        file += std::string(c.sync) + "><P>text\n";
        expected.push_back(c.start);
    }
    OpenedFile f(TEXTSUBS_FORMAT_SAMI, file);
    ASSERT_EQ(f.status(), ZN_OK);
    std::vector<uint32_t> starts;
    for (const Entry &e : entries_of(f.handle()))
        starts.push_back(e.start);
    EXPECT_EQ(starts, expected);

    // The first ">" of the line before the tag: the value runs on to the
    // line's end.
    OpenedFile open_tag(TEXTSUBS_FORMAT_SAMI, "<P><SYNC Start=\"1234\n<P><SYNC Start='5'\n");
    EXPECT_EQ(entries_of(open_tag.handle()), (std::vector<Entry>{{1234, NO_END, 0}, {5, NO_END, 21}}));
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
    OpenedFile zero_den(TEXTSUBS_FORMAT_MICRODVD, "not even an entry\n", 25, 0);
    EXPECT_EQ(zero_den.status(), ZN_ERROR);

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

    // The largest clock at timer 100 and at 99 (scaled in 32 bits).
    ScriptIndex largest(TEXTSUBS_FORMAT_ASS, "Dialogue: 0,9:99:99.99,0:00:00.01,x\n", 1, 2, 100);
    ASSERT_EQ(largest.build(), ZN_OK);
    EXPECT_EQ(entries_of(largest.get()), (std::vector<Entry>{{38439990, 10, 0}}));
    ScriptIndex slower(TEXTSUBS_FORMAT_ASS, "Dialogue: 0,9:99:99.99,0:00:00.01,x\n", 1, 2, 99);
    ASSERT_EQ(slower.build(), ZN_OK);
    EXPECT_EQ(entries_of(slower.get()), (std::vector<Entry>{{uint32_t(38439990u * 100u) / 99u, 10, 0}}));

    // Fields that overlap: both are cut before either is read, so each loses
    // digits to the other's cuts.
    ScriptIndex overlapping(TEXTSUBS_FORMAT_ASS, "Dialogue: 0,1:2,3:04:05.06,x\n", 1, 2);
    ASSERT_EQ(overlapping.build(), ZN_OK);
    EXPECT_EQ(entries_of(overlapping.get()), (std::vector<Entry>{{3720000, 60, 0}}));
}

// The commas are counted eight bytes at a time: the fields are found
// wherever their commas fall in a word, next to bytes one bit away from a
// comma, for columns in either order and far apart; and a field is read up to
// the line's last byte.
TEST_F(TimingIndex, SubStationFieldsAreFoundWhereverTheirCommasFall)
{
    struct column_case {
        int32_t start_col, end_col;
    };
    const column_case columns[] = {{1, 2}, {2, 1}, {3, 9}, {9, 4}, {5, 5}};
    for (const column_case &c : columns) {
        // Every alignment of every comma in a word, within the scan's line.
        for (uint32_t pad = 0; pad < 8; pad++) {
            // Fields 0..9: a clock, or pad and up to two more filler bytes.
            std::string line = "Dialogue:";
            for (int32_t col = 0; col < 10; col++) {
                if (col > 0)
                    line += ",";
                if (col == c.start_col)
                    line += "0:00:01.00";
                else if (col == c.end_col)
                    line += "0:00:02.50";
                else
                    line += std::string(pad + uint32_t(col) % 3, "x-\xac+"[col % 4]);
            }
            line += ",text";
            const uint32_t end = c.start_col == c.end_col ? 1000 : 2500; // one field read twice
            ScriptIndex idx(TEXTSUBS_FORMAT_ASS, line + "\n", c.start_col, c.end_col);
            ASSERT_EQ(idx.build(), ZN_OK) << line;
            EXPECT_EQ(entries_of(idx.get()), (std::vector<Entry>{{1000, end, 0}})) << line;
            // The same line cut just after the later clock is still an entry;
            // one byte shorter it is not.
            const size_t later = line.find(c.start_col >= c.end_col ? "0:00:01.00" : "0:00:02.50");
            const std::string whole = line.substr(0, later + 11);
            if (later + 11 > line.size())
                continue;
            ScriptIndex cut(TEXTSUBS_FORMAT_ASS, whole + "\n", c.start_col, c.end_col);
            ASSERT_EQ(cut.build(), ZN_OK);
            EXPECT_EQ(cut->index_count, 1u) << whole;
            ScriptIndex shorter(TEXTSUBS_FORMAT_ASS, whole.substr(0, whole.size() - 1) + "\n", c.start_col, c.end_col);
            ASSERT_EQ(shorter.build(), ZN_OK);
            EXPECT_EQ(shorter->index_count, 0u) << whole;
        }
    }
}

// What a SubStation timing line gives when it is measured first: its
// commas counted in the whole words before its end, both fields holding a
// clock's length before the end, both cut, then both read.
bool measured_entry(std::string line, int32_t start_col, int32_t end_col, Entry *entry)
{
    constexpr size_t PREFIX = 9, WORD = 8, CLOCK_FIELD = 11;
    if (line.compare(0, PREFIX, "Dialogue:") != 0)
        return false;
    size_t start = 0, end = 0;
    int32_t count = 0;
    for (size_t c = PREFIX; c + WORD <= line.size() && (start == 0 || end == 0); c += WORD) {
        for (size_t i = c; i < c + WORD && (start == 0 || end == 0); i++) {
            if (line[i] != ',')
                continue;
            count++;
            start = count == start_col ? i + 1 : start;
            end = count == end_col ? i + 1 : end;
        }
    }
    if (start == 0 || end == 0 || line.size() - start < CLOCK_FIELD || line.size() - end < CLOCK_FIELD)
        return false;
    for (size_t field : {start, end})
        for (size_t cut : {1, 4, 7, 10})
            line[field + cut] = '\0';
    const textsubs::clock_layout layout = {{0, 1}, {2, 2}, {5, 2}, {8, 2}, 10};
    entry->start = textsubs::clock_ms(&line[start], layout);
    entry->end = textsubs::clock_ms(&line[end], layout);
    return true;
}

// The rule reads a line without measuring it, stopping at the first word
// that holds its end. On every line the scan's buffer holds whole it must
// give what measuring gives: lines of every length up to the longest, the
// first after a byte-order mark, clocks anywhere in them, cut short at the
// end, and bytes next to digits in the clocks.
TEST_F(TimingIndex, SubStationLinesReadAsIfMeasured)
{
    const char alphabet[] = "0123456789:.,x /\xb0";
    uint32_t seed = 77;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const std::string bom = "\xEF\xBB\xBF";
    struct column_case {
        int32_t start_col, end_col;
    };
    for (const column_case &c : {column_case{1, 2}, column_case{9, 8}, column_case{12, 14}}) {
        std::string script = bom;
        std::vector<Entry> expected;
        for (int n = 0; n < 3000; n++) {
            const size_t length = 9 + next(127 - 9 + 1) - (n == 0 ? bom.size() : 0);
            std::string line = "Dialogue:";
            for (int32_t col = 0; line.size() < length; col++) {
                if (col > 0)
                    line += ',';
                if (col == c.start_col || col == c.end_col) {
                    std::string clock = std::to_string(next(10)) + ":" + std::to_string(10 + next(50)) + ":" +
                                        std::to_string(10 + next(50)) + "." + std::to_string(10 + next(90));
                    if (next(4) == 0)
                        clock[next(10)] = alphabet[next(sizeof alphabet - 1)];
                    line += clock;
                } else {
                    for (uint32_t k = next(c.start_col > 2 ? 4 : 12); k > 0; k--)
                        line += alphabet[next(sizeof alphabet - 1)];
                }
            }
            line.resize(length);
            Entry e = {0, 0, 0};
            if (measured_entry(line, c.start_col, c.end_col, &e)) {
                e.offset = uint32_t(script.size());
                expected.push_back(e);
            }
            script += line + "\n";
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Entry &a, const Entry &b) { return a.start < b.start; });
        ASSERT_GT(expected.size(), 500u) << "most lines are entries";
        ScriptIndex idx(TEXTSUBS_FORMAT_ASS, script, c.start_col, c.end_col);
        ASSERT_EQ(idx.build(), ZN_OK);
        EXPECT_EQ(entries_of(idx.get()), expected) << c.start_col << ", " << c.end_col;
    }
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

// Entries in file order (offsets rising) whose starts follow a pattern;
// every sort must give exactly the stable order by start: the one the index
// uses, and each of the two it chooses between on its own, the shapes it
// would take another way (sorted, falling, all equal) included.
TEST(IndexSort, GivesTheStableOrderForEveryShapeAndSize)
{
    struct shape {
        const char *name;
        uint32_t (*start)(uint32_t i, uint32_t count, uint32_t random);
    };
    const shape shapes[] = {
        {"random", [](uint32_t, uint32_t, uint32_t r) { return r; }},
        {"random over 32 bits", [](uint32_t, uint32_t, uint32_t r) { return r * 257u; }},
        {"few distinct starts", [](uint32_t, uint32_t, uint32_t r) { return r % 4; }},
        {"few distinct, far apart", [](uint32_t, uint32_t, uint32_t r) { return (r % 3) * 0x7FFFFFFFu; }},
        {"ascending", [](uint32_t i, uint32_t, uint32_t) { return i; }},
        {"descending", [](uint32_t i, uint32_t count, uint32_t) { return count - i; }},
        {"descending pairs", [](uint32_t i, uint32_t count, uint32_t) { return (count - i) / 2; }},
        // Falling starts take their own way; these leave it late.
        {"descending, pairs after half",
         [](uint32_t i, uint32_t count, uint32_t) { return i < count / 2 ? count - i : (count - i) / 2; }},
        {"descending, one rise at the end",
         [](uint32_t i, uint32_t count, uint32_t) { return i + 1 == count ? count : count - i; }},
        {"descending pairs, one rise at the end",
         [](uint32_t i, uint32_t count, uint32_t) { return i + 1 == count ? count : (count - i) / 2; }},
        {"all equal", [](uint32_t, uint32_t, uint32_t) { return 7u; }},
        {"organ pipe", [](uint32_t i, uint32_t count, uint32_t) { return i < count / 2 ? i : count - i; }},
        {"sawtooth", [](uint32_t i, uint32_t, uint32_t) { return i % 37; }},
        {"one late entry first", [](uint32_t i, uint32_t count, uint32_t) { return i == 0 ? count : i; }},
        // Starts bunched at both ends of a wide range: most buckets stay empty.
        {"two clusters", [](uint32_t, uint32_t, uint32_t r) { return r % 2 ? 0xFFFFFF00u + r % 64 : r % 64; }},
        {"doubling", [](uint32_t i, uint32_t, uint32_t) { return (1u << (i % 32)) + i % 5; }},
    };
    struct sort {
        const char *name;
        void (*run)(textsubs_index_entry *entries, uint32_t count);
    };
    const sort sorts[] = {
        {"index sort", textsubs::sort_timing_index},
        {"radix sort", textsubs::radix_sort},
        {"comparison sort", textsubs::comparison_sort},
    };
    uint32_t seed = 12345;
    for (const shape &sh : shapes) {
        for (uint32_t count : {2u, 3u, 16u, 17u, 18u, 33u, 100u, 1000u, 40000u}) {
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
            for (const sort &so : sorts) {
                std::vector<textsubs_index_entry> sorted = entries;
                so.run(sorted.data(), count);
                for (uint32_t i = 0; i < count; i++) {
                    ASSERT_EQ(sorted[i].start_ms, expected[i].start_ms)
                        << so.name << ", " << sh.name << " " << count << " at " << i;
                    ASSERT_EQ(sorted[i].file_offset, expected[i].file_offset)
                        << so.name << ", " << sh.name << " " << count << " at " << i;
                }
            }
        }
    }
}

// The inline reader of clock numbers must give exactly what the platform's
// conversion gives on any field a timing line can hold, at every width that
// reaches its cut: every field of up to two bytes of any value, and every
// field of three and four bytes drawn from digits, blanks, signs, separators
// and high bytes. Stale digits after the terminator are included.
TEST(ClockNumber, ReadsEveryShortFieldLikeTheSaturatingConversion)
{
    auto check = [](const std::string &field) {
        std::string text = field + '\0' + "987654321";
        uint32_t expected = 0;
        (void)ZNasciiToUInt32(text.c_str(), &expected);
        for (uint32_t width = uint32_t(field.size()); width <= textsubs::CLOCK_NUMBER_MAX_LENGTH; width++)
            ASSERT_EQ(textsubs::clock_number(text.c_str(), width), expected) << testing::PrintToString(field);
    };
    std::string field;
    check(field);
    for (int a = 1; a < 256; a++) {
        check(std::string(1, char(a)));
        for (int b = 1; b < 256; b++)
            check(std::string{char(a), char(b)});
    }
    testsupport::for_every_field("0159 \t+-.:,x\x80\xff", textsubs::CLOCK_NUMBER_MAX_LENGTH, check);

    // The widest field, and a longer run of digits read only to the width.
    EXPECT_EQ(textsubs::clock_number("9999", 4), 9999u);
    EXPECT_EQ(textsubs::clock_number("99999999999", 4), 9999u) << "the conversion would saturate; the width stops";
    EXPECT_EQ(textsubs::clock_number(" 12", 2), 1u);
}

// Frame numbers are read inline when they are short runs of digits; every
// other field must still read as the platform's conversion reads it:
// blanks, junk, empty fields, and runs long enough to saturate.
TEST(DecimalField, ReadsEveryFieldLikeTheSaturatingConversion)
{
    auto check = [](const std::string &field) {
        const std::string text = field + '\0' + "123";
        uint32_t expected = 0;
        (void)ZNasciiToUInt32(text.c_str(), &expected);
        ASSERT_EQ(textsubs::decimal_field(text.c_str(), text.c_str() + field.size()), expected)
            << testing::PrintToString(field);
    };
    testsupport::for_every_field("0159 \t+-x\xff", 3, check);
    for (const char *digits : {"999999999", "1000000000", "4294967295", "4294967296", "99999999999",
                               "0000000000042", "12345678x", "123456789x", " 123456789"})
        check(digits);
}

// A clock read with its digits-only shortcut must give what the four
// numbers give through the platform's conversion once the clock is cut, in
// both layouts and whatever its characters, overlapping cuts included.
TEST(ClockNumber, ClockTimeIsTheSumOfItsConvertedNumbers)
{
    struct layout_case {
        const char *label;
        textsubs::clock_layout layout;
        std::vector<uint32_t> cuts;
    };
    const layout_case layouts[] = {
        {"SubStation H:MM:SS.CC", {{0, 1}, {2, 2}, {5, 2}, {8, 2}, 10}, {1, 4, 7, 10}},
        {"SubRip HH:MM:SS,mmm", {{0, 2}, {3, 2}, {6, 2}, {9, 3}, 1}, {2, 5, 8, 12}},
    };
    const char alphabet[] = "0123456789 \t:.x\xb0";
    uint32_t seed = 2024;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (const layout_case &c : layouts) {
        for (int round = 0; round < 20000; round++) {
            char clock[16];
            for (char &ch : clock)
                ch = alphabet[next(sizeof alphabet - 1)];
            // Mostly digits, as real clocks are, so that both paths run.
            if (round % 2 == 0)
                for (char &ch : clock)
                    ch = char('0' + next(10));
            for (uint32_t cut : c.cuts)
                clock[cut] = '\0';
            if (round % 5 == 0)
                clock[next(13)] = '\0'; // a cut of an overlapping field
            const textsubs::clock_number_field fields[] = {c.layout.hours, c.layout.minutes, c.layout.seconds,
                                                           c.layout.fraction};
            uint32_t numbers[4];
            for (int i = 0; i < 4; i++)
                (void)ZNasciiToUInt32(clock + fields[i].offset, &numbers[i]);
            const uint32_t expected = numbers[0] * 3600000u + numbers[1] * 60000u + numbers[2] * 1000u +
                                      numbers[3] * c.layout.fraction_ms;
            ASSERT_EQ(textsubs::clock_ms(clock, c.layout), expected)
                << c.label << " " << testing::PrintToString(std::string(clock, sizeof clock));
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
