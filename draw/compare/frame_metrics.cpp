// SPDX-License-Identifier: MIT
#include "frame_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace compare {

namespace {

// Reduces two RGBA frames to a few numbers each and decides whether they agree. measure() makes
// one pass over a frame for its box, ink and mean colour; compare_frames() subtracts the two
// results, adds the shape score from near_f1() and tests the numbers against the agreement_rule.
// Each broken threshold appends a phrase to the fault text through note(), and agreement means
// that text stayed empty. near_f1() walks both frames with the first one's size, so the two must
// have the same dimensions.
bool drawn(const rgba_frame &f, uint32_t x, uint32_t y) { return f.alpha(x, y) > DRAWN_ALPHA; }

// Whether a drawn pixel of f lies within one pixel (either axis) of (x, y).
bool drawn_near(const rgba_frame &f, uint32_t x, uint32_t y)
{
    // The bounds are inclusive and clamped to the frame, so a corner pixel searches 4 pixels and
    // an inner one 9.
    const uint32_t x0 = x ? x - 1 : 0, y0 = y ? y - 1 : 0;
    const uint32_t x1 = std::min(x + 1, f.width - 1), y1 = std::min(y + 1, f.height - 1);
    for (uint32_t yy = y0; yy <= y1; yy++)
        for (uint32_t xx = x0; xx <= x1; xx++)
            if (drawn(f, xx, yy))
                return true;
    return false;
}

// Coverage F1 where a drawn pixel of one frame counts as matched when the
// other has a drawn pixel within one pixel of it.
double near_f1(const rgba_frame &a, const rgba_frame &b)
{
    uint64_t a_drawn = 0, a_matched = 0, b_drawn = 0, b_matched = 0;
    for (uint32_t y = 0; y < a.height; y++) {
        for (uint32_t x = 0; x < a.width; x++) {
            if (drawn(a, x, y)) {
                a_drawn++;
                a_matched += drawn_near(b, x, y);
            }
            if (drawn(b, x, y)) {
                b_drawn++;
                b_matched += drawn_near(a, x, y);
            }
        }
    }
    if (!a_drawn && !b_drawn)
        return 1;
    if (!a_drawn || !b_drawn)
        return 0;
    // Example: 90 of 100 pixels matched gives 0.9, 60 of 120 gives 0.5, and F1 is 2 * 0.45 / 1.4 =
    // 0.64, just over the default minimum of 0.6.
    const double precision = double(a_matched) / a_drawn, recall = double(b_matched) / b_drawn;
    return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
}

void note(std::string &faults, const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    if (!faults.empty())
        faults += ", ";
    faults += text;
}

bool within(double delta, double px, double share, double reference_size)
{
    // The pixel limit is a floor for small boxes. With 4 px and a share of 0.02, a box 100 wide
    // allows 4 px (2 is less) and one 500 wide allows 10.
    return std::fabs(delta) <= std::max(px, share * reference_size);
}

} // namespace

frame_measure measure(const rgba_frame &frame)
{
    frame_measure m;
    uint32_t x0 = frame.width, y0 = frame.height, x1 = 0, y1 = 0;
    double weight = 0, sum[3] = {0, 0, 0}, ink = 0;
    for (uint32_t y = 0; y < frame.height; y++) {
        for (uint32_t x = 0; x < frame.width; x++) {
            const uint8_t *px = frame.at(x, y);
            // Ink is added before the threshold test, so faint edges and soft shadows count here
            // though they do not widen the box or tint the mean colour.
            ink += px[3];
            if (px[3] <= DRAWN_ALPHA)
                continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            weight += px[3];
            for (int c = 0; c < 3; c++)
                sum[c] += double(px[c]) * px[3];
        }
    }
    m.ink = ink / 255;
    if (weight == 0)
        return m;
    m.empty = false;
    // x1 and y1 are the last drawn column and row, hence the + 1: columns 10 to 19 give a centre
    // of 15 and a width of 10.
    m.cx = (x0 + x1 + 1) / 2.0, m.cy = (y0 + y1 + 1) / 2.0;
    m.w = x1 - x0 + 1.0, m.h = y1 - y0 + 1.0;
    for (int c = 0; c < 3; c++)
        m.mean[c] = sum[c] / weight;
    return m;
}

frame_comparison compare_frames(const rgba_frame &ours, const rgba_frame &reference, const agreement_rule &rule)
{
    frame_comparison c;
    c.ours = measure(ours);
    c.reference = measure(reference);
    // An empty frame has no box or mean colour to compare, so the verdict is settled here and the
    // differences keep their zero defaults.
    if (c.ours.empty || c.reference.empty) {
        c.agrees = c.ours.empty && c.reference.empty;
        c.ink_ratio = c.agrees ? 1 : 0;
        c.f1 = c.agrees ? 1 : 0;
        if (!c.agrees)
            c.faults = c.ours.empty ? "nothing drawn" : "drawn where the reference is empty";
        return c;
    }
    const frame_measure &o = c.ours, &r = c.reference;
    c.dx = o.cx - r.cx, c.dy = o.cy - r.cy, c.dw = o.w - r.w, c.dh = o.h - r.h;
    c.ink_ratio = r.ink > 0 ? o.ink / r.ink : 0;
    for (int k = 0; k < 3; k++)
        c.colour_delta = std::max(c.colour_delta, std::fabs(o.mean[k] - r.mean[k]));
    c.f1 = near_f1(ours, reference);

    if (!within(c.dx, rule.centre_px, rule.centre_share, r.w))
        note(c.faults, "centre x %+.1f", c.dx);
    if (!within(c.dy, rule.centre_px, rule.centre_share, r.h))
        note(c.faults, "centre y %+.1f", c.dy);
    if (!within(c.dw, rule.size_px, rule.size_share, r.w))
        note(c.faults, "width %+.0f", c.dw);
    if (!within(c.dh, rule.size_px, rule.size_share, r.h))
        note(c.faults, "height %+.0f", c.dh);
    if (c.ink_ratio < rule.ink_low || c.ink_ratio > rule.ink_high)
        note(c.faults, "ink %.3f", c.ink_ratio);
    if (c.colour_delta > rule.colour_levels)
        note(c.faults, "colour %.1f", c.colour_delta);
    if (c.f1 < rule.f1_min)
        note(c.faults, "F1 %.2f", c.f1);
    // The fault text alone decides the verdict, so a new check has to call note() to make a
    // comparison fail.
    c.agrees = c.faults.empty();
    return c;
}

} // namespace compare
