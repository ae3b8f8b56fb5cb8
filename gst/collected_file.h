/* SPDX-License-Identifier: MIT */
/*
 * A whole external subtitle file collected from upstream and opened with
 * the library, for every element of the plugin that reads files: the size
 * limit while collecting, the charset to decode with, the format and
 * MicroDVD rate to open as, and the errors (with the likely reason) and
 * warnings it posts on the element.
 */
#ifndef TEXTSUBS_GST_COLLECTED_FILE_H
#define TEXTSUBS_GST_COLLECTED_FILE_H

#include <gst/gst.h>

#include "subtitle_source.h"

G_BEGIN_DECLS

/* The largest file read unless the element's max-size says otherwise. */
#define TEXTSUBS_GST_DEFAULT_MAX_SIZE (64u * 1024u * 1024u)

/* How to read the file: the element's settings and what its caps say. */
typedef struct {
    guint32 forced_format;       /* TEXTSUBS_FORMAT_*, 0: the caps', else the content's */
    guint32 caps_format;         /* from the caps, 0 when they do not tell */
    gint fps_n, fps_d;           /* MicroDVD rate without a rate line; 0/1: not set */
    gint caps_fps_n, caps_fps_d; /* a framerate in the caps, 0/1 when none */
    const gchar *charset;        /* what every file is; NULL: auto */
    const gchar *charset_source; /* where charset comes from, for the messages */
    const gchar *assumed_charset; /* for files neither marked Unicode nor UTF-8; NULL or "": the environment */
    guint64 max_size;
} TextsubsGstReadOptions;

/* The bytes collected so far. */
typedef struct {
    GByteArray *data;
    gint64 upstream_size; /* the size upstream tells, -1 when it does not */
} TextsubsGstCollector;

/* The file as opened. */
typedef struct {
    TextsubsGstSource *source; /* NULL for an empty file */
    guint32 format;
    gchar *language; /* the file's language code, or NULL */
} TextsubsGstOpenedFile;

void textsubs_gst_collector_init(TextsubsGstCollector *collector);
void textsubs_gst_collector_reset(TextsubsGstCollector *collector);
void textsubs_gst_collector_clear(TextsubsGstCollector *collector);

/* Appends the buffer (taken). GST_FLOW_ERROR, with an error posted on
 * element, when the file grows past max_size; *complete tells whether
 * every byte upstream (queried through sinkpad) says the file has is
 * there. */
GstFlowReturn textsubs_gst_collector_add(TextsubsGstCollector *collector, GstElement *element, GstPad *sinkpad,
                                         GstBuffer *buffer, guint64 max_size, gboolean *complete);

/* Decodes and opens what was collected, positioned at start_ms. FALSE, with
 * an error posted on element, when the file is not empty and gives no
 * entry; an empty file gives TRUE with no source. Warnings (replaced bytes,
 * skipped timing lines) are posted too. */
gboolean textsubs_gst_open_collected(GstElement *element, const TextsubsGstCollector *collector,
                                     const TextsubsGstReadOptions *options, guint32 start_ms,
                                     TextsubsGstOpenedFile *opened);
void textsubs_gst_opened_file_clear(TextsubsGstOpenedFile *opened);

/* The properties of every element that reads files: subtitle-encoding
 * (TextsubsGstReadOptions.assumed_charset) and max-size. */
GParamSpec *textsubs_gst_subtitle_encoding_param(void);
GParamSpec *textsubs_gst_max_size_param(void);

/* Demuxers send SubStation tracks as one event per buffer, with the script
 * header as codec_data in the caps: a stream of events, not a file. */
gboolean textsubs_gst_caps_are_whole_file(const GstCaps *caps);

G_END_DECLS

#endif
