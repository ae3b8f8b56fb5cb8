// SPDX-License-Identifier: MIT
#include "rgba_frame.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace compare {

namespace {

// Blends coverage bitmaps into RGBA frames, reads a PNG into a frame and writes crops of several
// frames as one PNG. paint() clips an image to the frame and hands each remaining pixel to
// paint_pixel(), which keeps colours unmultiplied by alpha; the side-by-side writer relies on that
// when it lays the pixels over grey.
constexpr double FULL = 255.0;
constexpr uint8_t GROUND = 64; // the grey the side-by-side images are shown on
constexpr uint32_t GAP = 8;    // grey pixels between two frames side by side

void paint_pixel(uint8_t *px, const coverage_image &image, uint8_t coverage)
{
    // Source-over blending. The early return below leaves the pixel as it was and keeps oa above
    // zero for the division. At coverage 128 and full opacity sa is 0.502: on a transparent pixel
    // the source colour is stored unchanged with alpha 128, and a level of 200 over an opaque 100
    // gives 150.
    const double sa = coverage * image.opacity / (FULL * FULL);
    if (sa <= 0)
        return;
    const double da = px[3] / FULL;
    const double oa = sa + da * (1 - sa);
    const uint8_t source[3] = {image.r, image.g, image.b};
    for (int c = 0; c < 3; c++)
        px[c] = uint8_t((source[c] * sa + px[c] * da * (1 - sa)) / oa + 0.5);
    px[3] = uint8_t(oa * FULL + 0.5);
}

} // namespace

void paint(rgba_frame &frame, const coverage_image &image)
{
    const int32_t x0 = std::max(image.x, 0), y0 = std::max(image.y, 0);
    // The sum is taken in 64 bits so it cannot overflow. An image at x = -5 and 20 wide covers
    // columns 0 to 14, starting from its own column 5; one wholly outside leaves an empty range.
    const int32_t x1 = std::min<int64_t>(int64_t(image.x) + image.width, frame.width);
    const int32_t y1 = std::min<int64_t>(int64_t(image.y) + image.height, frame.height);
    for (int32_t y = y0; y < y1; y++) {
        const uint8_t *row = image.coverage + size_t(y - image.y) * image.stride;
        uint8_t *out = &frame.pixels[(size_t(y) * frame.width) * CHANNELS];
        for (int32_t x = x0; x < x1; x++)
            paint_pixel(out + size_t(x) * CHANNELS, image, row[x - image.x]);
    }
}

bool read_png(const std::string &path, rgba_frame &frame)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set between the two libpng calls so that any PNG is converted to 8-bit RGBA. The pixel
    // buffer must have its size before the second call, so a failure there leaves the frame
    // already resized.
    image.format = PNG_FORMAT_RGBA;
    frame.clear(image.width, image.height);
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool write_side_by_side_png(const std::string &path, const std::vector<const rgba_frame *> &frames, uint32_t x0,
                            uint32_t y0, uint32_t x1, uint32_t y1)
{
    // The crop excludes x1 and y1 and must lie inside each frame, and there must be at least one
    // frame. Three crops 100 wide make 3 * 100 + 2 * 8 = 316 columns, starting at 0, 108 and 216.
    const uint32_t w = x1 - x0, h = y1 - y0, n = uint32_t(frames.size());
    const uint32_t out_w = n * w + (n - 1) * GAP;
    std::vector<uint8_t> rgb(size_t(out_w) * h * 3, GROUND);
    for (uint32_t f = 0; f < n; f++) {
        for (uint32_t y = 0; y < h; y++) {
            for (uint32_t x = 0; x < w; x++) {
                const uint8_t *px = frames[f]->at(x0 + x, y0 + y);
                uint8_t *out = &rgb[(size_t(y) * out_w + f * (w + GAP) + x) * 3];
                for (int c = 0; c < 3; c++)
                    out[c] = uint8_t((px[c] * px[3] + GROUND * (255 - px[3])) / 255);
            }
        }
    }
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later write errors by jumping back here. The buffer and the file handle are
    // created before this point, so a jump skips no destructor and both are released on return.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, out_w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (uint32_t y = 0; y < h; y++)
        png_write_row(png, &rgb[size_t(y) * out_w * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace compare
