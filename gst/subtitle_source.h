/* SPDX-License-Identifier: MIT */
/*
 * A whole subtitle file held in memory, opened with the library through the
 * reference platform's memory file: seeking by the library's rule, and
 * reading the entries on from there, each rendered to the text of one
 * buffer.
 */
#ifndef TEXTSUBS_GST_SUBTITLE_SOURCE_H
#define TEXTSUBS_GST_SUBTITLE_SOURCE_H

#include <glib.h>

#include "markup.h"
#include "textsubs.h"

G_BEGIN_DECLS

typedef struct TextsubsGstSource TextsubsGstSource;

/* One entry as the element sends it. */
typedef struct {
    guint32 start_ms;
    gboolean has_end; /* FALSE: the last entry, and it has no end of its own */
    guint32 end_ms;   /* when has_end; never before start_ms */
    gchar *text;      /* valid UTF-8, NULL for an entry with no text; free with g_free */
} TextsubsGstEntry;

/* Opens size bytes of data (copied) with the profile. rate_line: the file's
 * first line is a MicroDVD rate line, which is no subtitle. On failure
 * *source_out is NULL and the status is the library's (or the platform's). */
ZNstatus textsubs_gst_source_open(const guint8 *data, gsize size, const textsubs_profile *profile,
                                  gboolean rate_line, TextsubsGstSource **source_out);
void textsubs_gst_source_free(TextsubsGstSource *source);

guint32 textsubs_gst_source_entry_count(const TextsubsGstSource *source);

/* The library's handle on the file, for drawing its lines; owned by the
 * source. */
textsubs_context *textsubs_gst_source_handle(TextsubsGstSource *source);

/* The latest start or end of any entry; *open_ended tells whether the entry
 * that starts last has no end of its own. */
guint32 textsubs_gst_source_last_time(const TextsubsGstSource *source, gboolean *open_ended);

/* Positions the reading on the earliest entry on screen at time_ms (an
 * entry without an end lasts until the next one starts, the last one for
 * good), else on the last one that started before, else on the first. */
void textsubs_gst_source_seek(TextsubsGstSource *source, guint32 time_ms);

/* Reads and renders the entry at the position and steps on; FALSE when no
 * entry is left. */
gboolean textsubs_gst_source_next(TextsubsGstSource *source, const TextsubsGstTextOptions *options,
                                  TextsubsGstEntry *entry);

/* The frame rate on a MicroDVD file's first line ("{1}{1}23.976", frame
 * numbers 0 or 1; the rate as 25, 24000/1001 or up to six decimals). */
gboolean textsubs_gst_rate_hint(const guint8 *data, gsize size, guint32 *num, guint32 *den);

G_END_DECLS

#endif
