/* SPDX-License-Identifier: MIT */
/*
 * The subtitle formats the element reads: the names of its `format`
 * property, the library's codes and the caps GStreamer's type finding gives
 * files of each format.
 */
#ifndef TEXTSUBS_GST_FORMATS_H
#define TEXTSUBS_GST_FORMATS_H

#include <gst/gst.h>

G_BEGIN_DECLS

/* The sink pad's caps: what the engine's typefinders suggest for SubRip and
 * MicroDVD (one media type for both), SAMI, SSA and ASS. */
#define TEXTSUBS_GST_SINK_CAPS \
    "application/x-subtitle; application/x-subtitle-sami; application/x-ssa; application/x-ass"

/* Values of the `format` property; AUTO takes the format from the caps and,
 * where they do not tell, from the content. */
typedef enum {
    TEXTSUBS_GST_FORMAT_AUTO,
    TEXTSUBS_GST_FORMAT_SRT,
    TEXTSUBS_GST_FORMAT_SSA,
    TEXTSUBS_GST_FORMAT_ASS,
    TEXTSUBS_GST_FORMAT_MICRODVD,
    TEXTSUBS_GST_FORMAT_SAMI
} TextsubsGstFormat;

#define TEXTSUBS_GST_TYPE_FORMAT (textsubs_gst_format_get_type())
GType textsubs_gst_format_get_type(void);

/* The library's code (TEXTSUBS_FORMAT_*) of a property value; 0 for AUTO. */
guint32 textsubs_gst_format_code(TextsubsGstFormat format);

/* The library's code the caps name, or 0 when they name two formats
 * (application/x-subtitle) or none of ours. */
guint32 textsubs_gst_format_from_caps(const GstCaps *caps);

/* A short name of a library format code ("srt"), "unknown" for others. */
const char *textsubs_gst_format_name(guint32 code);

/* The format's name as GStreamer's parsers tag it ("SubRip"), NULL for
 * codes not ours. */
const char *textsubs_gst_format_description(guint32 code);

/* The media type GStreamer's type finding gives files of the format, NULL
 * for codes not ours. */
const char *textsubs_gst_format_media_type(guint32 code);

G_END_DECLS

#endif
