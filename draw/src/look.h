// SPDX-License-Identifier: MIT
// What a line and its runs look like at a time t, in frame pixels: the
// transforms, karaoke, fade and movement applied, the script scaled to the
// frame, and every size clamped to the header's limits.
#ifndef TEXTSUBS_DRAW_LOOK_H
#define TEXTSUBS_DRAW_LOOK_H

#include <stdint.h>

#include "textsubs.h"

namespace tsdraw {

// The script's frame and the frame drawn into.
struct Frame {
    uint32_t width = 1280, height = 720; // frame pixels
    double script_width = 1280, script_height = 720;
    double sx = 1, sy = 1; // frame pixels per script pixel
};
Frame frame_for(const textsubs_context &handle, uint32_t width, uint32_t height);

struct RunLook {
    const char *font_name;
    uint32_t flags; // TEXTSUBS_STYLE_FLAG_*
    double font_px; // the SubStation font size in frame pixels
    double scale_x, scale_y; // 1 = 100 %
    double spacing; // frame pixels after each character
    double border; // frame pixels
    double shadow_x, shadow_y;
    double rotate_x, rotate_y, rotate_z; // degrees
    uint32_t primary, secondary, outline, back; // 0xAARRGGBB
    double primary_share; // karaoke: the share of the fill in primary colour
    bool outline_shown; // karaoke \ko: the outline shows only from the start
    bool sweeps; // a fill syllable between its start and end
};

// How far t is from t1 to t2, 0 to 1; a span of no length is done at t1.
double progress(uint32_t t, uint32_t t1, uint32_t t2);
uint32_t mix_colour(uint32_t from, uint32_t to, double f);
// A colour's opacity multiplied by opacity (0 to 1).
uint32_t with_opacity(uint32_t colour, double opacity);

RunLook run_look(const textsubs_segment &run, const textsubs_style &style, const Frame &frame, uint32_t t);
// The line's opacity at t (0 to 1): fade and alpha level.
double line_opacity(const textsubs_line &line, uint32_t t);
// The \pos or \move position at t in script pixels; false without either.
bool line_position(const textsubs_line &line, uint32_t t, double &x, double &y);

} // namespace tsdraw

#endif
