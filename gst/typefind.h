/* SPDX-License-Identifier: MIT */
/*
 * The plugin's type finder: subtitle files of our formats by their content,
 * through the same detection textsubs-dump uses (tools/diagnose), for files
 * GStreamer's own type finders do not recognise.
 */
#ifndef TEXTSUBS_GST_TYPEFIND_H
#define TEXTSUBS_GST_TYPEFIND_H

#include <gst/gst.h>

G_BEGIN_DECLS

gboolean textsubs_gst_register_typefind(GstPlugin *plugin);

G_END_DECLS

#endif
