/* SPDX-License-Identifier: MIT */
/*
 * A whole file's entries as what is on screen, span by span. An overlay
 * holds one text buffer at a time, so entries that overlap go out together:
 * a new span begins wherever an entry starts or ends, and holds the text of
 * every entry shown then, one after the other on lines of their own, in the
 * order of the library's index (start order, file order among equal starts).
 */
#ifndef TEXTSUBS_GST_SCREEN_SPANS_H
#define TEXTSUBS_GST_SCREEN_SPANS_H

#include <gst/gst.h>

#include "subtitle_source.h"

G_BEGIN_DECLS

/* Entries shown at once; later ones that start while this many show are
 * left out. */
#define TEXTSUBS_GST_MAX_ON_SCREEN 64u

typedef struct {
    GstClockTime start;
    GstClockTime stop; /* never before start */
    gchar *text;       /* valid UTF-8, never NULL; free with g_free */
} TextsubsGstSpan;

typedef struct {
    TextsubsGstSpan shown[TEXTSUBS_GST_MAX_ON_SCREEN]; /* in index order */
    guint shown_count;
    TextsubsGstSpan coming; /* the next entry read, not yet shown */
    gboolean has_coming;
    GstClockTime at; /* where the next span starts while an entry shows */
} TextsubsGstScreen;

/* Forgets what was read: after a seek of the source, or before a new one. */
void textsubs_gst_screen_clear(TextsubsGstScreen *screen);

/* The next span with text, reading the source on from its position: FALSE
 * when none is left. open_duration is how long an entry without an end of
 * its own shows. Entries without text take no part. */
gboolean textsubs_gst_screen_next(TextsubsGstScreen *screen, TextsubsGstSource *source,
                                  const TextsubsGstTextOptions *options, GstClockTime open_duration,
                                  TextsubsGstSpan *span);

G_END_DECLS

#endif
