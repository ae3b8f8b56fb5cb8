// SPDX-License-Identifier: MIT
// Drawing lines of a small script in tests: a handle over a header in
// memory, events rendered as a host renders them, a context with the test
// fonts only, and the frame blended into pixels to look at.
#ifndef TEXTSUBS_DRAW_SUPPORT_H
#define TEXTSUBS_DRAW_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render_support.h"
#include "textsubs_draw.h"

namespace drawtest {

constexpr uint32_t WIDTH = 1280, HEIGHT = 720;

// Styles: colours are script colours (&HAABBGGRR, AA transparency).
// Default: white fill, red secondary, blue outline, green back, no border
// or shadow, bottom centre with margins 40/40/30. Box: border style 3.
inline std::string script_header(const std::string &font)
{
    return "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\nWrapStyle: 0\n\n[V4+ Styles]\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
           "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
           "MarginL, MarginR, MarginV, Encoding\n"
           "Style: Default," + font + ",60,&H00FFFFFF,&H000000FF,&H00FF0000,&H0000FF00,0,0,0,0,100,100,0,0,1,0,0,2,"
           "40,40,30,1\n"
           "Style: Box," + font + ",60,&H00FFFFFF,&H000000FF,&H00FF0000,&H0000FF00,0,0,0,0,100,100,0,0,3,4,0,2,"
           "40,40,30,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
}

struct Event {
    std::string style = "Default";
    std::string text;
    uint32_t start_ms = 0, end_ms = 10000;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// The ink of a frame: the box of pixels whose alpha exceeds a threshold.
struct Box {
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN; // right, bottom inclusive
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double centre_x() const { return (left + right) / 2.0; }
};

class Drawn {
  public:
    std::vector<uint8_t> pixels; // straight RGBA, WIDTH x HEIGHT, transparent ground
    std::vector<textsubs_draw_image> images;
    ZNstatus status = ZN_ERROR;

    Rgba at(int x, int y) const
    {
        const uint8_t *p = &pixels[(size_t(y) * WIDTH + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    Box ink(uint8_t threshold = 128) const
    {
        Box b;
        for (int y = 0; y < int(HEIGHT); y++) {
            for (int x = 0; x < int(WIDTH); x++) {
                if (at(x, y).a > threshold) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                }
            }
        }
        return b;
    }
    // Pixels whose colour is mostly one channel: 0 red, 1 green, 2 blue.
    int count_of(int channel) const
    {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const int c[3] = {pixels[i], pixels[i + 1], pixels[i + 2]};
            if (pixels[i + 3] > 128 && c[channel] > 200 && c[(channel + 1) % 3] < 60 && c[(channel + 2) % 3] < 60)
                n++;
        }
        return n;
    }
};

struct Font {
    const char *family;
    std::string path;
};

// Draws the events at t with only the given fonts (the first the default).
inline Drawn draw(const std::string &header_font, const std::vector<Font> &fonts, const std::vector<Event> &events,
                  uint32_t t)
{
    Drawn out;
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 25, 1};
    textsubs_context *h = nullptr;
    EXPECT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
    const std::string header = script_header(header_font);
    zntextsubs_parse_header(h, header.data(), uint32_t(header.size()));
    textsubs_draw *d = nullptr;
    EXPECT_EQ(textsubs_draw_new(&d), ZN_OK);
    textsubs_draw_use_system_fonts(d, 0);
    for (const Font &f : fonts)
        EXPECT_EQ(textsubs_draw_add_font_file(d, f.family, 0, f.path.c_str()), ZN_OK) << f.path;
    if (!fonts.empty())
        textsubs_draw_set_default_font(d, fonts[0].family);
    textsubs_draw_set_frame(d, WIDTH, HEIGHT);

    std::vector<std::unique_ptr<testsupport::RenderedLine>> rendered;
    std::vector<std::string> outputs;
    std::vector<textsubs_draw_line> lines;
    for (const Event &e : events) {
        rendered.emplace_back(new testsupport::RenderedLine());
        const std::string line = "Dialogue: 0,0:00:00.00,0:00:10.00," + e.style + ",,0,0,0,," + e.text;
        EXPECT_EQ(rendered.back()->render(h, line, 2048, 0, e.start_ms, e.end_ms), ZN_OK);
        outputs.push_back(rendered.back()->output());
    }
    for (size_t i = 0; i < events.size(); i++)
        lines.push_back({&rendered[i]->line(), outputs[i].c_str(), uint32_t(outputs[i].size()), events[i].start_ms,
                         events[i].end_ms, 0});
    textsubs_draw_images images;
    out.status = textsubs_draw_lines(d, h, lines.data(), uint32_t(lines.size()), t, &images);
    out.images.assign(images.images, images.images + images.count);
    out.pixels.assign(size_t(WIDTH) * HEIGHT * 4, 0);
    EXPECT_EQ(textsubs_draw_blend(&images, out.pixels.data(), WIDTH, HEIGHT, WIDTH * 4, TEXTSUBS_DRAW_STRAIGHT), ZN_OK);
    // The images stay valid until the next draw: copy what the tests read.
    textsubs_draw_free(d);
    out.images.clear();
    zntextsubs_close(h);
    return out;
}

} // namespace drawtest

#endif
