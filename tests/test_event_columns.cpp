// SPDX-License-Identifier: MIT
// The [Events] "Format:" line: the column of each dialogue field, and the
// timing index that a script opened through the header scanner gets from it.
#include "support/script_header.h"

#include <string>
#include <vector>

using testsupport::LibraryTest;
using testsupport::OpenedFile;
using testsupport::ParsedHeader;
using testsupport::Entry;
using testsupport::entries_of;
using testsupport::offset_of;

namespace {

class EventColumns : public LibraryTest {};
class ScriptTimingIndex : public LibraryTest {};

constexpr int32_t ABSENT = -1;

std::vector<int32_t> columns_of(const textsubs_context *h)
{
    return std::vector<int32_t>(h->event_columns, h->event_columns + TEXTSUBS_EVENT_COLUMN_COUNT);
}

TEST_F(EventColumns, ColumnsOfTheFormatLine)
{
    const struct {
        const char *format;
        std::vector<int32_t> columns; // Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
    } cases[] = {
        {"Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
         {ABSENT, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"format:Start,End,Text", {ABSENT, 0, 1, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, 2}},
        // Followed by a blank, a name does not count; nor in another case.
        {"Format: Layer, Start , End,Style,text", {ABSENT, ABSENT, 2, 3, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT}},
        // "Name" is searched on to the whole column, not taken from "Names".
        {"Format: Names, Name, Start, End", {ABSENT, 2, 3, ABSENT, 1, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT}},
        {"Format:", {ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT}},
    };
    for (const auto &c : cases) {
        ParsedHeader p(std::string("[Events]\r\n") + c.format + "\r\n");
        EXPECT_EQ(columns_of(p.handle()), c.columns) << c.format;
    }
}

TEST_F(EventColumns, OnlyTheEventsFormatLineSetsThemAndALaterOneOverwritesWhatItNames)
{
    ParsedHeader p("[Script Info]\nFormat: Start, End\n[V4+ Styles]\nFormat: Name, Start, End\n"
                   "[Events]\nDialogue: Format: Start\nFormat: Marked, Start, End, Text\nFormat: Layer, Text, End\n");
    EXPECT_EQ(columns_of(p.handle()), (std::vector<int32_t>{0, 1, 2, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, 1}));
    // The styles section's Format line took its Name column only for styles.
    EXPECT_EQ(p->style_columns[0], 0);
}

TEST_F(EventColumns, FormatLinesWithHundredsOfColumns)
{
    // As many one-letter columns as a line of 511 characters holds.
    std::string format = "Format: ";
    for (int i = 0; i < 240; i++)
        format += "x,";
    ParsedHeader p("[Events]\n" + format + "Start,End,Text\n");
    EXPECT_EQ(p->event_columns[1], 240);
    EXPECT_EQ(p->event_columns[2], 241);
    EXPECT_EQ(p->event_columns[9], 242);

    // A style line of as many fields reaches the columns at its end.
    std::string style_format = "Format: Name";
    std::string style = "Style: S";
    for (int i = 0; i < 200; i++) {
        style_format += ",p";
        style += ",x";
    }
    ParsedHeader styles("[V4+ Styles]\n" + style_format + ", Fontname, Fontsize\n" + style + ",Wide,33\n");
    ASSERT_EQ(styles->style_count, 1u);
    EXPECT_EQ(styles->style_columns[1], 201);
    EXPECT_STREQ(styles->styles[0].font_name, "Wide");
    EXPECT_EQ(styles->styles[0].font_size, 33u);
}

// ---- The timing index of scripts opened with their header ----


TEST_F(ScriptTimingIndex, EntriesSortedByStartWithEqualStartsInFileOrder)
{
    const std::string a = "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,a";
    const std::string b = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,b";
    const std::string c = "Dialogue: 0,0:00:05.00,0:00:05.50,Default,,0,0,0,,c";
    const std::string d = "Dialogue: 0,1:02:03.45,1:02:04.00,Default,,0,0,0,,d";
    const std::string script = "[Script Info]\r\nScriptType: v4.00+\r\n[Events]\r\n"
                               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n" +
                               d + "\r\n" + a + "\r\nComment: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,not an entry\r\n" +
                               b + "\r\n" + c + "\r\n";
    for (uint32_t format : {TEXTSUBS_FORMAT_SSA, TEXTSUBS_FORMAT_ASS}) {
        OpenedFile f(format, script);
        ASSERT_EQ(f.status(), ZN_OK);
        EXPECT_EQ(entries_of(f.handle()), (std::vector<Entry>{{1000, 2000, offset_of(script, b)},
                                                              {5000, 6000, offset_of(script, a)},
                                                              {5000, 5500, offset_of(script, c)},
                                                              {3723450, 3724000, offset_of(script, d)}}));
        EXPECT_EQ(f->index_position, -1);
    }
}

TEST_F(ScriptTimingIndex, TheFormatLineDecidesWhichFieldsAreTheTimesAndTheTimerScalesThem)
{
    // End before Start; the second Format line moves them; Timer 200 halves.
    const std::string script = "[Script Info]\nTimer: 200.0000\n[Events]\nFormat: Layer, Start, End, Text\n"
                               "Format: Layer, End, Start, Text\nDialogue: 0,0:00:04.00,0:00:01.00,x\n";
    OpenedFile f(TEXTSUBS_FORMAT_ASS, script);
    ASSERT_EQ(f.status(), ZN_OK);
    EXPECT_EQ(f->event_columns[1], 2);
    EXPECT_EQ(f->event_columns[2], 1);
    EXPECT_EQ(entries_of(f.handle()), (std::vector<Entry>{{500, 2000, offset_of(script, "Dialogue")}}));
}

TEST_F(ScriptTimingIndex, AScriptWithoutStartOrEndColumnsFailsToIndex)
{
    const char *const formats[] = {"Format: Layer, End, Text", "Format: Layer, Start, Text", "Format: Layer, Start ,End"};
    for (const char *format : formats) {
        OpenedFile f(TEXTSUBS_FORMAT_SSA, std::string("[Events]\n") + format + "\nDialogue: 0,0:00:01.00,0:00:02.00,x\n");
        EXPECT_EQ(f.status(), ZN_ERROR) << format;
        ASSERT_NE(f.handle(), nullptr);
        EXPECT_EQ(f->index_count, 0u) << format;
    }
    // Start or End in the first column is found, but no entry comes of it.
    OpenedFile first(TEXTSUBS_FORMAT_ASS, "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,x\n");
    EXPECT_EQ(first.status(), ZN_OK);
    EXPECT_EQ(first->event_columns[1], 0);
    EXPECT_EQ(first->index_count, 0u);
}

} // namespace
