// SPDX-License-Identifier: MIT
// Allocation failures while drawing: a context is made and a few frames of
// representative lines drawn (a script's embedded font, karaoke mid-sweep
// straight and turned, border and shadow, the opaque box), with the 1st,
// 2nd, ... ZNMalloc failing in turn (FreeType's allocations included)
// until the run no longer meets the fault. Every call must give its
// documented status with a list that lies in the frame; the same context
// must then draw the frame exactly as a run without faults does (nothing
// half-drawn kept in its cache), and after it is freed no block is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render_support.h"
#include "script_header.h"
#include "test_support.h"
#include "textsubs_draw.h"

namespace {

constexpr uint32_t WIDTH = 640, HEIGHT = 360;
constexpr uint32_t FRAMES[] = {500, 540, 1500}; // playback steps, then later in the lines
const std::string FONT_PATH = TEXTSUBS_TEST_FONT_SANS;

std::vector<uint8_t> file_bytes(const std::string &path)
{
    std::vector<uint8_t> bytes;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

// The test font embedded in the script under its own family name; the
// context has no font of its own.
std::string script(const std::vector<uint8_t> &font)
{
    return "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\nWrapStyle: 0\n\n[V4+ Styles]\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
           "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
           "MarginL, MarginR, MarginV, Encoding\n"
           "Style: Default,DejaVu Sans,32,&H00FFFFFF,&H000000FF,&H00FF0000,&H8000FF00,0,0,0,0,100,100,0,0,1,2,2,2,"
           "20,20,20,1\n"
           "Style: Box,DejaVu Sans,28,&H00FFFFFF,&H000000FF,&H00FF0000,&H0000FF00,0,0,1,0,100,100,0,0,3,3,0,8,"
           "20,20,20,1\n\n[Fonts]\nfontname: DejaVuSans_0.ttf\n" +
           testsupport::font_data_lines(font) +
           "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
}

struct Event {
    const char *style;
    const char *text;
};
const Event EVENTS[] = {
    {"Default", "{\\kf100}Ka{\\kf100}ra{\\kf100}o{\\b1}ke\\NTwo rows"},
    {"Default", "{\\an7\\pos(20,20)\\frz20\\k50}Tu{\\kf200}rned{\\bord4\\shad3} edge"},
    {"Box", "Boxed {\\i1}line{\\i0}"},
};

struct Lines {
    std::vector<std::unique_ptr<testsupport::RenderedLine>> rendered;
    std::vector<std::string> outputs;
    std::vector<textsubs_draw_line> list;
};

void render_lines(textsubs_context *h, Lines &out)
{
    for (const Event &e : EVENTS) {
        out.rendered.emplace_back(new testsupport::RenderedLine());
        const std::string line = std::string("Dialogue: 0,0:00:00.00,0:00:10.00,") + e.style + ",,0,0,0,," + e.text;
        ASSERT_EQ(out.rendered.back()->render(h, line, 2048, 0, 0, 10000), ZN_OK);
        out.outputs.push_back(out.rendered.back()->output());
    }
    for (size_t i = 0; i < out.rendered.size(); i++)
        out.list.push_back({&out.rendered[i]->line(), out.outputs[i].c_str(), uint32_t(out.outputs[i].size()), 0,
                            10000, 0});
}

// The images lie in the frame and are read whole (the sanitizer checks
// every byte is the context's); the frame they blend into.
std::vector<uint8_t> blended(const textsubs_draw_images &images)
{
    std::vector<uint8_t> pixels(size_t(WIDTH) * HEIGHT * 4, 0);
    for (uint32_t i = 0; i < images.count; i++) {
        const textsubs_draw_image &im = images.images[i];
        EXPECT_TRUE(im.coverage && im.width > 0 && im.height > 0 && im.stride >= im.width);
        EXPECT_TRUE(im.x >= 0 && im.y >= 0 && uint64_t(im.x) + im.width <= WIDTH &&
                    uint64_t(im.y) + im.height <= HEIGHT);
    }
    EXPECT_EQ(textsubs_draw_blend(&images, pixels.data(), WIDTH, HEIGHT, WIDTH * 4, TEXTSUBS_DRAW_STRAIGHT), ZN_OK);
    return pixels;
}

struct DrawRun {
    bool context = false;
    bool faulted = false; // the armed allocation came
    std::vector<std::vector<uint8_t>> frames; // blended, one per FRAMES time
    std::vector<ZNstatus> statuses;
    std::vector<uint8_t> redrawn; // the last frame drawn again, no fault armed
};

// A context made and FRAMES drawn, the nth allocation from now failing
// (0: none).
DrawRun draw_run(const textsubs_context *h, const Lines &lines, uint32_t n)
{
    DrawRun r;
    zn_faults_reset();
    if (n)
        zn_fault_fail_nth(ZN_FAULT_MALLOC, n, ZN_OK, 0);
    textsubs_draw *d = nullptr;
    const ZNstatus made = textsubs_draw_new(&d);
    r.context = d != nullptr;
    r.faulted = n != 0;
    if (!d) {
        EXPECT_TRUE(made == ZN_OUT_OF_MEMORY || made == ZN_ERROR) << made;
        return r;
    }
    EXPECT_EQ(made, ZN_OK);
    textsubs_draw_use_system_fonts(d, 0);
    EXPECT_EQ(textsubs_draw_set_frame(d, WIDTH, HEIGHT), ZN_OK);
    for (uint32_t t : FRAMES) {
        textsubs_draw_images images;
        const ZNstatus s = textsubs_draw_lines(d, h, lines.list.data(), uint32_t(lines.list.size()), t, &images);
        EXPECT_TRUE(s == ZN_OK || s == ZN_OUT_OF_MEMORY) << s;
        r.statuses.push_back(s);
        r.frames.push_back(blended(images));
    }
    r.faulted = n && zn_fault_calls(ZN_FAULT_MALLOC) >= n;
    zn_faults_reset();
    textsubs_draw_images images;
    EXPECT_EQ(textsubs_draw_lines(d, h, lines.list.data(), uint32_t(lines.list.size()), FRAMES[2], &images), ZN_OK);
    r.redrawn = blended(images);
    textsubs_draw_free(d);
    return r;
}

class DrawFailureSweep : public testsupport::LibraryTest {};

TEST_F(DrawFailureSweep, EveryAllocationOfDrawingFrames)
{
    const std::vector<uint8_t> font = file_bytes(FONT_PATH);
    if (font.empty())
        GTEST_SKIP() << "DejaVu Sans not found (scripts/install-deps draw)";
    testsupport::MemoryFile file(script(font));
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 25, 1};
    textsubs_context *h = nullptr;
    ASSERT_EQ(zntextsubs_open(file.get(), &profile, &h), ZN_OK);
    ASSERT_EQ(h->header.font_count, 1u);
    ASSERT_EQ(h->header.fonts[0].size, font.size());
    {
        Lines lines;
        render_lines(h, lines);
        const DrawRun clean = draw_run(h, lines, 0);
        ASSERT_EQ(clean.statuses, (std::vector<ZNstatus>{ZN_OK, ZN_OK, ZN_OK}));
        // Something of every line is drawn: the embedded font was used.
        size_t inked = 0;
        for (size_t i = 3; i < clean.frames[0].size(); i += 4)
            inked += clean.frames[0][i] > 128;
        ASSERT_GT(inked, 2000u);

        uint32_t short_frames = 0;
        for (uint32_t n = 1;; n++) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            const int64_t live = zn_alloc_live_blocks();
            const DrawRun r = draw_run(h, lines, n);
            EXPECT_EQ(zn_alloc_live_blocks(), live) << "blocks left behind by the freed context";
            if (!r.faulted) {
                EXPECT_TRUE(r.statuses == clean.statuses && r.frames == clean.frames);
                RecordProperty("allocations", int(n - 1));
                RecordProperty("frames_drawn_short", int(short_frames));
                break;
            }
            if (!r.context)
                continue;
            // What a fault left out does not stay left out.
            EXPECT_TRUE(r.redrawn == clean.frames[2]);
            for (size_t f = 0; f < r.statuses.size(); f++) {
                if (r.statuses[f] == ZN_OK)
                    EXPECT_TRUE(r.frames[f] == clean.frames[f]) << "frame " << f << " drawn short with ZN_OK";
                else
                    short_frames++;
            }
        }
        EXPECT_GT(short_frames, 0u);
    }
    zntextsubs_close(h);
}

} // namespace
