// SPDX-License-Identifier: MIT
#include "raster.h"

#include <math.h>
#include <string.h>

#include "memory.h"

namespace tsdraw {

// Draws FreeType outlines into 8-bit coverage bitmaps and combines those pixel by pixel. Each
// bitmap carries the place of its top-left pixel, so combining two means intersecting their
// extents and then indexing each from its own corner. outline_bitmap takes its size from
// outline_box, gets zeroed memory from new_bitmap and has render_outline fill it through
// spans_into; grow_outline makes the wider outline for a border. The caller owns the pixels until
// free_bitmap. new_bitmap overwrites its argument without releasing it, so an old block must be
// freed first.
bool new_bitmap(Bitmap &bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    bitmap = Bitmap();
    if (right <= left || bottom <= top)
        return false;
    // Subtracting in 64 bits matters because two int32_t edges can lie further apart than an
    // int32_t can hold.
    const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
    if (width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE)
        return false;
    // Rounds up to a multiple of 16: width 33 gives stride 48, while 32 stays 32.
    const uint32_t stride = uint32_t((width + 15) & ~int64_t(15));
    uint8_t *data = static_cast<uint8_t *>(allocate(size_t(stride) * size_t(height)));
    if (!data)
        return false;
    // Rendering keeps the maximum with what is there, and max_into reads the padding as zero, so
    // both need the cleared block.
    memset(data, 0, size_t(stride) * size_t(height));
    bitmap = Bitmap{left, top, uint32_t(width), uint32_t(height), stride, data};
    return true;
}

void free_bitmap(Bitmap &bitmap)
{
    release(bitmap.data);
    bitmap = Bitmap();
}

PixelBox outline_box(const FT_Outline &outline)
{
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Coordinates are 26.6, so the shift rounds down and adding 63 first rounds up: 70 to 130
    // becomes pixels 1 to 3. The control box also counts off-curve points and may exceed the drawn
    // shape.
    return PixelBox{int32_t(box.xMin >> 6), int32_t(box.yMin >> 6), int32_t((box.xMax + 63) >> 6),
                    int32_t((box.yMax + 63) >> 6)};
}

namespace {

// FreeType calls this with the spans of one scanline. y is used as the row directly, without a
// flip, because the outlines have y pointing down.
void spans_into(int y, int count, const FT_Span *spans, void *user)
{
    Bitmap &target = *static_cast<Bitmap *>(user);
    const int64_t row = int64_t(y) - target.top;
    if (row < 0 || row >= int64_t(target.height))
        return;
    uint8_t *line = target.data + size_t(row) * target.stride;
    for (int i = 0; i < count; i++) {
        int64_t x0 = int64_t(spans[i].x) - target.left;
        int64_t x1 = x0 + spans[i].len;
        if (x0 < 0)
            x0 = 0;
        if (x1 > int64_t(target.width))
            x1 = target.width;
        const uint8_t c = spans[i].coverage;
        for (int64_t x = x0; x < x1; x++) {
            // Keeping the larger value lets several outlines be rendered into one bitmap without
            // their overlaps adding up.
            if (line[x] < c)
                line[x] = c;
        }
    }
}

} // namespace

void render_outline(FT_Library library, const FT_Outline &outline, Bitmap &target)
{
    if (target.empty() || outline.n_points == 0)
        return;
    FT_Raster_Params params;
    memset(&params, 0, sizeof params);
    params.source = &outline;
    // DIRECT makes FreeType hand spans to gray_spans instead of writing a bitmap itself, and CLIP
    // makes it honour clip_box.
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = spans_into;
    params.user = &target;
    params.clip_box.xMin = target.left;
    params.clip_box.yMin = target.top;
    params.clip_box.xMax = target.left + int32_t(target.width);
    params.clip_box.yMax = target.top + int32_t(target.height);
    FT_Outline_Render(library, const_cast<FT_Outline *>(&outline), &params);
}

bool outline_bitmap(FT_Library library, const FT_Outline &outline, const PixelBox &limit, Bitmap &out)
{
    PixelBox box = outline_box(outline);
    box.left = box.left > limit.left ? box.left : limit.left;
    box.top = box.top > limit.top ? box.top : limit.top;
    box.right = box.right < limit.right ? box.right : limit.right;
    box.bottom = box.bottom < limit.bottom ? box.bottom : limit.bottom;
    out = Bitmap();
    // Nothing to draw counts as success. It has to be caught here, since new_bitmap answers false
    // for an empty box just as it does for lack of memory.
    if (outline.n_points == 0 || box.right <= box.left || box.bottom <= box.top)
        return true;
    if (!new_bitmap(out, box.left, box.top, box.right, box.bottom))
        return false;
    render_outline(library, outline, out);
    return true;
}

bool grow_outline(FT_Library library, FT_Stroker &stroker, const FT_Outline &outline, FT_Pos radius, FT_Outline &out)
{
    out = FT_Outline();
    // The stroker is made on first use and stays in the caller's variable for later calls.
    if (!stroker && FT_Stroker_New(library, &stroker))
        return false;
    FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    if (const FT_Error error = FT_Stroker_ParseOutline(stroker, const_cast<FT_Outline *>(&outline), 0)) {
        // Any other error means the outline cannot be stroked, which leaves out empty and is not a
        // failure.
        if (error != FT_Err_Out_Of_Memory)
            return true;
        FT_Stroker_Done(stroker);
        stroker = nullptr;
        return false;
    }
    // Which of the two borders lies outside depends on the direction the contours run in, so
    // FreeType is asked for it.
    const FT_StrokerBorder border = FT_Outline_GetOutsideBorder(const_cast<FT_Outline *>(&outline));
    FT_UInt points = 0, contours = 0;
    if (FT_Stroker_GetBorderCounts(stroker, border, &points, &contours) || points == 0)
        return true;
    if (FT_Outline_New(library, points, contours, &out))
        return false;
    // FT_Outline_New sets the counts to the full size, while the export appends after the points
    // already counted. Without the reset it would write past the arrays.
    out.n_points = 0;
    out.n_contours = 0;
    FT_Stroker_ExportBorder(stroker, border, &out);
    return true;
}

namespace {
// Bytes taken at once by max_into: the bitmaps' row alignment.
constexpr size_t MAX_BLOCK = 16;
} // namespace

void max_into(Bitmap &target, const Bitmap &source, int32_t dx, int32_t dy)
{
    if (target.empty() || source.empty())
        return;
    const int64_t sl = int64_t(source.left) + dx, st = int64_t(source.top) + dy;
    const int64_t x0 = sl > target.left ? sl : target.left;
    const int64_t y0 = st > target.top ? st : target.top;
    const int64_t sr = sl + source.width, tr = int64_t(target.left) + target.width;
    const int64_t sb = st + source.height, tb = int64_t(target.top) + target.height;
    const int64_t x1 = sr < tr ? sr : tr, y1 = sb < tb ? sb : tb;
    if (x1 <= x0 || y1 <= y0)
        return;
    size_t n = size_t(x1 - x0);
    // Rows in whole blocks where the source's right edge is in range and
    // both rows have room: the source's padding is zero, so the bytes past
    // its edge leave the target as it was.
    const size_t blocks = (n + MAX_BLOCK - 1) / MAX_BLOCK * MAX_BLOCK;
    // For example, 20 columns become 32 when the source's stride is 32, x0 is its left edge and
    // the target's row has 32 bytes left from there.
    if (x1 == sr && size_t(x0 - sl) + blocks <= source.stride && size_t(x0 - target.left) + blocks <= target.stride)
        n = blocks;
    for (int64_t y = y0; y < y1; y++) {
        uint8_t *d = target.data + size_t(y - target.top) * target.stride + size_t(x0 - target.left);
        const uint8_t *s = source.data + size_t(y - st) * source.stride + size_t(x0 - sl);
        for (size_t i = 0; i < n; i++)
            d[i] = s[i] > d[i] ? s[i] : d[i];
    }
}

void cut_from(Bitmap &target, const Bitmap &source)
{
    if (target.empty() || source.empty())
        return;
    const int64_t x0 = source.left > target.left ? source.left : target.left;
    const int64_t y0 = source.top > target.top ? source.top : target.top;
    const int64_t sr = int64_t(source.left) + source.width, tr = int64_t(target.left) + target.width;
    const int64_t sb = int64_t(source.top) + source.height, tb = int64_t(target.top) + target.height;
    const int64_t x1 = sr < tr ? sr : tr, y1 = sb < tb ? sb : tb;
    // Bitmaps that do not overlap give an end at or before the start, so the loops do not run.
    for (int64_t y = y0; y < y1; y++) {
        uint8_t *d = target.data + size_t(y - target.top) * target.stride;
        const uint8_t *s = source.data + size_t(y - source.top) * source.stride;
        for (int64_t x = x0; x < x1; x++) {
            uint8_t &o = d[x - target.left];
            const uint8_t f = s[x - source.left];
            // With o 200 and f 80, 160 is left; with both at 80 nothing is. A fully covered source
            // pixel always clears the target.
            o = o > f ? uint8_t(o - f / 2) : 0; // half at the fill's soft edge
        }
    }
}

bool covers(const Bitmap &outer, const Bitmap &inner)
{
    for (uint32_t y = 0; y < inner.height; y++) {
        const uint8_t *in = inner.data + size_t(y) * inner.stride;
        const int64_t oy = int64_t(inner.top) + y - outer.top;
        const bool row_inside = !outer.empty() && oy >= 0 && oy < int64_t(outer.height);
        for (uint32_t x = 0; x < inner.width; x++) {
            // Pixels without coverage need nothing from outer, even outside its extent.
            if (in[x] == 0)
                continue;
            const int64_t ox = int64_t(inner.left) + x - outer.left;
            // The range checks come first so that outer's data is read only at a valid index.
            if (!row_inside || ox < 0 || ox >= int64_t(outer.width) ||
                outer.data[size_t(oy) * outer.stride + size_t(ox)] < in[x])
                return false;
        }
    }
    return true;
}

namespace {

// How much of the pixel [p, p + 1) lies inside [a, b).
double covered(int64_t p, double a, double b)
{
    // Pixel 3 against [3.25, 10) gives 0.75; a pixel wholly outside gives 0.
    const double lo = a > double(p) ? a : double(p);
    const double hi = b < double(p + 1) ? b : double(p + 1);
    return hi > lo ? hi - lo : 0.0;
}

} // namespace

void fill_rect(Bitmap &target, double left, double top, double right, double bottom)
{
    // Written as negated comparisons so that a NaN edge is rejected too.
    if (target.empty() || !(right > left) || !(bottom > top))
        return;
    const double tl = target.left, tt = target.top;
    const double tr = tl + target.width, tb = tt + target.height;
    // Cutting to the target before the conversion to integers keeps huge edges from overflowing
    // and the indexes below inside the bitmap.
    left = left > tl ? left : tl;
    top = top > tt ? top : tt;
    right = right < tr ? right : tr;
    bottom = bottom < tb ? bottom : tb;
    if (!(right > left) || !(bottom > top))
        return;
    const int64_t x0 = int64_t(floor(left)), x1 = int64_t(ceil(right));
    const int64_t y0 = int64_t(floor(top)), y1 = int64_t(ceil(bottom));
    for (int64_t y = y0; y < y1; y++) {
        const double cy = covered(y, top, bottom);
        uint8_t *row = target.data + size_t(y - target.top) * target.stride;
        for (int64_t x = x0; x < x1; x++) {
            // Coverage is the product of both directions: a corner pixel half covered each way
            // gets 0.25, stored as 64.
            const double c = cy * covered(x, left, right);
            const uint8_t v = uint8_t(c * 255.0 + 0.5);
            uint8_t &d = row[x - target.left];
            d = v > d ? v : d;
        }
    }
}

} // namespace tsdraw
