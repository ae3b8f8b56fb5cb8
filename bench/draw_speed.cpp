// SPDX-License-Identifier: MIT
// Frames per second of the drawing library beside libass, in one process,
// on the same frames at 1280 x 720: each side makes the frame's image list
// (libass: ass_render_frame; ours: the lines on screen found, rendered
// once each and drawn by textsubs_draw_lines), like for like; the blend of
// our list into an RGBA frame is timed on its own. The peak heap of each
// run (every allocation in the process, libraries' included) is counted.
//
// Scenes (made in draw_scenes.cpp): a two-line subtitle, a karaoke line
// mid-sweep (twelve \kf syllables) and ten \move lines at once, each in
// playback (the same lines at times 40 ms apart: caches warm) and with a
// new line every frame (caches cold): every frame shows text no frame
// before showed, so no whole-line cache hits on either side, while its
// words, drawn by Zipf's law from a vocabulary of 6,000, repeat as the
// words of a film's dialogue do.
//
//   textsubs_bench_draw FONT [FRAMES [RUNS]]
//   textsubs_bench_draw FONT FRAMES 1 SIDE SCENE MODE   one run only (for callgrind)
//     SIDE ours|libass, SCENE 0-2, MODE playback|new
#include <ass/ass.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "draw_scenes.h"
#include "heap_count.h"
#include "textsubs.hpp"
#include "textsubs_draw.h"

namespace {

using namespace bench;

constexpr uint32_t WIDTH = 1280;
constexpr uint32_t HEIGHT = 720;
constexpr uint32_t DEFAULT_FRAMES = 1000;
constexpr uint32_t DEFAULT_RUNS = 3;
constexpr const char *FAMILY = "bench default";

void quiet(int, const char *, va_list, void *) {}

// --- libass ---------------------------------------------------------------

struct libass_side {
    ASS_Library *library = nullptr;
    ASS_Renderer *renderer = nullptr;
    ASS_Track *track = nullptr;

    bool start(const char *font, std::string script)
    {
        library = ass_library_init();
        if (!library)
            return false;
        ass_set_message_cb(library, quiet, nullptr);
        renderer = ass_renderer_init(library);
        if (!renderer)
            return false;
        ass_set_frame_size(renderer, WIDTH, HEIGHT);
        ass_set_storage_size(renderer, WIDTH, HEIGHT);
        ass_set_fonts(renderer, font, nullptr, ASS_FONTPROVIDER_NONE, nullptr, 0);
        track = ass_read_memory(library, script.data(), script.size(), nullptr);
        return track != nullptr;
    }
    ~libass_side()
    {
        if (track)
            ass_free_track(track);
        if (renderer)
            ass_renderer_done(renderer);
        if (library)
            ass_library_done(library);
    }
};

} // namespace

// Named and kept out of line so that callgrind can count them.
extern "C" __attribute__((noinline)) uint64_t textsubs_bench_draw_libass(libass_side &side,
                                                                          const std::vector<uint32_t> &times)
{
    uint64_t images = 0;
    for (uint32_t t : times) {
        int changed = 0;
        for (ASS_Image *img = ass_render_frame(side.renderer, side.track, t, &changed); img; img = img->next)
            images++;
    }
    return images;
}

namespace {

// --- ours -------------------------------------------------------------------

struct shown_line {
    int32_t index;
    std::unique_ptr<textsubs::Line> line;
    uint32_t start_ms, end_ms;
};

struct our_side {
    textsubs_draw *context = nullptr;
    textsubs::File file;
    textsubs::Subtitles subtitles;
    std::vector<shown_line> shown; // the lines on screen, rendered once each
    std::vector<textsubs_draw_line> list;
    textsubs_draw_images images = {};

    bool start(const char *font, const std::string &script)
    {
        return textsubs_draw_new(&context) == ZN_OK && textsubs_draw_use_system_fonts(context, 0) != ZN_BAD_ARGUMENT &&
               textsubs_draw_add_font_file(context, FAMILY, 0, font) == ZN_OK &&
               textsubs_draw_set_default_font(context, FAMILY) == ZN_OK &&
               textsubs_draw_set_frame(context, WIDTH, HEIGHT) == ZN_OK &&
               file.open_memory(script.data(), uint32_t(script.size())) == ZN_OK &&
               subtitles.open(file.get(), {TEXTSUBS_FORMAT_ASS, 0, 25, 1}) == ZN_OK;
    }
    ~our_side() { textsubs_draw_free(context); }

    // The lines on screen at t: those already rendered kept, new ones rendered.
    void find_lines(uint32_t t)
    {
        std::vector<shown_line> now;
        for (const textsubs::Entry &e : subtitles.active_at(t)) {
            auto kept = std::find_if(shown.begin(), shown.end(), [&](const shown_line &s) { return s.index == e.index; });
            if (kept != shown.end()) {
                now.push_back(std::move(*kept));
                continue;
            }
            shown_line s{e.index, std::make_unique<textsubs::Line>(), e.start_ms(), e.end_ms()};
            if (e.ok() && s.line->render(subtitles, e) == ZN_OK)
                now.push_back(std::move(s));
        }
        shown = std::move(now);
        list.clear();
        for (const shown_line &s : shown)
            list.push_back({s.line->get(), s.line->text(), s.line->text_length(), s.start_ms, s.end_ms, 0});
    }
};

} // namespace

extern "C" __attribute__((noinline)) uint64_t textsubs_bench_draw_ours(our_side &side,
                                                                        const std::vector<uint32_t> &times)
{
    uint64_t images = 0;
    for (uint32_t t : times) {
        side.find_lines(t);
        textsubs_draw_lines(side.context, side.subtitles.get(), side.list.data(), uint32_t(side.list.size()), t,
                            &side.images);
        images += side.images.count;
    }
    return images;
}

// The blend alone: the image list of each frame drawn first, untimed.
extern "C" __attribute__((noinline)) double textsubs_bench_draw_blend(our_side &side, const std::vector<uint32_t> &times)
{
    std::vector<uint8_t> frame(size_t(WIDTH) * HEIGHT * 4);
    double seconds = 0;
    for (uint32_t t : times) {
        side.find_lines(t);
        textsubs_draw_lines(side.context, side.subtitles.get(), side.list.data(), uint32_t(side.list.size()), t,
                            &side.images);
        const auto start = std::chrono::steady_clock::now();
        textsubs_draw_blend(&side.images, frame.data(), WIDTH, HEIGHT, WIDTH * 4, TEXTSUBS_DRAW_STRAIGHT);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds;
}

namespace {

struct run_result {
    double fps = 0;
    double peak_mb = 0;
    double images_per_frame = 0;
    bool ok = false;
};

template <typename Side, typename Frames>
run_result run(const char *font, const draw_script &script, Frames frames_of)
{
    run_result r;
    const heap_count before = heap_count_now();
    heap_count_reset_peak();
    {
        Side side;
        if (!side.start(font, script.text))
            return r;
        const auto start = std::chrono::steady_clock::now();
        const uint64_t images = frames_of(side, script.times_ms);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.ok = images > 0;
        r.fps = script.times_ms.size() / seconds;
        r.images_per_frame = double(images) / script.times_ms.size();
    }
    r.peak_mb = double(heap_count_now().peak_bytes - before.live_bytes) / (1024.0 * 1024.0);
    return r;
}

run_result best_of(uint32_t runs, bool ours, const char *font, const draw_script &script)
{
    run_result best;
    for (uint32_t i = 0; i < runs; i++) {
        const run_result r = ours ? run<our_side>(font, script, textsubs_bench_draw_ours)
                                  : run<libass_side>(font, script, textsubs_bench_draw_libass);
        if (!r.ok)
            return r;
        best.ok = true;
        best.fps = std::max(best.fps, r.fps);
        best.images_per_frame = r.images_per_frame;
        best.peak_mb = i ? std::min(best.peak_mb, r.peak_mb) : r.peak_mb;
    }
    return best;
}

double blend_us(const char *font, const draw_script &script)
{
    our_side side;
    if (!side.start(font, script.text))
        return 0;
    return 1e6 * textsubs_bench_draw_blend(side, script.times_ms) / script.times_ms.size();
}

constexpr double FPS_TARGET = 1.5;
const draw_mode MODES[] = {draw_mode::playback, draw_mode::new_line_every_frame};

int one_run(const char *font, uint32_t frames, const char *side, const char *scene, const char *mode)
{
    const draw_script script = make_draw_script(DRAW_SCENES[std::atoi(scene) % 3].scene,
                                                std::strcmp(mode, "new") == 0 ? MODES[1] : MODES[0], frames);
    const bool ours = std::strcmp(side, "ours") == 0;
    const run_result r = best_of(1, ours, font, script);
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%u frames, %.0f fps, peak heap %.2f MB, peak resident %.1f MB\n", frames, r.fps, r.peak_mb,
                usage.ru_maxrss / 1024.0);
    return r.ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3 && argc != 4 && argc != 7) {
        std::fprintf(stderr, "usage: %s FONT [FRAMES [RUNS [ours|libass SCENE playback|new]]]\n", argv[0]);
        return 2;
    }
    const char *font = argv[1];
    const uint32_t frames = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : DEFAULT_FRAMES;
    const uint32_t runs = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : DEFAULT_RUNS;
    if (argc == 7)
        return one_run(font, frames, argv[4], argv[5], argv[6]);

    std::printf("| scene | frames | libass fps | ours fps | ours / libass | fps target 1.5x | libass peak MB | "
                "ours peak MB | memory | images/frame libass, ours | our blend us/frame |\n"
                "|---|---|---:|---:|---:|---|---:|---:|---|---|---:|\n");
    bool ran = true;
    for (const draw_scene_row &row : DRAW_SCENES) {
        for (draw_mode mode : MODES) {
            const draw_script script = make_draw_script(row.scene, mode, frames);
            const run_result theirs = best_of(runs, false, font, script);
            const run_result ours = best_of(runs, true, font, script);
            ran = ran && theirs.ok && ours.ok;
            const double ratio = theirs.fps > 0 ? ours.fps / theirs.fps : 0;
            std::printf("| %s | %s | %.0f | %.0f | %.2f | %s | %.2f | %.2f | %s | %.1f, %.1f | %.1f |\n", row.name,
                        mode == draw_mode::playback ? "playback" : "new line each", theirs.fps, ours.fps, ratio,
                        ratio >= FPS_TARGET ? "met" : "MISSED", theirs.peak_mb, ours.peak_mb,
                        ours.peak_mb < theirs.peak_mb ? "met" : "MISSED", theirs.images_per_frame,
                        ours.images_per_frame, blend_us(font, script));
        }
    }
    std::printf("(%u frames per run, best of %u runs; peak heap: every allocation of the run, caches included)\n",
                frames, runs);
    return ran ? 0 : 1;
}
