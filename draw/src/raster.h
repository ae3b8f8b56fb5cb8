// SPDX-License-Identifier: MIT
// Coverage bitmaps and the outlines turned into them: rendering an outline
// (pixel coordinates, y down) into a bitmap, cut to the bitmap; the border
// of an outline; bitmaps combined.
#ifndef TEXTSUBS_DRAW_RASTER_H
#define TEXTSUBS_DRAW_RASTER_H

#include <stddef.h>
#include <stdint.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace tsdraw {

// An 8-bit coverage bitmap whose top-left pixel is (left, top). Rows are
// stride bytes apart, a multiple of 16; the bytes past width stay zero.
struct Bitmap {
    int32_t left = 0, top = 0;
    uint32_t width = 0, height = 0, stride = 0;
    uint8_t *data = nullptr;

    bool empty() const { return !data || width == 0 || height == 0; }
    size_t bytes() const { return size_t(stride) * height; }
};

// Largest bitmap side made, in pixels: a bound on memory whatever the input.
constexpr int32_t MAX_BITMAP_SIDE = 16384;

// Allocates a cleared bitmap covering [left, right) x [top, bottom); false
// when it is empty, too large or out of memory.
bool new_bitmap(Bitmap &bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom);
void free_bitmap(Bitmap &bitmap);

// The pixel box an outline covers, rounded outwards.
struct PixelBox {
    int32_t left, top, right, bottom;
};
PixelBox outline_box(const FT_Outline &outline);

// Renders outline into target (maximum of old and new coverage), cut to
// the target's extent.
void render_outline(FT_Library library, const FT_Outline &outline, Bitmap &target);

// A new bitmap of outline's extent (cut to limit) with it rendered, empty
// when that extent is; false when memory is short or it would be too large.
bool outline_bitmap(FT_Library library, const FT_Outline &outline, const PixelBox &limit, Bitmap &out);

// The outline grown by radius (26.6 pixels) on every side: its outer
// border, round joins. The result is made with FT_Outline_New, or empty
// when stroking gives nothing; false when memory is short. A stroker that
// ran short of memory is made anew (FreeType's loses a block when one is
// used again after that); it is null when that failed too.
bool grow_outline(FT_Library library, FT_Stroker &stroker, const FT_Outline &outline, FT_Pos radius,
                  FT_Outline &out);

// Puts source into target at its own place, keeping the larger coverage,
// shifted by (dx, dy).
void max_into(Bitmap &target, const Bitmap &source, int32_t dx = 0, int32_t dy = 0);

// Takes source's coverage away from target where they overlap (a border
// left only outside a see-through fill): a target pixel no more covered
// than source's goes, others lose half of source's coverage.
void cut_from(Bitmap &target, const Bitmap &source);

// Whether every pixel of inner is covered at least as much by outer (both
// at their own places).
bool covers(const Bitmap &outer, const Bitmap &inner);

// Fills the rectangle [left, right) x [top, bottom) (fractional pixels)
// into target with antialiased edges.
void fill_rect(Bitmap &target, double left, double top, double right, double bottom);

} // namespace tsdraw

#endif
