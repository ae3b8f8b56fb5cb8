// SPDX-License-Identifier: MIT
// The scripts of the drawing benchmark, made in memory: a two-line
// subtitle, a karaoke line mid-sweep and ten lines moving at once, each
// either as playback (the same lines drawn at times 40 ms apart) or with a
// new line (new text) every frame.
#ifndef TEXTSUBS_BENCH_DRAW_SCENES_H
#define TEXTSUBS_BENCH_DRAW_SCENES_H

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr uint32_t FRAME_STEP_MS = 40;

enum class draw_scene { two_lines, karaoke, ten_moving };
enum class draw_mode { playback, new_line_every_frame };

struct draw_scene_row {
    draw_scene scene;
    const char *name;
};
extern const draw_scene_row DRAW_SCENES[3];

struct draw_script {
    std::string text;              // the SubStation script
    std::vector<uint32_t> times_ms; // the frames to draw, in order
};

draw_script make_draw_script(draw_scene scene, draw_mode mode, uint32_t frames);

} // namespace bench

#endif
