/* SPDX-License-Identifier: MIT */
/*
 * textsubsoverlay: draws subtitles on video with the drawing library, for
 * a whole external file (SubRip, SSA, ASS, MicroDVD, SAMI) or the events
 * of a SubStation track a demuxer sends. Each frame gets the lines on
 * screen at its time, drawn at the video's size, as an overlay composition
 * a video sink draws itself or blended into the frame.
 */
#ifndef TEXTSUBS_GST_TEXTSUBSOVERLAY_H
#define TEXTSUBS_GST_TEXTSUBSOVERLAY_H

#include <gst/gst.h>

#include "textsubsparse.h"

G_BEGIN_DECLS

#define TEXTSUBS_TYPE_OVERLAY (textsubs_overlay_get_type())
G_DECLARE_FINAL_TYPE(TextsubsOverlay, textsubs_overlay, TEXTSUBS, OVERLAY, GstElement)

/* Above the parser (so that subtitleoverlay draws the whole script rather
 * than plain text through textoverlay) and above the engine's own
 * SubStation renderer (primary). */
#define TEXTSUBS_OVERLAY_RANK (TEXTSUBS_PARSE_RANK + 1)

G_END_DECLS

#endif
