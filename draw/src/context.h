// SPDX-License-Identifier: MIT
// The drawing context behind the public handle.
#ifndef TEXTSUBS_DRAW_CONTEXT_H
#define TEXTSUBS_DRAW_CONTEXT_H

#include "cache.h"
#include "compose.h"
#include "fonts.h"
#include "layout.h"
#include "textsubs_draw.h"

// Bytes of bitmaps one frame may make, whatever the cache holds: the bound
// on a frame's memory and time with hostile sizes.
constexpr size_t FRAME_BITMAP_BUDGET = 96u * 1024u * 1024u;

struct textsubs_draw {
    tsdraw::Fonts fonts;
    tsdraw::Cache cache;
    tsdraw::Key key;
    tsdraw::LayoutScratch scratch;
    FT_Stroker stroker = nullptr;
    uint32_t width = 1280, height = 720;
    tsdraw::Array<textsubs_draw_image> images, previous;
    tsdraw::Array<tsdraw::LineDrawing *> frame_drawings; // drawn for this frame only
    tsdraw::Array<tsdraw::Bitmap> frame_bitmaps; // karaoke splits of turned lines
    size_t budget = 0;

    ~textsubs_draw();
    void end_of_frame_items();
};

#endif
