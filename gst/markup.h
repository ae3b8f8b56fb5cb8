/* SPDX-License-Identifier: MIT */
/*
 * The text of one output buffer, built from a rendered line: pango markup
 * (colour with alpha, bold, italic, underline, strike-out, font family and
 * size, text escaped) or plain UTF-8. What pango markup cannot say
 * (placement, movement, fade, karaoke, transforms, outline and shadow) is
 * left out.
 */
#ifndef TEXTSUBS_GST_MARKUP_H
#define TEXTSUBS_GST_MARKUP_H

#include <glib.h>

#include "textsubs.h"

G_BEGIN_DECLS

/* Pango sizes are in 1024ths of a point; larger sizes are drawn at this one. */
#define TEXTSUBS_GST_MAX_FONT_SIZE 1024u

typedef struct {
    gboolean markup;      /* pango markup, else plain UTF-8 */
    /* Attributes equal to this style's are left to the overlay's defaults. */
    const textsubs_style *plain;
} TextsubsGstTextOptions;

/* The text of a rendered line as valid UTF-8 (newly allocated, free with
 * g_free): text holds the rendered output of text_length bytes and line its
 * runs, which may be clipped to the text. Bytes that are not valid UTF-8
 * become U+FFFD. */
gchar *textsubs_gst_line_text(const char *text, gsize text_length, const textsubs_line *line,
                              const TextsubsGstTextOptions *options);

/* A line of the handle (an entry's raw text or a track's event line)
 * rendered with its times, as the text of one buffer: NULL when the line
 * does not render or renders to no text. */
gchar *textsubs_gst_render_line_text(textsubs_context *handle, const char *text, guint32 start_ms, guint32 end_ms,
                                     const TextsubsGstTextOptions *options);

G_END_DECLS

#endif
