// SPDX-License-Identifier: MIT
// A line set as text: its characters shaped in their fonts (fallback for
// characters a font lacks, right-to-left text reordered), wrapped as its
// wrap style says, its rows aligned, and every glyph placed relative to
// the line's anchor point in frame pixels, before rotation.
#ifndef TEXTSUBS_DRAW_LAYOUT_H
#define TEXTSUBS_DRAW_LAYOUT_H

#include <stdint.h>

#include <hb.h>

#include "cache.h"
#include "fonts.h"
#include "look.h"
#include "memory.h"
#include "textsubs.h"

namespace tsdraw {

struct PlacedGlyph {
    int32_t face;
    uint32_t glyph;
    uint32_t run;
    uint32_t piece; // index into Layout::pieces
    double x, y; // pen on the baseline, relative to the anchor
    bool embolden, slant;
};

// The glyphs of one run on one row, left to right.
struct Piece {
    uint32_t run;
    double left, right; // along the row
    double baseline;
    double ascent, height; // the run's own, for boxes and bars
    double run_offset; // where the piece begins in its run's karaoke sweep
};

struct Layout {
    Array<RunLook> looks;
    Array<FaceChoice> faces; // per run
    Array<double> run_width; // per run, for the karaoke sweep
    Array<PlacedGlyph> glyphs;
    Array<Piece> pieces;
    double left = 0, top = 0, width = 0, height = 0; // the block, relative to the anchor
};

// Scratch of the layout, kept between lines so that it is allocated once.
struct LayoutScratch {
    struct Char {
        uint32_t codepoint;
        uint32_t run;
        int32_t face;
    };
    struct Shaped {
        int32_t face;
        uint32_t glyph;
        uint32_t run;
        uint32_t char_index; // in the hard line
        double advance, dx, dy;
        uint8_t level;
        bool space;
    };
    Array<Char> chars;
    Array<uint32_t> codepoints;
    Array<uint32_t> bidi_types;
    Array<uint8_t> brackets_and_levels; // fribidi's bracket types, then levels
    Array<uint32_t> bracket_types;
    Array<int8_t> levels;
    Array<Shaped> shaped;
    Array<uint32_t> order;
    Array<double> token_width;
    Array<uint32_t> breaks;
    hb_buffer_t *buffer = nullptr;
    Cache *shapes = nullptr; // where shaped runs are kept (none when null)
    Key *key = nullptr;      // scratch for its keys
    ~LayoutScratch();
};

struct LineInput {
    const textsubs_line *line;
    const char *text;
    uint32_t text_size;
    bool single_byte;
};

// Sets the line; false when memory ran short (what was set stays usable).
bool lay_out(const LineInput &in, const Frame &frame, uint32_t t, Fonts &fonts, LayoutScratch &scratch,
             Layout &out);

} // namespace tsdraw

#endif
