// SPDX-License-Identifier: MIT
// A run of text shaped by HarfBuzz in font units, kept in the cache by
// face, direction, features and the text (with the context HarfBuzz reads
// around it, for scripts whose shaping looks at it): lines of new text
// still repeat their words and syllables.
#ifndef TEXTSUBS_DRAW_SHAPING_H
#define TEXTSUBS_DRAW_SHAPING_H

#include <stdint.h>

#include <hb.h>

#include "cache.h"
#include "fonts.h"

namespace tsdraw {

struct ShapedGlyph {
    uint32_t glyph;
    uint32_t cluster; // index into the text, from the run's start
    int32_t x_advance, x_offset, y_offset; // font units
};

struct ShapedRun {
    uint32_t count;
    bool owned; // not in the cache: release() it after use
    // count ShapedGlyph follow
    const ShapedGlyph *glyphs() const { return reinterpret_cast<const ShapedGlyph *>(this + 1); }
    ShapedGlyph *glyphs() { return reinterpret_cast<ShapedGlyph *>(this + 1); }
};

struct ShapeRequest {
    const Face *face;
    int32_t face_index;
    const uint32_t *text; // the whole hard line, for context
    uint32_t length;
    uint32_t begin, end; // the run
    bool rtl;
    const hb_feature_t *features;
    unsigned feature_count;
};

// The run shaped; clusters are relative to r.begin (add it back). Null
// when memory ran short. cache may be null (nothing kept); key is scratch.
ShapedRun *shape_run(Cache *cache, Key &key, hb_buffer_t *buffer, const ShapeRequest &r);

} // namespace tsdraw

#endif
