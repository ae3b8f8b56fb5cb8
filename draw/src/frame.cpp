// SPDX-License-Identifier: MIT
// textsubs_draw_lines(): the lines on screen at t, each looked up in the
// cache by what it shows (or laid out and drawn), placed, moved apart
// where lines collide, and handed out as images cut to the frame.
#include <math.h>
#include <string.h>

#include "context.h"
#include "look.h"

using namespace tsdraw;

namespace {

// Lines larger than this many frames on a side are drawn cut to the frame
// (and not cached) rather than whole.
constexpr double WHOLE_LINE_FRAMES = 2;

// Owns nothing: in points into the caller's array, drawing belongs to the cache or to
// frame_drawings, and looks to the list in textsubs_draw_lines(). That makes it cheap to copy
// while sorting.
struct Placed {
    const textsubs_draw_line *in;
    LineDrawing *drawing;
    Array<RunLook> *looks;
    double anchor_x, anchor_y; // frame pixels
    bool positioned; // \pos or \move: no collision handling
    uint32_t order;
    double border; // the widest border of its runs, frame pixels
};

// Everything after this check follows line, text and the segment pointers without testing them
// again.
bool valid_line(const textsubs_draw_line &l)
{
    if (!l.line || !l.text || l.line->segment_count > TEXTSUBS_MAX_SEGMENTS)
        return false;
    for (uint32_t i = 0; i < l.line->segment_count; i++) {
        if (!l.line->segments[i])
            return false;
    }
    return true;
}

// Pushes exactly one look per segment in segment order, so that a layer's run number serves as the
// index into looks. False when memory ran short, with the list then incomplete.
bool looks_of(const textsubs_draw_line &l, const Frame &frame, uint32_t t, Array<RunLook> &looks)
{
    looks.clear();
    for (uint32_t i = 0; i < l.line->segment_count; i++) {
        if (!looks.push(run_look(*l.line->segments[i], l.line->style, frame, t)))
            return false;
    }
    return true;
}

// What the drawn bitmaps depend on; colours of the fill and the karaoke
// share do not (they are applied when the images are handed out).
void line_key(Key &key, const textsubs_draw_line &l, const Array<RunLook> &looks, const Frame &frame,
              uint32_t generation, bool faded)
{
    // Vertical margins and \pos are left out of the key: they only move the anchor, which
    // anchor_of() works out anew each frame, so a moving line can keep its cached drawing.
    const textsubs_style &s = l.line->style;
    key.clear();
    // Marks the entry as a line; drawing_for() casts whatever it finds under this key to
    // LineDrawing without a check.
    key.put('L');
    key.put(generation);
    key.put(frame.width);
    key.put(frame.height);
    key.put(frame.script_width);
    key.put(frame.script_height);
    key.put(s.halign);
    key.put(s.valign);
    key.put(s.border_style);
    key.put(s.margin_l);
    key.put(s.margin_r);
    key.put(l.line->wrap_style);
    key.put(l.line->encoding);
    // The length goes ahead of the text, so that text bytes cannot be mistaken for the fields that
    // follow them.
    key.put(l.text_size);
    key.add(l.text, l.text_size);
    for (uint32_t i = 0; i < l.line->segment_count; i++) {
        const textsubs_segment &run = *l.line->segments[i];
        const RunLook &k = looks[i];
        key.put(run.text_start);
        key.put(run.text_end);
        key.put_string(k.font_name);
        key.put(k.flags);
        const double numbers[] = {k.font_px, k.scale_x, k.scale_y, k.spacing, k.border, k.shadow_x, k.shadow_y,
                                  k.rotate_x, k.rotate_y, k.rotate_z};
        key.add(numbers, sizeof numbers);
        key.put(k.outline);
        key.put(k.back);
        key.put(k.outline_shown);
        // Only the yes or no is keyed, not the opacity: a line fading through 0.3 and 0.6 uses one
        // drawing for both, and a new one is needed only when the answer changes.
        key.put(fill_see_through(k, faded));
    }
}

// The anchor point in frame pixels for a block, by position or alignment.
void anchor_of(const textsubs_line &line, const Frame &frame, uint32_t t, double &x, double &y, bool &positioned)
{
    const textsubs_style &s = line.style;
    double px, py;
    positioned = line_position(line, t, px, py);
    if (positioned) {
        x = px * frame.sx;
        y = py * frame.sy;
        return;
    }
    // A non-zero margin_v stands for both the top and the bottom margin; at zero the separate ones
    // apply.
    const double top = s.margin_v != 0 ? s.margin_v : s.margin_t;
    const double bottom = s.margin_v != 0 ? s.margin_v : s.margin_b;
    const double left = s.margin_l, right = frame.script_width - s.margin_r;
    // Worked in script units and scaled at the end. With a script width of 640 and margins of 40
    // left and 20 right, a centred line gets (40 + 620) / 2 = 330, which is pixel 660 at a scale
    // of 2.
    x = s.halign == TEXTSUBS_ALIGN_LEFT ? left : s.halign == TEXTSUBS_ALIGN_RIGHT ? right : (left + right) / 2;
    y = s.valign == TEXTSUBS_VALIGN_TOP ? top
        : s.valign == TEXTSUBS_VALIGN_MIDDLE ? frame.script_height / 2
                                             : frame.script_height - bottom;
    x *= frame.sx;
    y *= frame.sy;
}

// Estimates the size before any bitmap is made: the block plus, on both sides, the largest reach
// of border, shadow and scaled font size among its runs. For a frame 1280 wide, more than 2560
// counts as big, as does a block starting that far left of its anchor.
bool big_line(const Layout &layout, const Frame &frame)
{
    double reach = 0;
    for (const RunLook &k : layout.looks)
        reach = fmax(reach, k.border + fmax(k.shadow_x, k.shadow_y) + k.font_px * fmax(k.scale_x, k.scale_y));
    const double w = layout.width + 2 * reach, h = layout.height + 2 * reach;
    return w > WHOLE_LINE_FRAMES * frame.width || h > WHOLE_LINE_FRAMES * frame.height ||
           -layout.left > WHOLE_LINE_FRAMES * frame.width || -layout.top > WHOLE_LINE_FRAMES * frame.height;
}

// The drawing of a line at t: from the cache, or laid out and drawn.
LineDrawing *drawing_for(textsubs_draw &d, const textsubs_context &handle, const textsubs_draw_line &l,
                         const Array<RunLook> &looks, const Frame &frame, uint32_t t, bool &fine)
{
    // Stays in step with the key: compose() below gets the same value, since it decides whether
    // the border is cut away under the fill.
    const bool faded = line_opacity(*l.line, t) < 1;
    line_key(d.key, l, looks, frame, d.fonts.generation(), faded);
    if (LineDrawing *hit = static_cast<LineDrawing *>(d.cache.find(d.key)))
        return hit;
    Layout layout;
    bool ok = layout.looks.reserve(looks.size());
    for (const RunLook &k : looks)
        ok = ok && layout.looks.push(k);
    const LineInput in = {l.line, l.text, l.text_size, handle.encoding == TEXTSUBS_ENCODING_SINGLE_BYTE};
    // Once memory has run short the remaining steps are skipped, but the drawing is still made
    // from whatever layout there is.
    ok = ok && lay_out(in, frame, t, d.fonts, d.scratch, layout);
    LineDrawing *drawing = make_object<LineDrawing>();
    if (!drawing) {
        fine = false;
        return nullptr;
    }
    ComposeTools tools = {d.fonts.library(), &d.stroker, &d.fonts, &d.cache, &d.key, &d.budget};
    const bool big = big_line(layout, frame);
    PixelBox clip = {};
    if (big) {
        double ax, ay;
        bool positioned;
        anchor_of(*l.line, frame, t, ax, ay, positioned);
        // The frame relative to where the block's anchor lands.
        const double bx = ax + layout.left, by = ay + layout.top;
        (void)bx, (void)by;
        // The anchor is bounded first because \pos can name a huge number, which would not fit the
        // int32_t of the clip box.
        const double lx = fmax(-1e6, fmin(1e6, ax)), ly = fmax(-1e6, fmin(1e6, ay));
        // The clip is the frame as seen from the anchor: in a 1280 x 720 frame with the anchor at
        // (640, 700) it runs from (-640, -700) to (640, 20).
        clip = PixelBox{int32_t(-lround(lx)), int32_t(-lround(ly)), int32_t(frame.width - lround(lx)),
                        int32_t(frame.height - lround(ly))};
    }
    // compose() stands before "&& ok", so it runs even after a failed layout.
    ok = compose(layout, l.line->style.border_style, faded, frame, big ? &clip : nullptr, tools, *drawing) && ok;
    fine = fine && ok;
    // A line drawn short (memory ran out) is shown for this frame only.
    if (big || !ok) {
        // These drawings belong to d until end_of_frame_items(), because the images handed out
        // point into their bitmaps.
        if (!d.frame_drawings.push(drawing)) {
            free_drawing(drawing);
            fine = false;
            return nullptr;
        }
        return drawing;
    }
    // The key was overwritten by the glyph lookups: build it again.
    line_key(d.key, l, looks, frame, d.fonts.generation(), faded);
    if (!d.cache.insert(d.key, drawing, drawing->bytes, free_drawing)) {
        fine = false;
        return nullptr;
    }
    return drawing;
}

// Touching edges do not count as overlap, so two boxes set flush against each other are at rest.
bool overlaps(double a0, double a1, double b0, double b1) { return a0 < b1 && b0 < a1; }

// The box a line claims on screen: its text block grown by its border.
struct Claim {
    double x0, y0, x1, y1;
};
// The shadow is not counted. With the anchor at 100, left -50, width 100 and border 2, the box
// spans 48 to 152 across.
Claim claim_of(const Placed &p)
{
    const LineDrawing &d = *p.drawing;
    const double x0 = p.anchor_x + d.left - p.border, y0 = p.anchor_y + d.top - p.border;
    return Claim{x0, y0, x0 + d.width + 2 * p.border, y0 + d.height + 2 * p.border};
}

// Lines of one layer whose claimed boxes would overlap are moved apart, in
// list order: bottom-aligned ones upwards, the others downwards (the
// reverse with Reverse collisions). Positioned lines neither move nor push.
void resolve_collisions(Placed *placed, uint32_t count, uint32_t collisions)
{
    // Each line is tested only against those before it in the list, which have settled and do not
    // move again; the order of the list thus decides who keeps its place.
    for (uint32_t i = 0; i < count; i++) {
        Placed &p = placed[i];
        if (p.positioned || !p.drawing)
            continue;
        const bool bottom = p.in->line->style.valign == TEXTSUBS_VALIGN_BOTTOM;
        const bool up = (collisions == TEXTSUBS_COLLISIONS_REVERSE) ? !bottom : bottom;
        // Moving clear of one line can land on another, so the search repeats until a round passes
        // without a move. As p moves in one direction only, it passes each of the i earlier lines
        // once at most, and the bound also stops rounding errors from looping on.
        for (uint32_t round = 0; round <= i; round++) {
            bool moved = false;
            for (uint32_t j = 0; j < i; j++) {
                const Placed &q = placed[j];
                if (q.positioned || !q.drawing || q.in->layer != p.in->layer)
                    continue;
                // The box of p is computed afresh for every comparison, since an earlier step of
                // this loop may have moved it.
                const Claim a = claim_of(p), b = claim_of(q);
                if (!overlaps(a.x0, a.x1, b.x0, b.x1) || !overlaps(a.y0, a.y1, b.y0, b.y1))
                    continue;
                // Going up, the lower edge of p lands on the upper edge of q: for p at 650 to 700
                // and q at 660 to 710 the shift is 660 - 700 = -40, giving 610 to 660.
                p.anchor_y += up ? b.y0 - a.y1 : b.y1 - a.y0;
                moved = true;
            }
            if (!moved)
                break;
        }
    }
}

// Hands out one image of a bitmap's columns [c0, c1), cut to the frame.
bool emit(textsubs_draw &d, const Bitmap &b, int32_t ax, int32_t ay, uint32_t c0, uint32_t c1, uint32_t colour,
          uint32_t kind)
{
    // Having nothing to draw is a success; false is kept for a list that could not grow. A top
    // byte of 0 in the colour means fully transparent.
    if (b.empty() || c1 <= c0 || (colour >> 24) == 0)
        return true;
    // 64-bit sums, as a clamped anchor plus the bitmap offset and width need not be checked for
    // overflow this way.
    int64_t x0 = int64_t(ax) + b.left + c0, x1 = int64_t(ax) + b.left + c1;
    int64_t y0 = int64_t(ay) + b.top, y1 = y0 + b.height;
    const int64_t cx0 = x0 < 0 ? 0 : x0, cy0 = y0 < 0 ? 0 : y0;
    const int64_t cx1 = x1 > int64_t(d.width) ? d.width : x1, cy1 = y1 > int64_t(d.height) ? d.height : y1;
    if (cx1 <= cx0 || cy1 <= cy0)
        return true;
    textsubs_draw_image image;
    memset(&image, 0, sizeof image); // padding too: lists are compared bytewise
    // Points into the bitmap instead of copying, past the rows and columns cut off. If column c0 =
    // 5 lands at x = -3, the image starts at x = 0 with column 8. The bitmap must therefore
    // outlive the image list.
    image.coverage = b.data + size_t(cy0 - y0) * b.stride + size_t(cx0 - x0 + c0);
    image.width = uint32_t(cx1 - cx0);
    image.height = uint32_t(cy1 - cy0);
    image.stride = b.stride;
    image.x = int32_t(cx0);
    image.y = int32_t(cy0);
    image.colour = colour;
    image.kind = kind;
    return d.images.push(image);
}

// A fill whose turned piece sweeps: its coverage split along the sweep
// line into two bitmaps of this frame.
bool emit_turned_split(textsubs_draw &d, const DrawnLayer &layer, double rotate_z, double split, int32_t ax,
                       int32_t ay, uint32_t primary, uint32_t secondary)
{
    const double z = rotate_z * 3.14159265358979323846 / 180, cz = cos(z), sz = sin(z);
    const Bitmap &b = layer.bitmap;
    Bitmap parts[2];
    for (Bitmap &p : parts) {
        if (!new_bitmap(p, b.left, b.top, b.left + int32_t(b.width), b.top + int32_t(b.height)))
            return false;
        // Handed over straight after creation, so a failure on the second bitmap does not leak the
        // first. The local copy shares its pixels and is still used for writing below.
        if (!d.frame_bitmaps.push(p)) {
            free_bitmap(p);
            return false;
        }
    }
    for (uint32_t y = 0; y < b.height; y++) {
        for (uint32_t x = 0; x < b.width; x++) {
            // The centre of the pixel, measured from the anchor like split.
            const double u = b.left + x + 0.5, v = b.top + y + 0.5;
            // Turns the pixel back onto the direction of the text. At 90 degrees the expression
            // becomes -v, so a pixel 10 above the anchor lies 10 along the line and, with a split
            // of 12, is already swept.
            const int side = u * cz - v * sz < split ? 0 : 1;
            // Each pixel goes to one part only; the other must hold zero there for the two to add
            // up to the original.
            parts[side].data[size_t(y) * parts[side].stride + x] = b.data[size_t(y) * b.stride + x];
        }
    }
    return emit(d, parts[0], ax, ay, 0, b.width, primary, TEXTSUBS_DRAW_FILL) &&
           emit(d, parts[1], ax, ay, 0, b.width, secondary, TEXTSUBS_DRAW_KARAOKE);
}

bool emit_line(textsubs_draw &d, const Placed &p, uint32_t t)
{
    const LineDrawing &drawing = *p.drawing;
    const Array<RunLook> &looks = *p.looks;
    const double opacity = line_opacity(*p.in->line, t);
    // Bounded before rounding so that the result fits into int32_t.
    const int32_t ax = int32_t(lround(fmax(-1e7, fmin(1e7, p.anchor_x))));
    const int32_t ay = int32_t(lround(fmax(-1e7, fmin(1e7, p.anchor_y))));
    // The run widths for the sweep, from the fill pieces.
    bool fine = true;
    for (const DrawnLayer &layer : drawing.layers) {
        if (layer.run >= looks.size())
            continue;
        const RunLook &k = looks[layer.run];
        const Bitmap &b = layer.bitmap;
        if (layer.kind == TEXTSUBS_DRAW_SHADOW) {
            // emit() comes before "&& fine", so later layers are still tried after a failure.
            fine = emit(d, b, ax, ay, 0, b.width, with_opacity(k.back, opacity), layer.kind) && fine;
            continue;
        }
        // Outline and box layers both take the outline colour.
        if (layer.kind != TEXTSUBS_DRAW_FILL) {
            fine = emit(d, b, ax, ay, 0, b.width, with_opacity(k.outline, opacity), layer.kind) && fine;
            continue;
        }
        const uint32_t primary = with_opacity(k.primary, opacity), secondary = with_opacity(k.secondary, opacity);
        double run_width = 0;
        // A run can consist of several fill pieces, and the sweep runs over all of them together,
        // so its width is their sum.
        for (const DrawnLayer &other : drawing.layers) {
            if (other.kind == TEXTSUBS_DRAW_FILL && other.run == layer.run)
                run_width += other.width;
        }
        // How far the sweep has come within this piece. At a share of 0.5, pieces of 60 and 40
        // give a sweep of 50: the first piece gets 50 and is split, the second 50 - 60 = -10 and
        // stays unsung.
        const double into = k.primary_share * run_width - layer.run_offset;
        // The test of the share makes a finished run fully primary even if rounding leaves into
        // slightly short of the width.
        if (into >= layer.width || k.primary_share >= 1) {
            fine = emit(d, b, ax, ay, 0, b.width, primary, TEXTSUBS_DRAW_FILL) && fine;
        } else if (into <= 0) {
            fine = emit(d, b, ax, ay, 0, b.width, secondary, TEXTSUBS_DRAW_KARAOKE) && fine;
        } else if (drawing.rotated) {
            fine = emit_turned_split(d, layer, looks[layer.run].rotate_z, layer.left + into, ax, ay, primary,
                                     secondary) && fine;
        } else {
            // Counted from the bitmap's own left edge, which may differ from that of the piece:
            // with the piece at -50, the bitmap at -52 and 30 swept, the split is at column 32. At
            // either end one of the two images is empty, and emit() drops it.
            const double split = layer.left + into - b.left;
            const uint32_t column = split <= 0 ? 0 : split >= b.width ? b.width : uint32_t(lround(split));
            fine = emit(d, b, ax, ay, 0, column, primary, TEXTSUBS_DRAW_FILL) && fine;
            fine = emit(d, b, ax, ay, column, b.width, secondary, TEXTSUBS_DRAW_KARAOKE) && fine;
        }
    }
    return fine;
}

} // namespace

// The body runs before the members are destroyed, so the stroker goes while the FreeType library
// inside fonts still exists.
textsubs_draw::~textsubs_draw()
{
    end_of_frame_items();
    cache.clear();
    if (stroker)
        FT_Stroker_Done(stroker);
}

void textsubs_draw::end_of_frame_items()
{
    for (LineDrawing *drawing : frame_drawings)
        free_drawing(drawing);
    frame_drawings.clear();
    for (Bitmap &b : frame_bitmaps)
        free_bitmap(b);
    frame_bitmaps.clear();
}

// Draws one frame. The coverage pointers of the images are borrowed from the context, and the next
// call may free what they point to. Bad arguments give an empty list marked as changed.
extern "C" TEXTSUBS_DRAW_API ZNstatus textsubs_draw_lines(textsubs_draw *d, const textsubs_context *handle,
                                                          const textsubs_draw_line *lines, uint32_t line_count,
                                                          uint32_t time_ms, textsubs_draw_images *images_out)
{
    if (!d || !handle || !images_out || (!lines && line_count)) {
        if (images_out)
            *images_out = textsubs_draw_images{nullptr, 0, 1};
        return ZN_BAD_ARGUMENT;
    }
    d->end_of_frame_items();
    d->cache.next_frame();
    d->budget = FRAME_BITMAP_BUDGET;
    // Comes before any line is looked up, because a newly registered font changes the generation
    // in the line keys.
    const bool fonts_fine = d->fonts.add_embedded(handle->header);
    // The list of the frame before, kept to tell whether this one differs.
    d->previous.clear();
    bool fine = d->previous.reserve(d->images.size());
    for (const textsubs_draw_image &image : d->images)
        fine = fine && d->previous.push(image);
    fine = fine && fonts_fine;
    d->images.clear();

    const Frame frame = frame_for(*handle, d->width, d->height);
    Array<Placed> placed;
    Array<Array<RunLook> *> looks;
    // Room for all lines is reserved up front, so the push of a finished line at the end of the
    // loop needs no check; if the reservation failed, fine is already false.
    fine = placed.reserve(line_count) && looks.reserve(line_count) && fine;
    for (uint32_t i = 0; i < line_count && placed.size() < line_count; i++) {
        if (!valid_line(lines[i]))
            continue;
        // Allocated one by one so that the pointer in Placed stays valid as the list grows. Once
        // pushed, the array is freed by the loop at the end, also for lines skipped further down.
        Array<RunLook> *k = make_object<Array<RunLook>>();
        if (!k || !looks.push(k)) {
            destroy_object(k);
            fine = false;
            continue;
        }
        Placed p = {&lines[i], nullptr, k, 0, 0, false, i, 0};
        if (!looks_of(lines[i], frame, time_ms, *k)) {
            fine = false;
            continue;
        }
        for (const RunLook &look : *k)
            p.border = fmax(p.border, look.border);
        p.drawing = drawing_for(*d, *handle, lines[i], *k, frame, time_ms, fine);
        if (!p.drawing)
            continue;
        anchor_of(*lines[i].line, frame, time_ms, p.anchor_x, p.anchor_y, p.positioned);
        placed.push(p);
    }
    // Painting and collision order: by layer, then start, then list order.
    Placed *ps = placed.data();
    const size_t n = placed.size();
    // An insertion sort in place: it needs no memory that could run short, and is quick when the
    // lines already come in order. Comparing the input index last makes the order definite.
    for (size_t i = 1; i < n; i++) {
        const Placed p = ps[i];
        size_t j = i;
        auto before = [](const Placed &a, const Placed &b) {
            if (a.in->layer != b.in->layer)
                return a.in->layer < b.in->layer;
            if (a.in->start_ms != b.in->start_ms)
                return a.in->start_ms < b.in->start_ms;
            return a.order < b.order;
        };
        while (j > 0 && before(p, ps[j - 1])) {
            ps[j] = ps[j - 1];
            j--;
        }
        ps[j] = p;
    }
    const uint32_t collisions = handle->header.collisions;
    // All lines must have settled before the first is emitted, since images carry final frame
    // positions.
    resolve_collisions(ps, uint32_t(n), collisions);
    for (size_t i = 0; i < n; i++)
        fine = emit_line(*d, ps[i], time_ms) && fine;
    for (Array<RunLook> *k : looks)
        destroy_object(k);

    const bool same = d->images.size() == d->previous.size() &&
                      (d->images.empty() || memcmp(d->images.data(), d->previous.data(),
                                                   d->images.size() * sizeof(textsubs_draw_image)) == 0);
    *images_out = textsubs_draw_images{d->images.empty() ? nullptr : d->images.data(), uint32_t(d->images.size()),
                                       same ? 0u : 1u};
    // The images just handed out point into cached bitmaps, so a drawing used in this frame must
    // survive the trim.
    d->cache.trim();
    // Even when memory ran short, images_out holds everything that could be drawn.
    return fine ? ZN_OK : ZN_OUT_OF_MEMORY;
}
