// SPDX-License-Identifier: MIT
#include "compose.h"

#include <math.h>
#include <string.h>

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "perspective.h"
#include "textsubs_draw.h"

namespace tsdraw {

namespace {

constexpr double SLANT = 0.2; // synthesised italic: x moves this much per unit of height
constexpr double EMBOLDEN_SHARE = 1.0 / 40; // synthesised bold: the outline grows by this share of the em
constexpr int PHASES = 8; // sub-pixel positions of a cached glyph, per axis
// From the eye to the text plane, in script pixels of the layout frame.
constexpr double PERSPECTIVE_DISTANCE = TSDRAW_PERSPECTIVE_DISTANCE_64THS / 64.0;
// Bars of a font that gives none, in ems: below and above the baseline.
constexpr double UNDERLINE_CENTRE = 0.1, STRIKE_TOP = 0.3, BAR_THICKNESS = 0.05;
constexpr double PI = 3.14159265358979323846;
constexpr uint32_t OPAQUE = 255;
const PixelBox NO_CLIP = {-MAX_BITMAP_SIDE, -MAX_BITMAP_SIDE, MAX_BITMAP_SIDE, MAX_BITMAP_SIDE};

// A run's turn about the anchor: z in the plane, x and y with perspective.
struct Turn {
    double cz = 1, sz = 0, cx = 1, sx = 0, cy = 1, sy = 0, distance = 0;
    bool perspective = false;

    void map(double x, double y, double &ox, double &oy) const
    {
        const double x1 = x * cz + y * sz, y1 = -x * sz + y * cz;
        if (!perspective) {
            ox = x1, oy = y1;
            return;
        }
        const double y2 = y1 * cx, z2 = -y1 * sx; // \frx tilts the top away
        const double x3 = x1 * cy - z2 * sy, z3 = x1 * sy + z2 * cy;
        const double depth = fmax(distance + z3, distance * 0.05);
        ox = x3 * distance / depth;
        oy = y2 * distance / depth;
    }
};

Turn turn_of(const RunLook &look, const Frame &frame)
{
    Turn t;
    const double z = look.rotate_z * PI / 180, x = look.rotate_x * PI / 180, y = look.rotate_y * PI / 180;
    t.cz = cos(z), t.sz = sin(z), t.cx = cos(x), t.sx = sin(x), t.cy = cos(y), t.sy = sin(y);
    t.perspective = fmod(look.rotate_x, 360) != 0 || fmod(look.rotate_y, 360) != 0;
    t.distance = PERSPECTIVE_DISTANCE * frame.sy;
    return t;
}

struct UnitOutline {
    FT_Library library;
    FT_Outline outline;
};
void free_unit_outline(void *p)
{
    UnitOutline *u = static_cast<UnitOutline *>(p);
    FT_Outline_Done(u->library, &u->outline);
    release(u);
}

struct GlyphBitmaps {
    Bitmap fill, outline;
    bool outline_covers_fill = false;
};
void free_glyph_bitmaps(void *p)
{
    GlyphBitmaps *g = static_cast<GlyphBitmaps *>(p);
    free_bitmap(g->fill);
    free_bitmap(g->outline);
    release(g);
}

// The glyph's outline in font units, emboldened when asked; cached. Null
// for a glyph FreeType has no outline for, and with short_of_memory set
// when memory ran out.
const FT_Outline *unit_outline(ComposeTools &tools, const PlacedGlyph &g, bool &short_of_memory)
{
    Key &key = *tools.key;
    key.clear();
    key.put('O');
    key.put(g.face);
    key.put(g.glyph);
    key.put(g.embolden);
    if (UnitOutline *hit = static_cast<UnitOutline *>(tools.cache->find(key)))
        return &hit->outline;
    const Face &face = tools.fonts->face(g.face);
    if (const FT_Error error = FT_Load_Glyph(face.ft, g.glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) {
        short_of_memory = error == FT_Err_Out_Of_Memory;
        return nullptr;
    }
    if (face.ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
    const FT_Outline &source = face.ft->glyph->outline;
    short_of_memory = true; // until the outline is kept
    UnitOutline *u = static_cast<UnitOutline *>(allocate(sizeof(UnitOutline)));
    if (!u)
        return nullptr;
    u->library = tools.library;
    if (FT_Outline_New(tools.library, source.n_points, source.n_contours, &u->outline)) {
        release(u);
        return nullptr;
    }
    FT_Outline_Copy(&source, &u->outline);
    if (g.embolden) {
        const FT_Pos strength = FT_Pos(face.upem * EMBOLDEN_SHARE);
        FT_Outline_EmboldenXY(&u->outline, strength, strength / 2);
    }
    const size_t bytes = size_t(source.n_points) * (sizeof(FT_Vector) + 1) + size_t(source.n_contours) * 2;
    if (!tools.cache->insert(key, u, bytes, free_unit_outline))
        return nullptr;
    short_of_memory = false;
    return &u->outline;
}

// A glyph scaled and turned at sub-pixel phase 0, and grown by the
// border: the work every phase of it shares. Moving an outline by whole
// 26.6 units moves its stroke by as much, so the phases are drawn from
// these moved, and come out as when each was stroked on its own.
struct ScaledGlyph {
    FT_Library library;
    FT_Outline fill, grown; // grown empty without a border
};
void free_scaled_glyph(void *p)
{
    ScaledGlyph *g = static_cast<ScaledGlyph *>(p);
    FT_Outline_Done(g->library, &g->fill);
    FT_Outline_Done(g->library, &g->grown);
    release(g);
}
size_t outline_bytes(const FT_Outline &o) { return size_t(o.n_points) * (sizeof(FT_Vector) + 1) + size_t(o.n_contours) * 2; }

// Font units to frame pixels (26.6), y down, before the turn.
struct Scale {
    double xx, xy, yy;
};
Scale scale_of(const RunLook &look, const Face &face, bool slant)
{
    const double k = look.font_px * face.em_per_size / face.upem;
    return Scale{k * look.scale_x, slant ? k * look.scale_x * SLANT : 0, -k * look.scale_y};
}

// An underline or strike-out as the font gives it (post and OS/2 tables),
// in frame pixels: its top relative to the baseline (y down) and its
// thickness, at least a pixel.
void bar_of(ComposeTools &tools, int32_t face_index, const RunLook &look, bool strike, double &top, double &thick)
{
    double em = look.font_px * look.scale_y, position = 0, size = 0;
    if (face_index >= 0) {
        const Face &face = tools.fonts->face(face_index);
        const double k = look.font_px * face.em_per_size * look.scale_y / face.upem;
        em = k * face.upem;
        if (!strike && face.ft->underline_thickness > 0) {
            size = face.ft->underline_thickness * k;
            position = -face.ft->underline_position * k - size / 2;
        } else if (strike) {
            const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face.ft, FT_SFNT_OS2));
            if (os2 && os2->yStrikeoutSize > 0) {
                size = os2->yStrikeoutSize * k;
                position = -os2->yStrikeoutPosition * k;
            }
        }
    }
    if (size <= 0) {
        size = em * BAR_THICKNESS;
        position = strike ? -em * STRIKE_TOP : em * UNDERLINE_CENTRE - size / 2;
    }
    top = position;
    thick = fmax(1.0, size);
}

bool take_budget(ComposeTools &tools, const Bitmap &b)
{
    if (b.bytes() > *tools.frame_budget)
        return false;
    *tools.frame_budget -= b.bytes();
    return true;
}

// Renders outline (26.6, already placed) into out, cut to limit; false
// when memory or the frame's budget ran out (an empty outline draws
// nothing).
bool rendered(ComposeTools &tools, const FT_Outline &outline, const PixelBox &limit, Bitmap &out)
{
    if (!outline_bitmap(tools.library, outline, limit, out))
        return false;
    if (!take_budget(tools, out)) {
        free_bitmap(out);
        return false;
    }
    return true;
}

// Renders outline into fill and, grown by border (or as grown already,
// placed alike), outline; both cut to limit.
bool raster_pair(ComposeTools &tools, FT_Outline &outline, double border, bool with_outline, const PixelBox &limit,
                 GlyphBitmaps &out, const FT_Outline *grown_already = nullptr)
{
    bool fine = rendered(tools, outline, limit, out.fill);
    if (with_outline && fine) {
        FT_Outline grown;
        if (grown_already)
            grown = *grown_already;
        else
            fine = grow_outline(tools.library, *tools.stroker, outline, FT_Pos(border * 64), grown);
        if (fine) {
            fine = rendered(tools, grown, limit, out.outline);
            if (!grown_already)
                FT_Outline_Done(tools.library, &grown);
        }
        out.outline_covers_fill = covers(out.outline, out.fill);
    }
    return fine;
}

// Turns an outline placed relative to the anchor (26.6) in place.
void project(const Turn &turn, FT_Outline &outline)
{
    for (short i = 0; i < outline.n_points; i++) {
        double px, py;
        turn.map(outline.points[i].x / 64.0, outline.points[i].y / 64.0, px, py);
        outline.points[i].x = FT_Pos(fmax(-1e8, fmin(1e8, px * 64)));
        outline.points[i].y = FT_Pos(fmax(-1e8, fmin(1e8, py * 64)));
    }
}

PixelBox shifted(const PixelBox &b, int32_t dx, int32_t dy)
{
    auto add = [](int32_t v, int32_t d) {
        const int64_t r = int64_t(v) - d;
        return int32_t(r < -MAX_BITMAP_SIDE ? -MAX_BITMAP_SIDE : r > MAX_BITMAP_SIDE ? MAX_BITMAP_SIDE : r);
    };
    return PixelBox{add(b.left, dx), add(b.top, dy), add(b.right, dx), add(b.bottom, dy)};
}

void glyph_key(Key &key, const PlacedGlyph &g, const double (&m)[4], FT_Pos border, int phase_x, int phase_y)
{
    key.clear();
    key.put('G');
    key.put(g.face);
    key.put(g.glyph);
    key.put(g.embolden);
    for (double v : m)
        key.put(float(v));
    key.put(border);
    key.put(uint8_t(phase_x));
    key.put(uint8_t(phase_y));
}

// One glyph's fill and outline bitmaps at (origin_x, origin_y) relative
// to the anchor: cached for a plain or z-turned glyph, made afresh (owned)
// for a glyph in perspective or cut to a clip; result null for a glyph
// without an outline. False when memory or the frame's budget ran out.
bool glyph_bitmaps(ComposeTools &tools, const PlacedGlyph &g, const RunLook &look, const Turn &turn,
                   bool with_outline, const PixelBox *clip, const GlyphBitmaps *&result, bool &owned,
                   int32_t &origin_x, int32_t &origin_y, GlyphBitmaps &fresh)
{
    const Face &face = tools.fonts->face(g.face);
    const Scale s = scale_of(look, face, g.slant);
    FT_Outline work;
    owned = true;
    result = &fresh;
    // The outline in font units, when the bitmaps are not cached.
    bool short_of_memory = false;
    const FT_Outline *units = nullptr;
    auto no_outline = [&] {
        units = unit_outline(tools, g, short_of_memory);
        return !units || units->n_points == 0;
    };
    if (turn.perspective) {
        if (no_outline()) {
            result = nullptr;
            return !short_of_memory;
        }
        if (FT_Outline_New(tools.library, units->n_points, units->n_contours, &work))
            return false;
        FT_Outline_Copy(units, &work);
        // The border is grown in the text's own plane and turned with it.
        origin_x = origin_y = 0;
        for (short i = 0; i < work.n_points; i++) {
            const double ux = work.points[i].x, uy = work.points[i].y;
            work.points[i].x = FT_Pos(fmax(-1e8, fmin(1e8, (g.x + ux * s.xx + uy * s.xy) * 64)));
            work.points[i].y = FT_Pos(fmax(-1e8, fmin(1e8, (g.y + uy * s.yy) * 64)));
        }
        FT_Outline grown = FT_Outline();
        bool fine =
            !with_outline || grow_outline(tools.library, *tools.stroker, work, FT_Pos(look.border * 64), grown);
        const PixelBox &limit = clip ? *clip : NO_CLIP;
        project(turn, work);
        fine = rendered(tools, work, limit, fresh.fill) && fine;
        FT_Outline_Done(tools.library, &work);
        if (with_outline) {
            project(turn, grown);
            fine = fine && rendered(tools, grown, limit, fresh.outline);
            FT_Outline_Done(tools.library, &grown);
            fresh.outline_covers_fill = covers(fresh.outline, fresh.fill);
        }
        return fine;
    }
    double px, py;
    turn.map(g.x, g.y, px, py);
    const double fx = floor(px), fy = floor(py);
    int phase_x = int((px - fx) * PHASES + 0.5), phase_y = int((py - fy) * PHASES + 0.5);
    origin_x = int32_t(fx) + phase_x / PHASES;
    origin_y = int32_t(fy) + phase_y / PHASES;
    phase_x %= PHASES;
    phase_y %= PHASES;
    // The turn and the scale as one matrix, 16.16 giving 26.6.
    const double m[4] = {turn.cz * s.xx, turn.cz * s.xy + turn.sz * s.yy, -turn.sz * s.xx, -turn.sz * s.xy + turn.cz * s.yy};
    Key &key = *tools.key;
    if (!clip) {
        glyph_key(key, g, m, with_outline ? FT_Pos(look.border * 64) : FT_Pos(-1), phase_x, phase_y);
        if (const GlyphBitmaps *hit = static_cast<const GlyphBitmaps *>(tools.cache->find(key))) {
            result = hit;
            owned = false;
            return true;
        }
    }
    if (no_outline()) {
        result = nullptr;
        return !short_of_memory;
    }
    FT_Matrix matrix;
    matrix.xx = FT_Fixed(m[0] * 64 * 65536);
    matrix.xy = FT_Fixed(m[1] * 64 * 65536);
    matrix.yx = FT_Fixed(m[2] * 64 * 65536);
    matrix.yy = FT_Fixed(m[3] * 64 * 65536);
    const FT_Pos dx = phase_x * 64 / PHASES, dy = phase_y * 64 / PHASES;
    const PixelBox limit = clip ? shifted(*clip, origin_x, origin_y) : NO_CLIP;
    if (clip) {
        if (FT_Outline_New(tools.library, units->n_points, units->n_contours, &work))
            return false;
        FT_Outline_Copy(units, &work);
        FT_Outline_Transform(&work, &matrix);
        FT_Outline_Translate(&work, dx, dy);
        const bool fine = raster_pair(tools, work, look.border, with_outline, limit, fresh);
        FT_Outline_Done(tools.library, &work);
        return fine;
    }
    // The scaled glyph, from the cache or made, moved to the phase and back.
    const FT_Pos border = with_outline ? FT_Pos(look.border * 64) : FT_Pos(-1);
    key.clear();
    key.put('S');
    key.put(g.face);
    key.put(g.glyph);
    key.put(g.embolden);
    key.put(matrix);
    key.put(border);
    ScaledGlyph *scaled = static_cast<ScaledGlyph *>(tools.cache->find(key));
    if (!scaled) {
        scaled = static_cast<ScaledGlyph *>(allocate(sizeof(ScaledGlyph)));
        if (!scaled)
            return false;
        scaled->library = tools.library;
        scaled->grown = FT_Outline();
        if (FT_Outline_New(tools.library, units->n_points, units->n_contours, &scaled->fill)) {
            release(scaled);
            return false;
        }
        FT_Outline_Copy(units, &scaled->fill);
        FT_Outline_Transform(&scaled->fill, &matrix);
        if (with_outline && !grow_outline(tools.library, *tools.stroker, scaled->fill, border, scaled->grown)) {
            free_scaled_glyph(scaled);
            return false;
        }
        if (!tools.cache->insert(key, scaled, sizeof *scaled + outline_bytes(scaled->fill) + outline_bytes(scaled->grown),
                                 free_scaled_glyph))
            return false;
    }
    FT_Outline_Translate(&scaled->fill, dx, dy);
    FT_Outline_Translate(&scaled->grown, dx, dy);
    const bool fine = raster_pair(tools, scaled->fill, look.border, with_outline, limit, fresh, &scaled->grown);
    FT_Outline_Translate(&scaled->fill, -dx, -dy);
    FT_Outline_Translate(&scaled->grown, -dx, -dy);
    if (!fine)
        return false;
    GlyphBitmaps *kept = static_cast<GlyphBitmaps *>(allocate(sizeof(GlyphBitmaps)));
    if (!kept)
        return true; // drawn from the owned copy, just not cached
    *kept = fresh;
    fresh = GlyphBitmaps();
    glyph_key(key, g, m, border, phase_x, phase_y);
    if (!tools.cache->insert(key, kept, kept->fill.bytes() + kept->outline.bytes() + sizeof *kept,
                             free_glyph_bitmaps))
        return false;
    result = kept;
    owned = false;
    return true;
}

// A rectangle of the layout (a bar or a box) turned as its run and drawn.
bool rect_bitmap(ComposeTools &tools, const Turn &turn, double left, double top, double right, double bottom,
                 const PixelBox *clip, Bitmap &out)
{
    FT_Outline o;
    if (FT_Outline_New(tools.library, 4, 1, &o))
        return false;
    const double xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; i++) {
        double px, py;
        turn.map(xs[i], ys[i], px, py);
        o.points[i].x = FT_Pos(fmax(-1e8, fmin(1e8, px * 64)));
        o.points[i].y = FT_Pos(fmax(-1e8, fmin(1e8, py * 64)));
        o.tags[i] = FT_CURVE_TAG_ON;
    }
    o.contours[0] = 3;
    const bool made = outline_bitmap(tools.library, o, clip ? *clip : NO_CLIP, out);
    FT_Outline_Done(tools.library, &o);
    if (made && !take_budget(tools, out)) {
        free_bitmap(out);
        return false;
    }
    return made;
}

struct Member {
    const Bitmap *bitmap;
    int32_t dx, dy;
    uint32_t layer;
};

struct Work {
    Array<Member> members;
    Array<Bitmap> owned; // bitmaps made for this line only
    Array<GlyphBitmaps *> owned_pairs;
    ~Work()
    {
        for (Bitmap &b : owned)
            free_bitmap(b);
    }
};

// A shadow layer whose members are those of an outline layer, in order,
// all moved by (dx, dy).
struct Twin {
    uint32_t shadow, outline;
    int32_t dx, dy;
};
bool moved_copy(const Array<Member> &members, Twin &t)
{
    const size_t n = members.size();
    size_t i = 0, j = 0;
    for (bool first = true;; first = false) {
        while (i < n && members[i].layer != t.shadow)
            i++;
        while (j < n && members[j].layer != t.outline)
            j++;
        if (i == n || j == n)
            return i == n && j == n && !first;
        const Member &a = members[i++], &b = members[j++];
        if (a.bitmap != b.bitmap || (!first && (a.dx - b.dx != t.dx || a.dy - b.dy != t.dy)))
            return false;
        t.dx = a.dx - b.dx;
        t.dy = a.dy - b.dy;
    }
}

// The layer of a kind and run colour, made on first use: shadows and
// outlines one per colour, fills one per piece.
uint32_t layer_for(LineDrawing &out, uint32_t kind, uint32_t run, uint32_t colour, const Layout &layout,
                   bool &fine)
{
    if (kind != TEXTSUBS_DRAW_FILL) {
        for (uint32_t i = 0; i < out.layers.size(); i++) {
            const DrawnLayer &l = out.layers[i];
            if (l.kind == kind) {
                const RunLook &look = layout.looks[l.run];
                const uint32_t c = kind == TEXTSUBS_DRAW_SHADOW ? look.back : look.outline;
                if (c == colour)
                    return i;
            }
        }
    }
    DrawnLayer layer = {};
    layer.kind = kind;
    layer.run = run;
    if (!out.layers.push(layer)) {
        fine = false;
        return UINT32_MAX;
    }
    return uint32_t(out.layers.size() - 1);
}

} // namespace

void free_drawing(void *p)
{
    LineDrawing *d = static_cast<LineDrawing *>(p);
    for (DrawnLayer &l : d->layers) {
        if (!l.shared)
            free_bitmap(l.bitmap);
    }
    destroy_object(d);
}

bool fill_see_through(const RunLook &look, bool faded)
{
    return faded || (look.primary >> 24) != OPAQUE || (look.secondary >> 24) != OPAQUE;
}

bool compose(const Layout &layout, uint32_t border_style, bool faded, const Frame &frame, const PixelBox *clip,
             ComposeTools &tools, LineDrawing &out)
{
    bool fine = true;
    const bool boxed = border_style == TEXTSUBS_BORDER_OPAQUE_BOX;
    out.left = layout.left, out.top = layout.top, out.width = layout.width, out.height = layout.height;
    if (layout.looks.empty())
        return true;
    out.rotate_z = layout.looks[0].rotate_z;
    Array<Turn> turns;
    if (!turns.resize(layout.looks.size()))
        return false;
    for (size_t r = 0; r < layout.looks.size(); r++) {
        turns[r] = turn_of(layout.looks[r], frame);
        out.rotated = out.rotated || turns[r].perspective || turns[r].sz != 0;
    }

    // Layers in painting order: shadows, outlines or boxes, fills.
    Array<uint32_t> piece_layer;
    if (!piece_layer.resize(layout.pieces.size()))
        return false;
    for (const Piece &p : layout.pieces) {
        const RunLook &look = layout.looks[p.run];
        if (look.shadow_x > 0 || look.shadow_y > 0)
            layer_for(out, TEXTSUBS_DRAW_SHADOW, p.run, look.back, layout, fine);
    }
    for (const Piece &p : layout.pieces) {
        const RunLook &look = layout.looks[p.run];
        if (boxed)
            layer_for(out, TEXTSUBS_DRAW_BOX, p.run, look.outline, layout, fine);
        else if (look.border > 0 && look.outline_shown)
            layer_for(out, TEXTSUBS_DRAW_OUTLINE, p.run, look.outline, layout, fine);
    }
    for (size_t i = 0; i < layout.pieces.size(); i++) {
        const Piece &p = layout.pieces[i];
        piece_layer[i] = layer_for(out, TEXTSUBS_DRAW_FILL, p.run, 0, layout, fine);
        if (piece_layer[i] != UINT32_MAX) {
            out.layers[piece_layer[i]].left = p.left;
            out.layers[piece_layer[i]].width = p.right - p.left;
            out.layers[piece_layer[i]].run_offset = p.run_offset;
        }
    }
    if (!fine)
        return false;
    auto find_layer = [&](uint32_t kind, const RunLook &look) {
        for (uint32_t i = 0; i < out.layers.size(); i++) {
            const DrawnLayer &l = out.layers[i];
            const RunLook &o = layout.looks[l.run];
            if (l.kind == kind && (kind == TEXTSUBS_DRAW_SHADOW ? o.back == look.back : o.outline == look.outline))
                return i;
        }
        return UINT32_MAX;
    };

    Work work;
    auto add = [&](const Bitmap *b, int32_t dx, int32_t dy, uint32_t layer) {
        if (b && !b->empty() && layer != UINT32_MAX && !work.members.push(Member{b, dx, dy, layer}))
            fine = false;
    };
    auto keep = [&](Bitmap &b) -> const Bitmap * {
        if (b.empty())
            return nullptr;
        if (!work.owned.push(b)) {
            free_bitmap(b);
            fine = false;
            return nullptr;
        }
        return &work.owned.back();
    };
    // Owned bitmaps must not move while members point at them.
    if (!work.owned.reserve(4 * layout.glyphs.size() + 4 * layout.pieces.size() + 4))
        return false;

    for (const PlacedGlyph &g : layout.glyphs) {
        const RunLook &look = layout.looks[g.run];
        const bool with_outline = !boxed && look.border > 0;
        const GlyphBitmaps *bitmaps = nullptr;
        GlyphBitmaps fresh;
        bool owned = false;
        int32_t ox = 0, oy = 0;
        if (!glyph_bitmaps(tools, g, look, turns[g.run], with_outline, clip, bitmaps, owned, ox, oy, fresh)) {
            free_bitmap(fresh.fill);
            free_bitmap(fresh.outline);
            fine = false;
            continue;
        }
        if (!bitmaps)
            continue; // a glyph without an outline draws nothing
        const Bitmap *fill = &bitmaps->fill, *outline = &bitmaps->outline;
        if (owned) {
            fill = keep(fresh.fill);
            outline = keep(fresh.outline);
        }
        const int32_t sdx = int32_t(lround(look.shadow_x)), sdy = int32_t(lround(look.shadow_y));
        const uint32_t shadow = find_layer(TEXTSUBS_DRAW_SHADOW, look);
        add(fill, ox, oy, piece_layer[g.piece]);
        // The shadow keeps the border's shape while an outline karaoke
        // syllable hides the border itself.
        if (with_outline) {
            if (look.outline_shown)
                add(outline, ox, oy, find_layer(TEXTSUBS_DRAW_OUTLINE, look));
            add(outline, ox + sdx, oy + sdy, shadow);
        }
        // Under its outline the fill adds nothing to the shadow.
        if (!with_outline || !bitmaps->outline_covers_fill)
            add(fill, ox + sdx, oy + sdy, shadow);
    }

    // Bars and boxes, piece by piece.
    for (size_t i = 0; i < layout.pieces.size(); i++) {
        const Piece &p = layout.pieces[i];
        const RunLook &look = layout.looks[p.run];
        const Turn &turn = turns[p.run];
        const int32_t sdx = int32_t(lround(look.shadow_x)), sdy = int32_t(lround(look.shadow_y));
        const uint32_t shadow = find_layer(TEXTSUBS_DRAW_SHADOW, look);
        for (int bar = 0; bar < 2; bar++) {
            const uint32_t flag = bar ? TEXTSUBS_STYLE_FLAG_STRIKEOUT : TEXTSUBS_STYLE_FLAG_UNDERLINE;
            if (!(look.flags & flag))
                continue;
            double top, thick;
            bar_of(tools, layout.faces[p.run].face, look, bar == 1, top, thick);
            top += p.baseline;
            Bitmap b, grown;
            fine = rect_bitmap(tools, turn, p.left, top, p.right, top + thick, clip, b) && fine;
            const Bitmap *kept = keep(b);
            add(kept, 0, 0, piece_layer[i]);
            add(kept, sdx, sdy, shadow);
            if (!boxed && look.border > 0) {
                const double r = look.border;
                fine = rect_bitmap(tools, turn, p.left - r, top - r, p.right + r, top + thick + r, clip, grown) && fine;
                const Bitmap *g = keep(grown);
                if (look.outline_shown)
                    add(g, 0, 0, find_layer(TEXTSUBS_DRAW_OUTLINE, look));
                add(g, sdx, sdy, shadow);
            }
        }
        if (boxed) {
            const double r = look.border, top = p.baseline - p.ascent;
            Bitmap b;
            fine = rect_bitmap(tools, turn, p.left - r, top - r, p.right + r, top + p.height + r, clip, b) && fine;
            const Bitmap *kept = keep(b);
            add(kept, 0, 0, find_layer(TEXTSUBS_DRAW_BOX, look));
            add(kept, sdx, sdy, shadow);
        }
    }

    // A shadow made of the very members of an outline layer, moved, is that
    // layer's bitmap moved.
    Array<Twin> twins;
    bool border_cut = false;
    for (const DrawnLayer &l : out.layers)
        border_cut = border_cut || (l.kind == TEXTSUBS_DRAW_FILL && fill_see_through(layout.looks[l.run], faded));
    if (!clip && !border_cut) {
        for (uint32_t li = 0; li < out.layers.size(); li++) {
            for (uint32_t oi = 0; oi < out.layers.size() && out.layers[li].kind == TEXTSUBS_DRAW_SHADOW; oi++) {
                Twin t = {li, oi, 0, 0};
                if (out.layers[oi].kind == TEXTSUBS_DRAW_OUTLINE && moved_copy(work.members, t)) {
                    if (!twins.push(t))
                        return false;
                    break;
                }
            }
        }
    }
    auto twinned = [&](uint32_t li) {
        for (const Twin &t : twins) {
            if (t.shadow == li)
                return true;
        }
        return false;
    };

    // Each layer: the union of its members.
    for (uint32_t li = 0; li < out.layers.size(); li++) {
        if (twinned(li))
            continue;
        PixelBox box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const Member &m : work.members) {
            if (m.layer != li)
                continue;
            box.left = m.bitmap->left + m.dx < box.left ? m.bitmap->left + m.dx : box.left;
            box.top = m.bitmap->top + m.dy < box.top ? m.bitmap->top + m.dy : box.top;
            const int32_t r = m.bitmap->left + m.dx + int32_t(m.bitmap->width);
            const int32_t b = m.bitmap->top + m.dy + int32_t(m.bitmap->height);
            box.right = r > box.right ? r : box.right;
            box.bottom = b > box.bottom ? b : box.bottom;
        }
        if (clip) {
            box.left = box.left > clip->left ? box.left : clip->left;
            box.top = box.top > clip->top ? box.top : clip->top;
            box.right = box.right < clip->right ? box.right : clip->right;
            box.bottom = box.bottom < clip->bottom ? box.bottom : clip->bottom;
        }
        Bitmap &target = out.layers[li].bitmap;
        if (box.right <= box.left || box.bottom <= box.top)
            continue;
        if (!new_bitmap(target, box.left, box.top, box.right, box.bottom) || !take_budget(tools, target)) {
            free_bitmap(target);
            fine = false;
            continue;
        }
        for (const Member &m : work.members) {
            if (m.layer == li)
                max_into(target, *m.bitmap, m.dx, m.dy);
        }
        out.bytes += target.bytes();
    }
    for (DrawnLayer &border : out.layers) {
        if (border.kind != TEXTSUBS_DRAW_OUTLINE)
            continue;
        for (const DrawnLayer &fill : out.layers) {
            if (fill.kind == TEXTSUBS_DRAW_FILL && fill_see_through(layout.looks[fill.run], faded))
                cut_from(border.bitmap, fill.bitmap);
        }
    }
    for (const Twin &t : twins) {
        DrawnLayer &shadow = out.layers[t.shadow];
        shadow.bitmap = out.layers[t.outline].bitmap;
        shadow.bitmap.left += t.dx;
        shadow.bitmap.top += t.dy;
        shadow.shared = true;
    }
    out.bytes += out.layers.bytes() + sizeof out;
    return fine;
}

} // namespace tsdraw
