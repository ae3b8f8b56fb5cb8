// SPDX-License-Identifier: MIT
// textsubs_draw_blend(): an image list painted over an RGBA frame.
#include <stddef.h>

#include "textsubs_draw.h"

namespace {

// x / 255, rounded, for x up to 255 * 255.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

void paint_straight(uint8_t *px, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    const uint32_t da = px[3];
    // Over nothing the colour is the image's; over an opaque pixel the
    // division below is by 255. Both give what the general form gives.
    if (da == 0) {
        // Coverage and opacity can round down to nothing: coverage 1 at opacity 100 gives 0. The
        // colour stored under a clear pixel is then left as it was.
        if (a == 0)
            return;
        px[0] = uint8_t(r), px[1] = uint8_t(g), px[2] = uint8_t(b), px[3] = uint8_t(a);
        return;
    }
    // The result stays opaque, so px[3] needs no write. The weights a and rest add up to 255,
    // which keeps each sum within the range div255 takes.
    if (da == 255) {
        const uint32_t rest = 255 - a;
        px[0] = uint8_t(div255(r * a + px[0] * rest));
        px[1] = uint8_t(div255(g * a + px[1] * rest));
        px[2] = uint8_t(div255(b * a + px[2] * rest));
        return;
    }
    // Example: a = 128 over da = 128 gives keep = 64 and out = 192. Red 255 over red 0 becomes
    // (255 * 128 + 96) / 192 = 170. As keep is at most 255 - a, out never passes 255.
    const uint32_t keep = div255(da * (255 - a)); // the frame's share, as alpha
    const uint32_t out = a + keep;
    if (out == 0)
        return;
    px[0] = uint8_t((r * a + px[0] * keep + out / 2) / out);
    px[1] = uint8_t((g * a + px[1] * keep + out / 2) / out);
    px[2] = uint8_t((b * a + px[2] * keep + out / 2) / out);
    px[3] = uint8_t(out);
}

// The image's colour is multiplied by its alpha here, while the frame's already carries its own
// and is only scaled by rest. Red 255 at a = 128 over red 128, alpha 128 gives red 192, alpha 192.
void paint_premultiplied(uint8_t *px, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    const uint32_t rest = 255 - a;
    px[0] = uint8_t(div255(r * a + px[0] * rest));
    px[1] = uint8_t(div255(g * a + px[1] * rest));
    px[2] = uint8_t(div255(b * a + px[2] * rest));
    px[3] = uint8_t(a + div255(px[3] * rest));
}

} // namespace

extern "C" TEXTSUBS_DRAW_API ZNstatus textsubs_draw_blend(const textsubs_draw_images *images, uint8_t *pixels,
                                                          uint32_t width, uint32_t height, uint32_t stride,
                                                          uint32_t alpha)
{
    // The stride is in bytes and compared in 64 bits, so that width * 4 cannot wrap. Null pixels
    // pass for a frame with no area, and a null image array for an empty list.
    if (!images || (alpha != TEXTSUBS_DRAW_STRAIGHT && alpha != TEXTSUBS_DRAW_PREMULTIPLIED) ||
        uint64_t(stride) < uint64_t(width) * 4 || (!pixels && width && height) || (images->count && !images->images))
        return ZN_BAD_ARGUMENT;
    const bool straight = alpha == TEXTSUBS_DRAW_STRAIGHT;
    for (uint32_t i = 0; i < images->count; i++) {
        const textsubs_draw_image &im = images->images[i];
        const uint32_t r = (im.colour >> 16) & 255, g = (im.colour >> 8) & 255, b = im.colour & 255;
        const uint32_t opacity = im.colour >> 24;
        const int64_t x0 = im.x < 0 ? 0 : im.x, y0 = im.y < 0 ? 0 : im.y;
        // The edges are summed in 64 bits because x + width can pass the 32-bit range. An image 10
        // wide at x = -3 paints columns 0 to 6 and starts reading at cov[3]; one wholly outside
        // leaves an empty range, so the loops do nothing.
        const int64_t x1r = int64_t(im.x) + im.width, y1r = int64_t(im.y) + im.height;
        const int64_t x1 = x1r < int64_t(width) ? x1r : width, y1 = y1r < int64_t(height) ? y1r : height;
        if (!im.coverage || opacity == 0)
            continue;
        for (int64_t y = y0; y < y1; y++) {
            const uint8_t *cov = im.coverage + size_t(y - im.y) * im.stride;
            uint8_t *row = pixels + size_t(y) * stride;
            for (int64_t x = x0; x < x1; x++) {
                const uint32_t c = cov[x - im.x];
                if (c == 0)
                    continue;
                const uint32_t a = div255(c * opacity);
                if (straight)
                    paint_straight(row + 4 * x, r, g, b, a);
                else
                    paint_premultiplied(row + 4 * x, r, g, b, a);
            }
        }
    }
    return ZN_OK;
}
