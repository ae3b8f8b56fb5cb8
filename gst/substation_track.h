/* SPDX-License-Identifier: MIT */
/*
 * A demuxed SubStation track as the plugin's elements read it: the script
 * header (the caps' codec_data) on a library handle without a file, and each
 * buffer one event line ("ReadOrder, Layer, Style, Name, MarginL, MarginR,
 * MarginV, Effect, Text") that the handle renders.
 */
#ifndef TEXTSUBS_GST_SUBSTATION_TRACK_H
#define TEXTSUBS_GST_SUBSTATION_TRACK_H

#include <glib.h>

#include "textsubs.h"

G_BEGIN_DECLS

/* A handle without a file holding the track's header, read as format
 * (TEXTSUBS_FORMAT_SSA or _ASS, from the caps) unless the header's own
 * ScriptType line says otherwise; header may be NULL. NULL when no handle
 * can be opened; close it with zntextsubs_close(). */
textsubs_context *textsubs_gst_track_open(guint32 format, const guint8 *header, gsize size);

/* An event buffer's line as the renderer takes it (newly allocated, free
 * with g_free): up to its first NUL, without line ends at its end, and at
 * most TEXTSUBS_MAX_ENTRY_CHARS bytes, as long as an entry of a file. */
gchar *textsubs_gst_track_event_line(const guint8 *data, gsize size);

G_END_DECLS

#endif
