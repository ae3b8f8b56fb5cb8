// SPDX-License-Identifier: MIT
// Seeking, stepping and reading raw entries, by format, with the failure table.
#include "support/test_support.h"

#include <string>

using testsupport::LibraryTest;
using testsupport::OpenedFile;

namespace {

class EntryAccess : public LibraryTest {};

// The result of one raw read. The text is copied because the record points into the context's
// entry_text, which the next read fills again.
struct Read {
    ZNstatus status;
    std::string text;
    uint32_t start, end;
};

// Reads the entry at the current position, or the first one when the position is -1. The times
// start at 7 so that a test can tell whether the call wrote them, and the text pointer must be the
// context's own buffer even when the read fails.
Read read_current(textsubs_context *h)
{
    textsubs_raw_entry raw = {nullptr, 7, 7};
    ZNstatus st = zntextsubs_get_current_entry(h, &raw);
    EXPECT_EQ(raw.text, h->entry_text);
    return {st, raw.text ? raw.text : "", raw.start_ms, raw.end_ms};
}

// Starts are 1000, 5000 and 9000 ms, ends 2000, 6000 and 10000 ms, at index positions 0 to 2.
const char THREE_ENTRIES[] = "1\n00:00:01,000 --> 00:00:02,000\none\n\n"
                             "2\n00:00:05,000 --> 00:00:06,000\ntwo\n\n"
                             "3\n00:00:09,000 --> 00:00:10,000\nthree\n";

// The position is left one short so that a following zntextsubs_next_entry() lands on the entry
// found. For 1001 the first start not below it is 5000 at position 1, so the seek leaves 0. With
// no such entry, as for 10000, it goes back to -1 and not to the end.
TEST_F(EntryAccess, SeekLeavesTheEntryBeforeTheFirstThatStartsAtOrAfterTheTime)
{
    OpenedFile f(TEXTSUBS_FORMAT_SRT, THREE_ENTRIES);
    ASSERT_EQ(f->index_count, 3u);
    const struct {
        uint32_t time;
        int32_t position;
    } cases[] = {{500, -1}, {1000, -1}, {1001, 0}, {5000, 0}, {6000, 1}, {9000, 1}, {10000, -1}, {0xFFFFFFFFu, -1}};
    for (const auto &c : cases) {
        // Starting from 2, a value no case expects, shows that the seek itself wrote the position,
        // -1 included.
        f->index_position = 2;
        ASSERT_EQ(zntextsubs_seek(f.handle(), c.time), ZN_OK);
        EXPECT_EQ(f->index_position, c.position) << c.time;
    }
    zntextsubs_seek(f.handle(), 10000);
    EXPECT_EQ(read_current(f.handle()).text, "one") << "position -1 reads the first entry";
    // Reading at -1 moves the position to 0, so a later step goes on to the second entry.
    EXPECT_EQ(f->index_position, 0);
}

TEST_F(EntryAccess, NextEntryStepsAndStopsAtTheLast)
{
    OpenedFile f(TEXTSUBS_FORMAT_SRT, THREE_ENTRIES);
    uint32_t end = 0;
    ASSERT_EQ(zntextsubs_next_entry(f.handle(), &end), ZN_OK);
    EXPECT_EQ(end, 2000u);
    EXPECT_EQ(f->index_position, 0);
    ASSERT_EQ(zntextsubs_next_entry(f.handle(), &end), ZN_OK);
    ASSERT_EQ(zntextsubs_next_entry(f.handle(), &end), ZN_OK);
    EXPECT_EQ(end, 10000u);
    // At the last entry the call must change neither the end time nor the position; the value 1
    // would reveal a write.
    end = 1;
    EXPECT_EQ(zntextsubs_next_entry(f.handle(), &end), ZN_END_OF_DATA);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(f->index_position, 2);
    Read r = read_current(f.handle());
    EXPECT_EQ(r.status, ZN_OK);
    EXPECT_EQ(r.text, "three");
    EXPECT_EQ(read_current(f.handle()).text, "three") << "reading twice gives the same text";
}

// One script and what reading its first entry should give. The status is that of the read, as
// opening must succeed in every case.
struct GatherCase {
    const char *label;
    uint32_t format;
    std::string text;
    ZNstatus status;
    std::string entry;
};

// SRT lines are joined with LF, lose their CR and the final LF, and end at a blank line or the end
// of the file; no text at all gives ZN_END_OF_DATA. A MicroDVD entry is its whole line, CR
// included. SAMI lines are joined with nothing between them up to the next sync line, and if the
// file ends first the status is ZN_END_OF_DATA although the text is complete.
TEST_F(EntryAccess, TextGatheredByFormat)
{
    const GatherCase cases[] = {
        {"srt two lines", 34, "00:00:01,000 --> 00:00:02,000\nHello\nworld\n\nnext\n", ZN_OK, "Hello\nworld"},
        {"srt crlf", 34, "00:00:01,000 --> 00:00:02,000\r\nHello\r\nworld\r\n\r\n", ZN_OK, "Hello\nworld"},
        {"srt last without blank line", 34, "00:00:01,000 --> 00:00:02,000\nlast", ZN_OK, "last"},
        {"srt empty text", 34, "00:00:01,000 --> 00:00:02,000\n\nx\n", ZN_END_OF_DATA, ""},
        {"srt at end of file", 34, "00:00:01,000 --> 00:00:02,000\n", ZN_END_OF_DATA, ""},
        {"microdvd whole line", 37, "{25}{50}Hi|there\r\n", ZN_OK, "{25}{50}Hi|there\r"},
        {"sami three lines", 38, "<SYNC Start=1000><P>\r\nHello\r\n<br>World\n<SYNC Start=2000>x\n", ZN_OK,
         "<SYNC Start=1000><P>Hello<br>World"},
        {"sami last entry", 38, "<SYNC Start=1000><P>\nHello\n", ZN_END_OF_DATA, "<SYNC Start=1000><P>Hello"},
        {"sami short sync line still ends it", 38, "<SYNC Start=1000><P>a\nb\n<sync start=1>\nc\n", ZN_OK,
         "<SYNC Start=1000><P>ab"},
    };
    for (const GatherCase &c : cases) {
        OpenedFile f(c.format, c.text);
        ASSERT_EQ(f.status(), ZN_OK) << c.label;
        ASSERT_GE(f->index_count, 1u) << c.label;
        Read r = read_current(f.handle());
        EXPECT_EQ(r.status, c.status) << c.label;
        EXPECT_EQ(r.text, c.entry) << c.label;
        // A fresh handle stands at -1, so the entry read is index 0 and must carry its times.
        EXPECT_EQ(r.start, f->index[0].start_ms) << c.label;
        EXPECT_EQ(r.end, f->index[0].end_ms) << c.label;
    }
}

TEST_F(EntryAccess, SubStationEntryIsTheWholeDialogueLine)
{
    // The later entry is written first in the file, so reading in file order instead of index
    // order would return the wrong line.
    const std::string late = "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\b1}Late\r";
    const std::string early = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\i1}Early\\NTwo\r";
    OpenedFile f(TEXTSUBS_FORMAT_ASS, "[Script Info]\r\nScriptType: v4.00+\r\n[Events]\r\n"
                                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n" +
                                          late + "\n" + early + "\n");
    ASSERT_EQ(f.status(), ZN_OK);
    ASSERT_EQ(f->index_count, 2u);
    Read r = read_current(f.handle());
    EXPECT_EQ(r.status, ZN_OK);
    EXPECT_EQ(r.text, early) << "the earliest entry comes first, its CR kept";
    EXPECT_EQ(r.start, 1000u);
    EXPECT_EQ(r.end, 2000u);
    uint32_t end = 0;
    ASSERT_EQ(zntextsubs_next_entry(f.handle(), &end), ZN_OK); // reading left the position on the first
    EXPECT_EQ(end, 4000u);
    EXPECT_EQ(read_current(f.handle()).text, late);
}

TEST_F(EntryAccess, ByteOrderMarkNeverReachesTheRawText)
{
    // In both formats the first entry begins on the very first line, directly behind the three
    // mark bytes, so an entry offset of 0 would bring them into the text.
    OpenedFile dvd(TEXTSUBS_FORMAT_MICRODVD, "\xEF\xBB\xBF{25}{50}Hi\n");
    EXPECT_EQ(read_current(dvd.handle()).text, "{25}{50}Hi");
    OpenedFile sami(TEXTSUBS_FORMAT_SAMI, "\xEF\xBB\xBF<SYNC Start=5><P>Hi\n");
    EXPECT_EQ(read_current(sami.handle()).text, "<SYNC Start=5><P>Hi");
}

TEST_F(EntryAccess, GatheredTextLimitOf4096Characters)
{
    // Two lines of 2047 characters make 4096 with their LFs, less the last LF.
    const std::string half(2047, 'a');
    // The limit applies before the last LF is trimmed: 2048 + 2048 = 4096 still fits. One more
    // character makes 4097, and the second line is then refused whole, not cut.
    OpenedFile fits(TEXTSUBS_FORMAT_SRT, "00:00:01,000 --> 00:00:02,000\n" + half + "\n" + half + "\n");
    Read r = read_current(fits.handle());
    EXPECT_EQ(r.status, ZN_OK);
    EXPECT_EQ(r.text, half + "\n" + half);

    OpenedFile over(TEXTSUBS_FORMAT_SRT, "00:00:01,000 --> 00:00:02,000\n" + half + "\n" + half + "b\n");
    r = read_current(over.handle());
    EXPECT_EQ(r.status, ZN_ERROR);
    EXPECT_EQ(r.text, half + "\n") << "the lines gathered before stay, untrimmed";

    // A line that fills the 4096-byte work buffer gets no LF; its rest follows on.
    const std::string full(4095, 'b');
    OpenedFile filled(TEXTSUBS_FORMAT_SRT, "00:00:01,000 --> 00:00:02,000\n" + full + "c\n");
    r = read_current(filled.handle());
    EXPECT_EQ(r.status, ZN_ERROR) << "4095 + 'c' and its LF exceed the limit";
    EXPECT_EQ(r.text, full);

    // SAMI adds no LF, so here the characters alone pass the limit: 20 of the sync line and 4080
    // more make 4100.
    OpenedFile sami(TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1000><P>\n" + std::string(4080, 's') + "\n");
    r = read_current(sami.handle());
    EXPECT_EQ(r.status, ZN_ERROR);
    EXPECT_EQ(r.text, "<SYNC Start=1000><P>");
}

TEST_F(EntryAccess, EmptyIndexAndPositionPastTheEnd)
{
    OpenedFile f(TEXTSUBS_FORMAT_SRT, "no entries\n");
    Read r = read_current(f.handle());
    EXPECT_EQ(r.status, ZN_END_OF_DATA);
    EXPECT_EQ(r.text, "");
    // With no entry to read, the times keep the 7 that read_current() put there.
    EXPECT_EQ(r.start, 7u) << "times not written";
    EXPECT_EQ(zntextsubs_seek(f.handle(), 100), ZN_OK);
    uint32_t end;
    EXPECT_EQ(zntextsubs_next_entry(f.handle(), &end), ZN_END_OF_DATA);

    OpenedFile g(TEXTSUBS_FORMAT_SRT, THREE_ENTRIES);
    // With three entries the last valid position is 2, so 3 is the first one past the end.
    g->index_position = 3;
    EXPECT_EQ(read_current(g.handle()).status, ZN_END_OF_DATA);
}

TEST_F(EntryAccess, HandleWithoutFileIsAnError)
{
    textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 0, 0};
    textsubs_context *h = nullptr;
    // Opening without a file succeeds and still gives a handle, which the test must close itself.
    ASSERT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
    textsubs_raw_entry raw = {nullptr, 7, 7};
    // Called directly because read_current() expects the text pointer to be set, while here the
    // call returns before it touches the record.
    EXPECT_EQ(zntextsubs_get_current_entry(h, &raw), ZN_ERROR);
    EXPECT_EQ(raw.text, nullptr) << "record untouched";
    zntextsubs_close(h);
}

// Faults are armed after opening, so their counts start with the read under test. The same handle
// serves three failures in a row, each read starting over on the same entry.
TEST_F(EntryAccess, PlatformFailuresWhileReading)
{
    OpenedFile f(TEXTSUBS_FORMAT_SRT, "00:00:01,000 --> 00:00:02,000\none\ntwo\n");
    {
        // The times come from the index and are filled before the file is touched, so they are
        // valid even when the seek fails.
        zn_fault_fail_nth(ZN_FAULT_SEEK, 1, 77, 0);
        Read r = read_current(f.handle());
        EXPECT_EQ(r.status, 77u);
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.start, 1000u) << "times are filled";
    }
    {
        zn_fault_fail_nth(ZN_FAULT_MALLOC, 1, ZN_OK, 0); // the work buffer
        Read r = read_current(f.handle());
        EXPECT_EQ(r.status, ZN_OUT_OF_MEMORY);
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.end, 2000u);
    }
    {
        // The first line read is "one" and the second fails, so "two" is missing. The final LF is
        // trimmed only when gathering ends normally, which is why it remains here.
        zn_fault_fail_nth(ZN_FAULT_READ_LINE, 2, 78, 0);
        Read r = read_current(f.handle());
        EXPECT_EQ(r.status, 78u);
        EXPECT_EQ(r.text, "one\n") << "what was gathered, untrimmed";
    }
    OpenedFile sami(TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1000><P>a\nb\n");
    // For SAMI the first line read is the sync line itself, so the second failure point is the
    // line "b".
    zn_fault_fail_nth(ZN_FAULT_READ_LINE, 2, 79, 0);
    Read r = read_current(sami.handle());
    EXPECT_EQ(r.status, 79u);
    EXPECT_EQ(r.text, "<SYNC Start=1000><P>a");
}

} // namespace
