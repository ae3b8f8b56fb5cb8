/* SPDX-License-Identifier: MIT */
#include "overlay_composition.h"

#include <string.h>

#define RGBA_BYTES 4u

typedef struct {
    gint32 left, top, right, bottom; /* right and bottom exclusive */
} Bounds;

static Bounds image_bounds(const textsubs_draw_image *image)
{
    const Bounds bounds = {image->x, image->y, image->x + (gint32)image->width, image->y + (gint32)image->height};
    return bounds;
}

static Bounds union_of(Bounds a, Bounds b)
{
    const Bounds both = {MIN(a.left, b.left), MIN(a.top, b.top), MAX(a.right, b.right), MAX(a.bottom, b.bottom)};
    return both;
}

static guint64 area_of(Bounds bounds)
{
    return (guint64)(bounds.right - bounds.left) * (guint64)(bounds.bottom - bounds.top);
}

/* RGBA bytes into the composition's own ARGB word order (B, G, R, A bytes
 * on a little-endian machine). */
static void to_composition_order(guint8 *pixels, gsize count)
{
    for (gsize i = 0; i < count; i++, pixels += RGBA_BYTES) {
        const guint8 r = pixels[0], g = pixels[1], b = pixels[2], a = pixels[3];
#if G_BYTE_ORDER == G_LITTLE_ENDIAN
        pixels[0] = b, pixels[1] = g, pixels[2] = r, pixels[3] = a;
#else
        pixels[0] = a, pixels[1] = r, pixels[2] = g, pixels[3] = b;
#endif
    }
}

/* One rectangle painted from count images, in their order. */
static GstVideoOverlayRectangle *rectangle_of(const textsubs_draw_image *images, guint32 count, Bounds bounds)
{
    const guint32 width = (guint32)(bounds.right - bounds.left), height = (guint32)(bounds.bottom - bounds.top);
    /* The images moved so that the rectangle's corner is their origin. */
    textsubs_draw_image *moved = g_new(textsubs_draw_image, count);
    for (guint32 i = 0; i < count; i++) {
        moved[i] = images[i];
        moved[i].x -= bounds.left;
        moved[i].y -= bounds.top;
    }
    const textsubs_draw_images list = {moved, count, 1};
    const gsize size = (gsize)width * height * RGBA_BYTES;
    GstBuffer *buffer = gst_buffer_new_allocate(NULL, size, NULL);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        g_free(moved);
        if (buffer)
            gst_buffer_unref(buffer);
        return NULL;
    }
    memset(map.data, 0, size);
    textsubs_draw_blend(&list, map.data, width, height, width * RGBA_BYTES, TEXTSUBS_DRAW_STRAIGHT);
    to_composition_order(map.data, (gsize)width * height);
    gst_buffer_unmap(buffer, &map);
    g_free(moved);
    gst_buffer_add_video_meta(buffer, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_OVERLAY_COMPOSITION_FORMAT_RGB, width,
                              height);
    GstVideoOverlayRectangle *rectangle = gst_video_overlay_rectangle_new_raw(
        buffer, bounds.left, bounds.top, width, height, GST_VIDEO_OVERLAY_FORMAT_FLAG_NONE);
    gst_buffer_unref(buffer);
    return rectangle;
}

/* Consecutive images share a rectangle while it stays mostly covered (the
 * images of one line do); a far one starts the next, so that lines spread
 * over the frame are not painted and blended as one frame-sized rectangle.
 * Rectangles keep the images' order. */
#define MAX_EMPTY_SHARE 2u

GstVideoOverlayComposition *textsubs_gst_composition_new(const textsubs_draw_images *images)
{
    if (!images || images->count == 0)
        return NULL;
    GstVideoOverlayComposition *composition = NULL;
    guint32 first = 0;
    Bounds bounds = image_bounds(&images->images[0]);
    guint64 covered = area_of(bounds);
    for (guint32 i = 1; i <= images->count; i++) {
        if (i < images->count) {
            const Bounds next = image_bounds(&images->images[i]);
            const Bounds both = union_of(bounds, next);
            if (area_of(both) <= MAX_EMPTY_SHARE * (covered + area_of(next))) {
                bounds = both;
                covered += area_of(next);
                continue;
            }
        }
        GstVideoOverlayRectangle *rectangle = rectangle_of(images->images + first, i - first, bounds);
        if (rectangle) {
            if (composition)
                gst_video_overlay_composition_add_rectangle(composition, rectangle);
            else
                composition = gst_video_overlay_composition_new(rectangle);
            gst_video_overlay_rectangle_unref(rectangle);
        }
        if (i < images->count) {
            first = i;
            bounds = image_bounds(&images->images[i]);
            covered = area_of(bounds);
        }
    }
    return composition;
}
