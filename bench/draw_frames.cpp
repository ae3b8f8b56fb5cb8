// SPDX-License-Identifier: MIT
// Frames per second of the drawing library producing the image list at
// 1280 x 720 for three scenes (a two-line subtitle, a karaoke line
// mid-sweep, ten lines moving at once), in playback (40 ms steps, the same
// lines) and with new lines every frame; then the blend of a list into a
// frame, and the peak resident memory.
//
//   draw_frames FONT_FILE [SECONDS_PER_CASE]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "textsubs.hpp"
#include "textsubs_draw.h"

namespace {

constexpr uint32_t WIDTH = 1280, HEIGHT = 720, STEP_MS = 40;

const char HEADER[] =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\nWrapStyle: 0\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Default,Bench,48,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,40,40,30,1\n"
    "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

const char *const WORDS[] = {"lamp", "harbour", "storm", "keeper", "light", "north", "tide", "rocks", "ship",
                             "night", "signal", "fog", "wave", "shore", "bell", "stone", "wind", "salt"};

// Words from the list, with the seed's number last so that every seed
// gives text no other gives.
std::string phrase(unsigned seed, int words)
{
    std::string s;
    for (int i = 0; i < words; i++) {
        if (i)
            s += ' ';
        s += WORDS[(seed * 7 + i * 13 + seed / 3) % (sizeof WORDS / sizeof *WORDS)];
    }
    return s + " " + std::to_string(seed);
}

// The event texts of a scene for frame n (variant n: new lines each frame).
std::vector<std::string> scene(int which, unsigned variant)
{
    std::vector<std::string> lines;
    if (which == 0) {
        lines.push_back("The " + phrase(variant, 6) + " has not gone out.\\NNot even in the " + phrase(variant + 1, 3) + ".");
    } else if (which == 1) {
        std::string k;
        for (int i = 0; i < 6; i++)
            k += "{\\kf60}" + phrase(variant * 6 + i, 1) + " ";
        lines.push_back(k);
    } else {
        for (int i = 0; i < 10; i++)
            lines.push_back("{\\move(100," + std::to_string(60 + 60 * i) + ",900," + std::to_string(80 + 60 * i) +
                            ")}" + phrase(variant * 10 + i, 4));
    }
    return lines;
}

struct Scene {
    std::vector<std::unique_ptr<textsubs::Line>> rendered;
    std::vector<std::string> outputs;
    std::vector<textsubs_draw_line> lines;
};

void render_scene(textsubs_context *h, const std::vector<std::string> &texts, Scene &out)
{
    out = Scene();
    for (const std::string &t : texts) {
        out.rendered.emplace_back(new textsubs::Line());
        const std::string line = "Dialogue: 0,0:00:00.00,0:00:10.00,Default,,0,0,0,," + t;
        out.rendered.back()->render(h, line.c_str(), 0, 10000);
        out.outputs.push_back(out.rendered.back()->text());
    }
    for (size_t i = 0; i < texts.size(); i++)
        out.lines.push_back({out.rendered[i]->get(), out.outputs[i].c_str(), uint32_t(out.outputs[i].size()), 0,
                             10000, 0});
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_frames FONT_FILE [SECONDS_PER_CASE]\n");
        return 2;
    }
    const double budget = argc > 2 ? std::atof(argv[2]) : 2.0;
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 25, 1};
    textsubs_context *h = nullptr;
    zntextsubs_open(nullptr, &profile, &h);
    zntextsubs_parse_header(h, HEADER, sizeof HEADER - 1);
    textsubs_draw *d = nullptr;
    textsubs_draw_new(&d);
    textsubs_draw_use_system_fonts(d, 0);
    if (textsubs_draw_add_font_file(d, "Bench", 0, argv[1]) != ZN_OK) {
        std::fprintf(stderr, "draw_frames: %s is no font\n", argv[1]);
        return 1;
    }
    textsubs_draw_set_frame(d, WIDTH, HEIGHT);
    const char *names[] = {"two-line subtitle", "karaoke mid-sweep", "ten moving lines"};
    std::vector<uint8_t> frame(size_t(WIDTH) * HEIGHT * 4);
    for (int which = 0; which < 3; which++) {
        for (int fresh = 0; fresh < 2; fresh++) {
            Scene s;
            render_scene(h, scene(which, 0), s);
            const auto start = std::chrono::steady_clock::now();
            unsigned frames = 0, images = 0;
            // Renders of new lines are done outside the timed draw.
            double drawing = 0;
            while (seconds_since(start) < budget) {
                if (fresh)
                    render_scene(h, scene(which, frames + 1), s);
                const uint32_t t = 100 + (frames * STEP_MS) % 3000;
                const auto t0 = std::chrono::steady_clock::now();
                textsubs_draw_images list;
                textsubs_draw_lines(d, h, s.lines.data(), uint32_t(s.lines.size()), t, &list);
                drawing += seconds_since(t0);
                images += list.count;
                frames++;
            }
            std::printf("%-18s %-9s %9.0f frames/s  %5.1f images/frame\n", names[which],
                        fresh ? "new lines" : "playback", frames / drawing, double(images) / frames);
        }
    }
    // The blend of one two-line list into a cleared frame.
    {
        Scene s;
        render_scene(h, scene(0, 0), s);
        textsubs_draw_images list;
        textsubs_draw_lines(d, h, s.lines.data(), uint32_t(s.lines.size()), 100, &list);
        const auto start = std::chrono::steady_clock::now();
        unsigned n = 0;
        while (seconds_since(start) < budget) {
            textsubs_draw_blend(&list, frame.data(), WIDTH, HEIGHT, WIDTH * 4, TEXTSUBS_DRAW_STRAIGHT);
            n++;
        }
        std::printf("%-18s %-9s %9.0f blends/s\n", "two-line subtitle", "blend", n / seconds_since(start));
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %.1f MB\n", usage.ru_maxrss / 1024.0);
    textsubs_draw_free(d);
    zntextsubs_close(h);
    return 0;
}
