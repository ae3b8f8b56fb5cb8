/* SPDX-License-Identifier: MIT */
/*
 * The drawing library's image list blended straight into a video frame of
 * a common format (the four-byte RGB family; I420, YV12, NV12, NV21 with
 * each chroma sample taking the mean opacity of its pixels), with no
 * intermediate picture: the images' colours are converted once, in the
 * frame's own matrix and range.
 */
#ifndef TEXTSUBS_GST_OVERLAY_BLEND_H
#define TEXTSUBS_GST_OVERLAY_BLEND_H

#include <gst/video/video.h>

#include "textsubs_draw.h"

G_BEGIN_DECLS

/* FALSE, with the frame untouched, for a format not blended here. */
gboolean textsubs_gst_blend_images(GstVideoFrame *frame, const textsubs_draw_images *images);

G_END_DECLS

#endif
