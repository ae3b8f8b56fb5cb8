/* SPDX-License-Identifier: MIT */
/*
 * Runs appsrc ! textsubsparse ! appsink over bytes held in memory and keeps
 * what came out: every buffer's times and text, the caps, the first error.
 */
#ifndef TEXTSUBS_GST_ELEMENT_RUN_H
#define TEXTSUBS_GST_ELEMENT_RUN_H

#include <gst/gst.h>

G_BEGIN_DECLS

typedef struct {
    const char *input_caps;  /* appsrc caps, NULL for none */
    const char *properties;  /* textsubsparse properties as in gst-launch, or NULL */
    const char *output_caps; /* appsink caps, NULL for any */
    gint64 seek_ms;          /* a flushing seek after preroll, -1 for none */
} ElementRunOptions;

typedef struct {
    GPtrArray *texts;    /* gchar *, one per buffer */
    GString *times;      /* "START+DURATION" in ms for each buffer, space-separated */
    gchar *output_format; /* the format field of the caps, or NULL */
    gchar *error;        /* the first error message, or NULL */
    gchar *warning;      /* the first warning message, or NULL */
    gint64 duration_ms;  /* the element's answer to a duration query after preroll, -1 without */
    gint64 position_ms;  /* its answer to a position query after the seek, -1 without */
} ElementRun;

/* The element registered as the plugin registers it. */
void element_run_register(void);

ElementRun *element_run(const guint8 *data, gsize size, const ElementRunOptions *options);
ElementRun *element_run_file(const char *path, const ElementRunOptions *options);
void element_run_free(ElementRun *run);

/* Whether text parses as the body of a pango markup document. */
gboolean element_run_markup_is_valid(const char *text);

G_END_DECLS

#endif
