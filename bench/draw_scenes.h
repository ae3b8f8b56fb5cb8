// SPDX-License-Identifier: MIT
// The scripts of the drawing benchmark, made in memory, 1280 x 720, one
// style (48 px, border 2, shadow 2, bottom centre):
//   two-line subtitle   two rows of six words, a hard break between;
//   karaoke mid-sweep   six words cut into twelve \kf syllables, every
//                       frame part-way through a syllable;
//   ten lines moving    ten \an7 \move lines of four words, one per row.
// Each scene runs in two modes:
//   playback              the same lines drawn at times 40 ms apart, so
//                         every cache is warm after the first frame;
//   new_line_every_frame  every frame shows lines that no frame before
//                         showed: text never drawn before (no whole-line
//                         cache hit on either side), with the glyph and
//                         word reuse of real dialogue. The words come from
//                         a vocabulary of 6,000 made-up words drawn with
//                         Zipf's law (the r-th word about as often as
//                         1 / (r + 2.7)), as the words of a film's
//                         subtitles are, sentences capitalised and
//                         punctuated; the first frame is as cold as any.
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
