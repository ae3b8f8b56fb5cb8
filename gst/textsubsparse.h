/* SPDX-License-Identifier: MIT */
/*
 * textsubsparse: reads a whole external subtitle file (SubRip, SSA, ASS,
 * MicroDVD, SAMI) with textsubs and sends what is on screen as text
 * buffers, in pango markup or plain UTF-8: one per entry, or, where entries
 * overlap, one per span between starts and ends holding every entry shown.
 */
#ifndef TEXTSUBS_GST_TEXTSUBSPARSE_H
#define TEXTSUBS_GST_TEXTSUBSPARSE_H

#include <gst/gst.h>

G_BEGIN_DECLS

#define TEXTSUBS_TYPE_PARSE (textsubs_parse_get_type())
G_DECLARE_FINAL_TYPE(TextsubsParse, textsubs_parse, TEXTSUBS, PARSE, GstElement)

/* A rank above the engine's own subtitle parser (primary), so that
 * auto-plugging (playbin's subtitle path) picks this element. */
#define TEXTSUBS_PARSE_RANK (GST_RANK_PRIMARY + 1)

G_END_DECLS

#endif
