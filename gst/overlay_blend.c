/* SPDX-License-Identifier: MIT */
#include "overlay_blend.h"

/* x / 255, rounded, for x up to 255 * 255. */
static guint32 div255(guint32 x)
{
    /* Adding 128 rounds to nearest, and adding the value's own 1/256 turns the division by 256
       into one by 255. For 128 * 255 = 32640 the steps give 32768, 32896 and then 128. */
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

/* dst moved towards value by alpha (0 to 255). */
static guint8 mix(guint8 dst, guint8 value, guint32 alpha)
{
    /* The two weights add up to 255, so the sum stays within div255's range and the result fits a
       byte. Moving 100 towards 200 by 51 gives (10200 + 20400) / 255 = 120; alpha 0 keeps dst and
       255 gives value. */
    return (guint8)div255((guint32)value * alpha + (guint32)dst * (255 - alpha));
}

/* The part of an image inside a width x height frame. */
typedef struct {
    gint32 x0, y0, x1, y1; /* x1, y1 exclusive; empty when x0 >= x1 or y0 >= y1 */
} Clip;

/* Sizes are cast to signed so that an image may start left of or above the frame: x = -10 with
   width 30 gives columns 0 to 20. An image wholly outside gives an empty clip, not an error. */
static Clip clip_image(const textsubs_draw_image *image, gint32 width, gint32 height)
{
    Clip clip = {MAX(image->x, 0), MAX(image->y, 0), MIN(image->x + (gint32)image->width, width),
                 MIN(image->y + (gint32)image->height, height)};
    return clip;
}

/* The coverage of frame pixel (x, y), which lies inside the image. */
static guint32 coverage_at(const textsubs_draw_image *image, gint32 x, gint32 y)
{
    return image->coverage[(gsize)(y - image->y) * image->stride + (gsize)(x - image->x)];
}

/* The coverage of frame row y from the clip's left edge. */
static const guint8 *coverage_row(const textsubs_draw_image *image, const Clip *clip, gint32 y)
{
    /* The pointer already includes the clip's offset, so callers index it with x - clip.x0. For an
       image at x = -10 it starts at the image's column 10. */
    return image->coverage + (gsize)(y - image->y) * image->stride + (gsize)(clip->x0 - image->x);
}

/* ---- Four bytes a pixel, red, green and blue at their offsets ------------ */

static void blend_packed_rgb(GstVideoFrame *frame, const textsubs_draw_images *images)
{
    const GstVideoInfo *info = &frame->info;
    const gint32 width = GST_VIDEO_INFO_WIDTH(info), height = GST_VIDEO_INFO_HEIGHT(info);
    guint8 *pixels = GST_VIDEO_FRAME_PLANE_DATA(frame, 0);
    const gint stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    /* Taking the byte positions from the format lets one loop serve every channel order: red is at
       byte 0 in RGBA and at byte 2 in BGRA. */
    const guint r_at = GST_VIDEO_FRAME_COMP_OFFSET(frame, 0), g_at = GST_VIDEO_FRAME_COMP_OFFSET(frame, 1),
                b_at = GST_VIDEO_FRAME_COMP_OFFSET(frame, 2);
    /* In formats with a padding byte instead of alpha, a_at goes unused and that byte is left as
       it was. */
    const gboolean has_alpha = GST_VIDEO_INFO_HAS_ALPHA(info);
    const guint a_at = has_alpha ? GST_VIDEO_FRAME_COMP_OFFSET(frame, 3) : 0;
    for (guint32 i = 0; i < images->count; i++) {
        const textsubs_draw_image *image = &images->images[i];
        /* The top byte of the colour is its opacity, with 0 invisible and 255 opaque; such
           invisible images end the row loop at once. */
        const guint32 opacity = image->colour >> 24;
        const guint8 r = (guint8)(image->colour >> 16), g = (guint8)(image->colour >> 8), b = (guint8)image->colour;
        const Clip clip = clip_image(image, width, height);
        for (gint32 y = clip.y0; y < clip.y1 && opacity; y++) {
            guint8 *row = pixels + (gsize)y * (gsize)stride;
            const guint8 *coverage = coverage_row(image, &clip, y);
            for (gint32 x = clip.x0; x < clip.x1; x++) {
                /* Coverage and opacity multiply: 128 of each gives 16384 / 255, about 64. */
                const guint32 alpha = div255(coverage[x - clip.x0] * opacity);
                if (alpha == 0)
                    continue;
                guint8 *px = row + 4 * (gsize)x;
                px[r_at] = mix(px[r_at], r, alpha);
                px[g_at] = mix(px[g_at], g, alpha);
                px[b_at] = mix(px[b_at], b, alpha);
                /* The new alpha is the source's plus what it lets through of the old one, which
                   cannot exceed 255. An alpha of 64 leaves an opaque pixel at 64 + 191 = 255 and
                   raises an empty one to 64. */
                if (has_alpha)
                    px[a_at] = (guint8)(alpha + div255((guint32)px[a_at] * (255 - alpha)));
            }
        }
    }
}

/* ---- Y with quarter-size chroma (I420, YV12, NV12, NV21) ------------------ */

typedef struct {
    guint8 y, u, v;
} Yuv;

/* The colour in the frame's matrix and range. */
static Yuv to_yuv(guint32 colour, const GstVideoInfo *info)
{
    /* These are the BT.601 weights, which the call replaces with those of the frame's matrix when
       it knows it. */
    gdouble kr = 0.299, kb = 0.114;
    gst_video_color_matrix_get_Kr_Kb(GST_VIDEO_INFO_COLORIMETRY(info).matrix, &kr, &kb);
    const gdouble r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    const gdouble luma = kr * r + (1.0 - kr - kb) * g + kb * b;
    /* The divisors bring both differences to -127.5..127.5 whatever the matrix: for pure blue,
       luma is 255 * kb and cb comes out as 127.5. */
    const gdouble cb = (b - luma) / (2.0 * (1.0 - kb)), cr = (r - luma) / (2.0 * (1.0 - kr));
    const gboolean full = GST_VIDEO_INFO_COLORIMETRY(info).range == GST_VIDEO_COLOR_RANGE_0_255;
    /* Limited range puts luma in 16..235 and chroma in 16..240, so white becomes 16 + 219 = 235. */
    const gdouble y_scale = full ? 1.0 : 219.0 / 255.0, y_offset = full ? 0.0 : 16.0;
    const gdouble c_scale = full ? 1.0 : 224.0 / 255.0;
    /* The 0.5 rounds, since the cast truncates. The clamp is needed in full range, where pure blue
       gives 128 + 127.5 + 0.5 = 256. */
    const Yuv yuv = {(guint8)CLAMP(y_offset + luma * y_scale + 0.5, 0, 255),
                     (guint8)CLAMP(128.0 + cb * c_scale + 0.5, 0, 255),
                     (guint8)CLAMP(128.0 + cr * c_scale + 0.5, 0, 255)};
    return yuv;
}

/* The chroma planes: u and v with their own strides and the step between
 * samples of a row (1 planar, 2 interleaved). */
typedef struct {
    guint8 *u, *v;
    gint u_stride, v_stride;
    guint step;
} Chroma;

static Chroma chroma_of(GstVideoFrame *frame)
{
    Chroma chroma;
    const GstVideoFormat format = GST_VIDEO_FRAME_FORMAT(frame);
    /* Both formats interleave chroma in plane 1 and differ only in which sample comes first, so
       the other pointer starts one byte later. */
    if (format == GST_VIDEO_FORMAT_NV12 || format == GST_VIDEO_FORMAT_NV21) {
        guint8 *plane = GST_VIDEO_FRAME_PLANE_DATA(frame, 1);
        const gint stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 1);
        const gboolean nv12 = format == GST_VIDEO_FORMAT_NV12;
        chroma = (Chroma){nv12 ? plane : plane + 1, nv12 ? plane + 1 : plane, stride, stride, 2};
    } else {
        /* Lookup is by component, not by plane, so YV12, which stores V before U, needs no case of
           its own. */
        chroma = (Chroma){GST_VIDEO_FRAME_COMP_DATA(frame, 1), GST_VIDEO_FRAME_COMP_DATA(frame, 2),
                          GST_VIDEO_FRAME_COMP_STRIDE(frame, 1), GST_VIDEO_FRAME_COMP_STRIDE(frame, 2), 1};
    }
    return chroma;
}

/* The coverage of the two by two pixels from (x, y), all inside the image. */
static guint32 block_coverage(const textsubs_draw_image *image, gint32 x, gint32 y)
{
    /* Reads column x + 1 and row y + 1 too, so the caller must first check that the whole block
       lies inside the clip. The sum is at most 1020. */
    const guint8 *top = image->coverage + (gsize)(y - image->y) * image->stride + (gsize)(x - image->x);
    const guint8 *bottom = top + image->stride;
    return (guint32)top[0] + top[1] + bottom[0] + bottom[1];
}

/* The same at the image's edge: pixels outside it count as uncovered. */
static guint32 edge_block_coverage(const textsubs_draw_image *image, const Clip *clip, gint32 x0, gint32 y0)
{
    guint32 sum = 0;
    for (gint32 y = y0; y < y0 + 2; y++) {
        for (gint32 x = x0; x < x0 + 2; x++) {
            if (x >= clip->x0 && x < clip->x1 && y >= clip->y0 && y < clip->y1)
                sum += coverage_at(image, x, y);
        }
    }
    return sum;
}

/* Blends the images in list order, so later ones cover earlier ones. Each takes two passes, luma
   at full resolution and then chroma per block of four pixels. */
static void blend_yuv420(GstVideoFrame *frame, const textsubs_draw_images *images)
{
    const GstVideoInfo *info = &frame->info;
    const gint32 width = GST_VIDEO_INFO_WIDTH(info), height = GST_VIDEO_INFO_HEIGHT(info);
    guint8 *luma = GST_VIDEO_FRAME_COMP_DATA(frame, 0);
    const gint luma_stride = GST_VIDEO_FRAME_COMP_STRIDE(frame, 0);
    const Chroma chroma = chroma_of(frame);
    for (guint32 i = 0; i < images->count; i++) {
        const textsubs_draw_image *image = &images->images[i];
        const guint32 opacity = image->colour >> 24;
        const Clip clip = clip_image(image, width, height);
        /* An empty clip must not reach the chroma loops: their bounds are inclusive and division
           rounds towards zero, so y1 = 0 would still visit row 0. */
        if (opacity == 0 || clip.x0 >= clip.x1 || clip.y0 >= clip.y1)
            continue;
        const Yuv colour = to_yuv(image->colour, info);
        for (gint32 y = clip.y0; y < clip.y1; y++) {
            guint8 *row = luma + (gsize)y * (gsize)luma_stride;
            const guint8 *coverage = coverage_row(image, &clip, y);
            for (gint32 x = clip.x0; x < clip.x1; x++) {
                const guint32 alpha = div255(coverage[x - clip.x0] * opacity);
                if (alpha)
                    row[x] = mix(row[x], colour.y, alpha);
            }
        }
        /* Each chroma sample takes the mean opacity of its two by two pixels. */
        for (gint32 cy = clip.y0 / 2; cy <= (clip.y1 - 1) / 2; cy++) {
            guint8 *u_row = chroma.u + (gsize)cy * (gsize)chroma.u_stride;
            guint8 *v_row = chroma.v + (gsize)cy * (gsize)chroma.v_stride;
            /* A clip can begin or end in the middle of a block. Rows 5 to 8 touch chroma rows 2 to
               4: only row 3 (pixels 6 and 7) is whole, while rows 2 and 4 need the checked sum. */
            const gboolean both_rows = 2 * cy >= clip.y0 && 2 * cy + 1 < clip.y1;
            for (gint32 cx = clip.x0 / 2; cx <= (clip.x1 - 1) / 2; cx++) {
                const guint32 sum = both_rows && 2 * cx >= clip.x0 && 2 * cx + 1 < clip.x1
                                        ? block_coverage(image, 2 * cx, 2 * cy)
                                        : edge_block_coverage(image, &clip, 2 * cx, 2 * cy);
                /* The 2 rounds the mean of the four pixels before opacity scales it. A block half
                   covered at 255 sums to 510, giving 128, and a full one gives 255. */
                const guint32 alpha = div255((sum + 2) / 4 * opacity);
                if (alpha == 0)
                    continue;
                guint8 *u = u_row + (gsize)cx * chroma.step, *v = v_row + (gsize)cx * chroma.step;
                *u = mix(*u, colour.u, alpha);
                *v = mix(*v, colour.v, alpha);
            }
        }
    }
}

/* Blending reads the pixels already there, so the frame must be mapped for both reading and
   writing. */
gboolean textsubs_gst_blend_images(GstVideoFrame *frame, const textsubs_draw_images *images)
{
    switch (GST_VIDEO_FRAME_FORMAT(frame)) {
    case GST_VIDEO_FORMAT_RGBA:
    case GST_VIDEO_FORMAT_BGRA:
    case GST_VIDEO_FORMAT_ARGB:
    case GST_VIDEO_FORMAT_ABGR:
    case GST_VIDEO_FORMAT_RGBx:
    case GST_VIDEO_FORMAT_BGRx:
    case GST_VIDEO_FORMAT_xRGB:
    case GST_VIDEO_FORMAT_xBGR:
        blend_packed_rgb(frame, images);
        return TRUE;
    case GST_VIDEO_FORMAT_I420:
    case GST_VIDEO_FORMAT_YV12:
    case GST_VIDEO_FORMAT_NV12:
    case GST_VIDEO_FORMAT_NV21:
        blend_yuv420(frame, images);
        return TRUE;
    default:
        return FALSE;
    }
}
