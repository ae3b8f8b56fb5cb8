// SPDX-License-Identifier: MIT
// The measures of a drawn frame and the rule that says whether two frames
// agree. Plain pixel scores (IoU, SSIM) do not tell a rasteriser's detail
// from a real fault, so a frame is judged by what a viewer notices: where
// the text is and how big (the box of the pixels with alpha above
// DRAWN_ALPHA), how much ink (the sum of alpha), its colour (the mean over
// the drawn pixels, weighted by alpha), and whether the shapes cover the
// same pixels give or take one (F1 with a 1-pixel neighbourhood).
#ifndef TEXTSUBS_DRAW_COMPARE_FRAME_METRICS_H
#define TEXTSUBS_DRAW_COMPARE_FRAME_METRICS_H

#include <string>

#include "rgba_frame.h"

namespace compare {

constexpr uint8_t DRAWN_ALPHA = 32; // a pixel with more alpha is drawn

// The agreement rule, one table of thresholds.
struct agreement_rule {
    double centre_px = 4;     // the box centre within max(centre_px, centre_share x libass's box size)
    double centre_share = 0.02;
    double size_px = 4;       // the box size within max(size_px, size_share x libass's box size)
    double size_share = 0.03;
    double ink_low = 0.95;    // ink ratio (ours / libass's) within [ink_low, ink_high]
    double ink_high = 1.08;
    double colour_levels = 6; // each channel of the mean colour within this many levels
    double f1_min = 0.6;      // coverage F1 with a 1-pixel neighbourhood at least this
};

struct frame_measure {
    bool empty = true;        // no drawn pixel
    double cx = 0, cy = 0;    // centre of the drawn box
    double w = 0, h = 0;      // size of the drawn box
    double ink = 0;           // sum of alpha / 255 over the frame
    double mean[3] = {0, 0, 0}; // mean R, G, B of the drawn pixels, weighted by alpha
};

struct frame_comparison {
    frame_measure ours, reference;
    double dx = 0, dy = 0;    // centre, ours minus the reference
    double dw = 0, dh = 0;    // size, ours minus the reference
    double ink_ratio = 1;
    double colour_delta = 0;  // largest channel difference of the mean colours
    double f1 = 1;
    bool agrees = true;
    std::string faults;       // what broke the rule, "" when it agrees
};

frame_measure measure(const rgba_frame &frame);

// Compares a frame with the reference under the rule. Two empty frames
// agree; one empty frame does not.
frame_comparison compare_frames(const rgba_frame &ours, const rgba_frame &reference,
                                const agreement_rule &rule = agreement_rule());

} // namespace compare

#endif
