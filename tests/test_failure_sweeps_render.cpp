// SPDX-License-Identifier: MIT
// Failure sweeps over scripts and rendering: opening a script with embedded
// fonts, and rendering lines with many runs and transforms, with the 1st,
// 2nd, ... allocation or file call failing in turn until the operation no
// longer meets the fault. Every result must be the documented one and,
// after the runs are freed and the handle closed, no block may be left.
#include "support/render_support.h"
#include "support/script_header.h"
#include "support/test_support.h"

#include <string>
#include <vector>

using testsupport::LibraryTest;
using testsupport::MemoryFile;
using testsupport::RenderedLine;

namespace {

constexpr ZNstatus INJECTED = 77; // a status no library code produces itself

std::string script_with_fonts()
{
    std::vector<uint8_t> first(200), second(61);
    for (size_t i = 0; i < first.size(); i++)
        first[i] = uint8_t(i * 7);
    for (size_t i = 0; i < second.size(); i++)
        second[i] = uint8_t(255 - i);
    return "[Script Info]\r\nScriptType: v4.00+\r\nPlayResY: 720\r\n\r\n"
           "[V4+ Styles]\r\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Alignment\r\n"
           "Style: Default,Sans,40,&H00FFFFFF,0,2\r\n"
           "Style: Sign,Serif,30,&H0000FFFF,-1,8\r\n\r\n"
           "[Fonts]\r\nfontname: first.ttf\r\n" +
           testsupport::font_data_lines(first) + "fontname: second.ttf\r\n" +
           testsupport::font_data_lines(second) +
           "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
           "Dialogue: 0,0:00:03.00,0:00:04.00,Sign,,0,0,0,,{\\pos(10,20)}Later\r\n"
           "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\i1}First{\\i0} line\r\n";
}

struct ScriptOpen {
    ZNstatus status = ZN_ERROR;
    bool handle = false;
    uint32_t count = 0;
    uint32_t font_count = 0;
    std::vector<uint32_t> font_sizes; // 0 for a font without data
    uint32_t font_without_data = 0;   // fonts that claim a size but hold no data
    bool index = false;
};

ScriptOpen open_script(const std::string &text)
{
    MemoryFile file(text);
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 25, 1};
    textsubs_context *h = nullptr;
    ScriptOpen r;
    r.status = zntextsubs_open(file.get(), &profile, &h);
    r.handle = h != nullptr;
    if (h) {
        r.count = h->index_count;
        r.index = h->index != nullptr;
        r.font_count = h->header.font_count;
        for (uint32_t i = 0; i < h->header.font_count && i < TEXTSUBS_MAX_FONTS; i++) {
            const textsubs_font &font = h->header.fonts[i];
            r.font_sizes.push_back(font.data ? font.size : 0);
            r.font_without_data += font.size != 0 && !font.data;
        }
        zntextsubs_close(h);
    }
    return r;
}

class ScriptFailureSweep : public LibraryTest {};

TEST_F(ScriptFailureSweep, EveryAllocationOfOpeningAScriptWithFonts)
{
    const std::string text = script_with_fonts();
    const ScriptOpen clean = open_script(text);
    ASSERT_EQ(clean.status, ZN_OK);
    ASSERT_EQ(clean.count, 2u);
    ASSERT_EQ(clean.font_sizes, (std::vector<uint32_t>{200, 61}));

    uint32_t failed_fonts = 0;
    for (uint32_t n = 1;; n++) {
        zn_faults_reset();
        zn_fault_fail_nth(ZN_FAULT_MALLOC, n, ZN_OK, 0);
        const ScriptOpen r = open_script(text);
        if (zn_fault_calls(ZN_FAULT_MALLOC) < n) {
            EXPECT_EQ(r.status, ZN_OK);
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(n));
        if (n == 1) { // the handle
            EXPECT_EQ(r.status, ZN_OUT_OF_MEMORY);
            EXPECT_FALSE(r.handle);
        } else if (r.status == ZN_OK) {
            // A font buffer: that font stays empty, the other one and the
            // index are whole.
            failed_fonts++;
            EXPECT_EQ(r.count, clean.count);
            ASSERT_EQ(r.font_sizes.size(), 2u);
            EXPECT_EQ((r.font_sizes[0] == 0) + (r.font_sizes[1] == 0), 1);
            EXPECT_TRUE(r.font_sizes[0] == 0 || r.font_sizes[0] == clean.font_sizes[0]);
            EXPECT_TRUE(r.font_sizes[1] == 0 || r.font_sizes[1] == clean.font_sizes[1]);
            EXPECT_EQ(r.font_without_data, 0u);
        } else { // the index
            EXPECT_EQ(r.status, ZN_ERROR);
            EXPECT_TRUE(r.handle);
            EXPECT_FALSE(r.index);
            EXPECT_EQ(r.font_sizes, clean.font_sizes);
        }
    }
    EXPECT_EQ(failed_fonts, 2u);
}

TEST_F(ScriptFailureSweep, EveryFileCallOfOpeningAScript)
{
    const std::string text = script_with_fonts();
    const ScriptOpen clean = open_script(text);
    for (zn_fault_kind kind : {ZN_FAULT_SEEK, ZN_FAULT_POSITION, ZN_FAULT_READ_LINE}) {
        for (uint32_t n = 1;; n++) {
            zn_faults_reset();
            zn_fault_fail_nth(kind, n, INJECTED, 0);
            const ScriptOpen r = open_script(text);
            if (zn_fault_calls(kind) < n) {
                EXPECT_EQ(r.status, ZN_OK);
                EXPECT_EQ(r.count, clean.count);
                break;
            }
            SCOPED_TRACE("kind " + std::to_string(kind) + " call " + std::to_string(n));
            // A failing header parse is ignored by open; what it did not read
            // is missing (without event columns the scan itself fails), and a
            // failing scan reports its own status.
            EXPECT_TRUE(r.status == ZN_OK || r.status == ZN_ERROR || r.status == INJECTED) << r.status;
            EXPECT_TRUE(r.handle);
            EXPECT_LE(r.count, clean.count);
            EXPECT_LE(r.font_count, clean.font_count);
            EXPECT_EQ(r.font_without_data, 0u);
        }
    }
}

struct LineCase {
    const char *label;
    uint32_t format;
    const char *text;
};

// Lines with several runs each (SAMI has one), and in SubStation text
// transforms that the runs carry.
const LineCase LINE_CASES[] = {
    {"srt", TEXTSUBS_FORMAT_SRT, "<i>one</i> <b>two</b>\n<u>three</u> <font color=\"#FF0000\">four</font>"},
    {"ass", TEXTSUBS_FORMAT_ASS,
     "Dialogue: 0,0:00:01.00,0:00:05.00,Default,,0,0,0,,{\\k20}a{\\kf30\\t(\\fscx120)}b{\\t(0,500,\\frz10)"
     "\\t(\\c&H00FF00&)}c{\\i1}d{\\r}e"},
    {"microdvd", TEXTSUBS_FORMAT_MICRODVD, "{y:i}one|{c:$0000FF}two|{y:b}three"},
    {"sami", TEXTSUBS_FORMAT_SAMI, "<SYNC Start=1000><P Class=ENCC>one<br>two&nbsp;three"},
};

struct Rendered {
    ZNstatus status;
    std::string output;
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    uint32_t transforms = 0;
};

Rendered render(textsubs_context *h, const char *text)
{
    RenderedLine line;
    Rendered r;
    r.status = line.render(h, text, 512, 0, 1000, 5000);
    r.output = line.output();
    for (uint32_t i = 0; i < line.count(); i++) {
        r.spans.emplace_back(line.run(i).text_start, line.run(i).text_end);
        r.transforms += line.run(i).transform_count;
    }
    return r;
}

class RenderFailureSweep : public LibraryTest {};

TEST_F(RenderFailureSweep, EveryAllocationOfRenderingALine)
{
    for (const LineCase &c : LINE_CASES) {
        zn_faults_reset();
        testsupport::BareHandle h(c.format);
        zn_faults_reset();
        const Rendered clean = render(h.get(), c.text);
        ASSERT_EQ(clean.status, ZN_OK) << c.label;
        ASSERT_GE(clean.spans.size(), 1u) << c.label;
        for (uint32_t n = 1;; n++) {
            zn_faults_reset();
            zn_fault_fail_nth(ZN_FAULT_MALLOC, n, ZN_OK, 0);
            const Rendered r = render(h.get(), c.text);
            if (zn_fault_calls(ZN_FAULT_MALLOC) < n) {
                EXPECT_EQ(r.output, clean.output);
                EXPECT_EQ(r.spans, clean.spans);
                break;
            }
            SCOPED_TRACE(std::string(c.label) + " allocation " + std::to_string(n));
            // A line cut short by a failed allocation still succeeds: a failed
            // run ends the line there, a failed transform is left out.
            EXPECT_EQ(r.status, ZN_OK);
            EXPECT_EQ(clean.output.compare(0, r.output.size(), r.output), 0) << "output is a prefix";
            ASSERT_LE(r.spans.size(), clean.spans.size());
            for (size_t i = 0; i < r.spans.size(); i++)
                EXPECT_EQ(r.spans[i], clean.spans[i]) << "run " << i;
            EXPECT_LE(r.transforms, clean.transforms);
            EXPECT_TRUE(r.spans.size() < clean.spans.size() || r.transforms < clean.transforms)
                << "a failed allocation loses a run or a transform";
        }
    }
}

} // namespace
