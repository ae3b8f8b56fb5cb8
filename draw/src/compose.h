// SPDX-License-Identifier: MIT
// A laid-out line drawn into its layers: per colour one shadow and one
// outline (or box) bitmap, per piece one fill bitmap, all relative to the
// line's anchor point. Glyph outlines and glyph bitmaps come from the
// cache.
#ifndef TEXTSUBS_DRAW_COMPOSE_H
#define TEXTSUBS_DRAW_COMPOSE_H

#include <stdint.h>

#include "cache.h"
#include "fonts.h"
#include "layout.h"
#include "raster.h"

namespace tsdraw {

struct DrawnLayer {
    uint32_t kind; // TEXTSUBS_DRAW_SHADOW, _OUTLINE, _BOX or _FILL
    uint32_t run; // whose colour it takes at t
    Bitmap bitmap; // relative to the anchor
    bool shared; // the bitmap of another layer, placed elsewhere (not freed with this one)
    double left, width, run_offset; // a fill's piece, for the karaoke split
};

struct LineDrawing {
    Array<DrawnLayer> layers;
    double left = 0, top = 0, width = 0, height = 0; // the block, relative to the anchor
    double rotate_z = 0; // degrees, of the line's first run (karaoke split)
    bool rotated = false;
    size_t bytes = 0;
};
void free_drawing(void *drawing);

struct ComposeTools {
    FT_Library library;
    FT_Stroker *stroker; // the context's, made anew when memory ran short
    Fonts *fonts;
    Cache *cache;
    Key *key; // scratch for cache keys
    size_t *frame_budget; // bytes of bitmaps this frame may still make
};

// Whether a run's fill lets what lies under it show: a colour of the fill
// not opaque, or the line faded (faded: its opacity at t below full).
bool fill_see_through(const RunLook &look, bool faded);

// Draws layout into out. With a clip (relative to the anchor), bitmaps are
// cut to it and nothing is cached. Under a see-through fill the border is
// cut away, so that only the fill's own colour shows there. False when
// memory ran short.
bool compose(const Layout &layout, uint32_t border_style, bool faded, const Frame &frame, const PixelBox *clip,
             ComposeTools &tools, LineDrawing &out);

} // namespace tsdraw

#endif
