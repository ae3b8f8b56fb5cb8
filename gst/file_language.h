/* SPDX-License-Identifier: MIT */
/*
 * The language a subtitle file declares, for the element's language-code
 * tag: a SAMI style class's "lang:" (when every class names the same
 * language) or a SubStation script's "Language:" key.
 */
#ifndef TEXTSUBS_GST_FILE_LANGUAGE_H
#define TEXTSUBS_GST_FILE_LANGUAGE_H

#include <glib.h>

G_BEGIN_DECLS

/* The declared language's ISO 639 code in lower case ("en" for "en-US"), or
 * NULL when the file of this format (TEXTSUBS_FORMAT_*) names none, or
 * several. Free with g_free. */
gchar *textsubs_gst_file_language(const guint8 *data, gsize size, guint32 format);

G_END_DECLS

#endif
