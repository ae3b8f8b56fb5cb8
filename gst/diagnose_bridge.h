/* SPDX-License-Identifier: MIT */
/*
 * C entry points to the shared explanation of unreadable subtitle files
 * (tools/diagnose), which textsubs-dump reports too.
 */
#ifndef TEXTSUBS_GST_DIAGNOSE_BRIDGE_H
#define TEXTSUBS_GST_DIAGNOSE_BRIDGE_H

#include <glib.h>

G_BEGIN_DECLS

/* The likely reason the file gave no entry when opened as format with the
 * open's status; one line, never empty. Free with g_free. */
gchar *textsubs_gst_explain_failure(const guint8 *data, gsize size, guint32 format, guint32 open_status);

/* A warning about timing-like lines that were skipped, or NULL. */
gchar *textsubs_gst_warn_skipped(const guint8 *data, gsize size, guint32 format);

/* Whether the data starts with a byte-order mark (UTF-8, UTF-16, UTF-32). */
gboolean textsubs_gst_has_byte_order_mark(const guint8 *data, gsize size);

/* Whether the data is in UTF-16 or UTF-32 by a mark or by the NUL bytes of
 * its ASCII characters. */
gboolean textsubs_gst_is_wide_unicode(const guint8 *data, gsize size);

/* The format the content looks like (TEXTSUBS_FORMAT_*), 0 when none fits. */
guint32 textsubs_gst_detect_format(const guint8 *data, gsize size);

G_END_DECLS

#endif
