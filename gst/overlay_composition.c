/* SPDX-License-Identifier: MIT */
#include "overlay_composition.h"

#include <string.h>

#define RGBA_BYTES 4u

typedef struct {
    gint32 left, top, right, bottom; /* right and bottom exclusive */
} Bounds;

static Bounds images_bounds(const textsubs_draw_images *images)
{
    Bounds bounds = {G_MAXINT32, G_MAXINT32, G_MININT32, G_MININT32};
    for (guint32 i = 0; i < images->count; i++) {
        const textsubs_draw_image *image = &images->images[i];
        bounds.left = MIN(bounds.left, image->x);
        bounds.top = MIN(bounds.top, image->y);
        bounds.right = MAX(bounds.right, image->x + (gint32)image->width);
        bounds.bottom = MAX(bounds.bottom, image->y + (gint32)image->height);
    }
    return bounds;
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

GstVideoOverlayComposition *textsubs_gst_composition_new(const textsubs_draw_images *images)
{
    if (!images || images->count == 0)
        return NULL;
    const Bounds bounds = images_bounds(images);
    const guint32 width = (guint32)(bounds.right - bounds.left), height = (guint32)(bounds.bottom - bounds.top);
    /* The images moved so that the rectangle's corner is their origin. */
    textsubs_draw_image *moved = g_new(textsubs_draw_image, images->count);
    for (guint32 i = 0; i < images->count; i++) {
        moved[i] = images->images[i];
        moved[i].x -= bounds.left;
        moved[i].y -= bounds.top;
    }
    const textsubs_draw_images list = {moved, images->count, 1};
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
    GstVideoOverlayComposition *composition = gst_video_overlay_composition_new(rectangle);
    gst_video_overlay_rectangle_unref(rectangle);
    return composition;
}
