/* SPDX-License-Identifier: MIT */
/*
 * The drawing library's image list as a GStreamer overlay composition: the
 * images painted, in their order, into ARGB rectangles (one for images
 * that lie together, as a line's do), which a video sink draws itself (the
 * composition meta) or the element blends into the frame.
 */
#ifndef TEXTSUBS_GST_OVERLAY_COMPOSITION_H
#define TEXTSUBS_GST_OVERLAY_COMPOSITION_H

#include <gst/video/video.h>

#include "textsubs_draw.h"

G_BEGIN_DECLS

/* NULL for an empty list. */
GstVideoOverlayComposition *textsubs_gst_composition_new(const textsubs_draw_images *images);

G_END_DECLS

#endif
