// SPDX-License-Identifier: MIT
// A frame of straight-alpha RGBA pixels and the one blend both renderers'
// image lists go through, so that the comparison measures the drawing and
// not two blends.
#ifndef TEXTSUBS_DRAW_COMPARE_RGBA_FRAME_H
#define TEXTSUBS_DRAW_COMPARE_RGBA_FRAME_H

#include <cstdint>
#include <string>
#include <vector>

namespace compare {

constexpr uint32_t CHANNELS = 4;

struct rgba_frame {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels; // R, G, B, A per pixel, straight alpha, row by row

    void clear(uint32_t w, uint32_t h)
    {
        width = w;
        height = h;
        pixels.assign(size_t(w) * h * CHANNELS, 0);
    }
    uint8_t alpha(uint32_t x, uint32_t y) const { return pixels[(size_t(y) * width + x) * CHANNELS + 3]; }
    const uint8_t *at(uint32_t x, uint32_t y) const { return &pixels[(size_t(y) * width + x) * CHANNELS]; }
};

// One image of a list: coverage painted in one colour at an opacity.
struct coverage_image {
    const uint8_t *coverage;
    int32_t width, height, stride;
    int32_t x, y;
    uint8_t r, g, b;
    uint8_t opacity; // 255 opaque
};

// Paints an image source-over onto the frame (straight alpha), cut to it.
void paint(rgba_frame &frame, const coverage_image &image);

// Reads a PNG file of any kind into a straight-alpha RGBA frame; false
// when it cannot.
bool read_png(const std::string &path, rgba_frame &frame);

// Writes frames side by side (left to right) over a grey ground, cut to the
// rectangle [x0, x1) x [y0, y1) of each, as an 8-bit RGB PNG. False when the
// file cannot be written.
bool write_side_by_side_png(const std::string &path, const std::vector<const rgba_frame *> &frames, uint32_t x0,
                            uint32_t y0, uint32_t x1, uint32_t y1);

} // namespace compare

#endif
