/* SPDX-License-Identifier: MIT */
#include "element_run.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include "textsubsparse.h"

/* Runs bytes through a small pipeline around textsubsparse and returns what it sent as strings and
   numbers the caller owns. element_run queues the whole input and its end before any state change,
   then play() steps the pipeline through preroll, an optional seek and the end of stream, and
   collect() empties the sink afterwards. wait_for() drives each step from bus messages and keeps
   the first error and warning in the result. The limit applies to each wait for a message, not to
   the whole run. */
#define WAIT_LIMIT (20 * GST_SECOND)

/* Must run after gst_init and before the first element_run, since the pipeline description looks
   the element up by name. The NULL plugin makes it a static registration in this process. */
void element_run_register(void)
{
    gst_element_register(NULL, "textsubsparse", TEXTSUBS_PARSE_RANK, TEXTSUBS_TYPE_PARSE);
}

static GstElement *build_pipeline(const ElementRunOptions *options)
{
    /* The properties and caps go into the description as they stand, so they must follow
       gst-launch quoting. sync=false takes buffers without waiting for the clock.
       wait-on-eos=false lets the end of stream through while samples are still queued; otherwise
       play() would wait for samples to be pulled, which collect() does only later. */
    gchar *description =
        g_strdup_printf("appsrc name=src ! textsubsparse name=parse %s ! appsink name=sink sync=false wait-on-eos=false %s%s",
                        options->properties ? options->properties : "", options->output_caps ? "caps=" : "",
                        options->output_caps ? options->output_caps : "");
    GError *error = NULL;
    GstElement *pipeline = gst_parse_launch(description, &error);
    g_assert_no_error(error);
    g_free(description);
    return pipeline;
}

/* The data in two buffers, so that the element has to collect them. */
static void feed(GstElement *pipeline, const guint8 *data, gsize size, const char *caps_text)
{
    GstElement *src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    if (caps_text) {
        GstCaps *caps = gst_caps_from_string(caps_text);
        g_object_set(src, "caps", caps, "format", GST_FORMAT_BYTES, NULL);
        gst_caps_unref(caps);
    }
    /* 5 bytes go as 2 and 3, a single byte as one buffer, and empty input as an end of stream
       alone. The buffers hold copies, and each push hands its buffer over to appsrc. */
    const gsize half = size / 2;
    if (half > 0)
        gst_app_src_push_buffer(GST_APP_SRC(src), gst_buffer_new_memdup(data, half));
    if (size > half)
        gst_app_src_push_buffer(GST_APP_SRC(src), gst_buffer_new_memdup(data + half, size - half));
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    gst_object_unref(src);
}

/* The first message of a kind, kept. */
static void keep_message(GstMessage *message, gchar **kept)
{
    /* Later messages of the same kind are often consequences of the first, so they are dropped. */
    if (*kept)
        return;
    GError *error = NULL;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, NULL);
    else
        gst_message_parse_warning(message, &error, NULL);
    *kept = g_strdup(error->message);
    g_error_free(error);
}

/* Waits for one of types (or an error); the first error and warning are
 * kept in run. */
static GstMessageType wait_for(GstElement *pipeline, GstMessageType types, ElementRun *run)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *message;
    /* Warnings are kept and waited past; any other match ends the loop, and so does a timeout.
       Each warning starts the time limit again. */
    while ((message = gst_bus_timed_pop_filtered(bus, WAIT_LIMIT, types | GST_MESSAGE_ERROR | GST_MESSAGE_WARNING)) &&
           GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING) {
        keep_message(message, &run->warning);
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    /* A timeout comes back as a type no caller waits for, so play() handles it like a failure. */
    if (!message)
        return GST_MESSAGE_UNKNOWN;
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_ERROR)
        keep_message(message, &run->error);
    gst_message_unref(message);
    return type;
}

/* Asks the parser's own source pad, so the answer is the element's and not the sink's. Whole
   milliseconds are kept: 1999999 ns gives 1. A refused query gives -1. */
static gint64 query_ms(GstElement *pipeline, gboolean duration)
{
    GstElement *parse = gst_bin_get_by_name(GST_BIN(pipeline), "parse");
    GstPad *pad = gst_element_get_static_pad(parse, "src");
    gint64 value = -1;
    const gboolean answered = duration ? gst_pad_query_duration(pad, GST_FORMAT_TIME, &value)
                                       : gst_pad_query_position(pad, GST_FORMAT_TIME, &value);
    gst_object_unref(pad);
    gst_object_unref(parse);
    return answered ? value / (gint64)GST_MSECOND : -1;
}

/* Prerolls, seeks when asked, then plays to the end. */
static void play(GstElement *pipeline, const ElementRunOptions *options, ElementRun *run)
{
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    /* An early end, an error or a timeout leaves the duration and position at -1, and the caller
       still collects whatever arrived. */
    if (wait_for(pipeline, GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_EOS, run) != GST_MESSAGE_ASYNC_DONE)
        return;
    run->duration_ms = query_ms(pipeline, TRUE);
    if (options->seek_ms >= 0) {
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH,
                                options->seek_ms * (gint64)GST_MSECOND);
        /* A flushing seek makes the sink preroll again and post a second ASYNC_DONE; the position
           is asked for only after that. */
        if (wait_for(pipeline, GST_MESSAGE_ASYNC_DONE, run) != GST_MESSAGE_ASYNC_DONE)
            return;
        run->position_ms = query_ms(pipeline, FALSE);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    /* The result isn't needed: an error is already kept in run, and buffers sent before it still
       count. */
    wait_for(pipeline, GST_MESSAGE_EOS, run);
}

static void collect(GstElement *pipeline, ElementRun *run)
{
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstSample *sample;
    /* The zero timeout is enough because play() has finished: the loop takes what is queued and
       never waits for more. */
    while ((sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0)) != NULL) {
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        /* Buffer data has no terminating zero, so the copy adds one. */
        g_ptr_array_add(run->texts, g_strndup((const gchar *)map.data, map.size));
        gst_buffer_unmap(buffer, &map);
        /* A buffer at 1.5 s lasting 2 s adds "1500+2000", with a space before it unless it is the
           first. */
        g_string_append_printf(run->times, "%s%" G_GUINT64_FORMAT "+%" G_GUINT64_FORMAT, run->times->len ? " " : "",
                               GST_BUFFER_PTS(buffer) / GST_MSECOND, GST_BUFFER_DURATION(buffer) / GST_MSECOND);
        /* The string belongs to the caps, which go with the sample, so it is copied. If the field
           is absent this stays NULL and the next sample is tried. */
        if (!run->output_format) {
            const GstStructure *caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
            run->output_format = g_strdup(gst_structure_get_string(caps, "format"));
        }
        gst_sample_unref(sample);
    }
    gst_object_unref(sink);
}

ElementRun *element_run(const guint8 *data, gsize size, const ElementRunOptions *options)
{
    ElementRun *run = g_new0(ElementRun, 1);
    run->texts = g_ptr_array_new_with_free_func(g_free);
    run->times = g_string_new(NULL);
    /* Zero would be a valid answer, so "no answer" has to be set explicitly after the zeroed
       allocation. */
    run->duration_ms = -1;
    run->position_ms = -1;
    GstElement *pipeline = build_pipeline(options);
    feed(pipeline, data, size, options->input_caps);
    play(pipeline, options, run);
    /* Must come before the NULL state, which empties the sink's queue. An element must also be in
       NULL before its last reference goes. */
    collect(pipeline, run);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return run;
}

ElementRun *element_run_file(const char *path, const ElementRunOptions *options)
{
    gchar *data = NULL;
    gsize size = 0;
    /* An unreadable file aborts the test program here, not through run->error. */
    g_assert_true(g_file_get_contents(path, &data, &size, NULL));
    ElementRun *run = element_run((const guint8 *)data, size, options);
    g_free(data);
    return run;
}

void element_run_free(ElementRun *run)
{
    /* The array frees its strings through the function given at creation. The other strings may be
       NULL, which g_free accepts, but run itself may not. */
    g_ptr_array_unref(run->texts);
    g_string_free(run->times, TRUE);
    g_free(run->output_format);
    g_free(run->error);
    g_free(run->warning);
    g_free(run);
}

/* Pango markup is GMarkup with <span> (and a few shorthand) elements. */
static void check_element(GMarkupParseContext *context, const gchar *name, const gchar **attribute_names,
                          const gchar **attribute_values, gpointer user_data, GError **error)
{
    (void)context, (void)attribute_names, (void)attribute_values, (void)user_data;
    /* Setting the error stops the parse. Only span passes, besides the wrapper: shorthand such as
       <b> is refused. */
    if (g_strcmp0(name, "markup") != 0 && g_strcmp0(name, "span") != 0)
        g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_UNKNOWN_ELEMENT, "element %s", name);
}

gboolean element_run_markup_is_valid(const char *text)
{
    static const GMarkupParser parser = {check_element, NULL, NULL, NULL, NULL};
    GMarkupParseContext *context = g_markup_parse_context_new(&parser, 0, NULL, NULL);
    /* GMarkup wants one root element, while subtitle text may be bare words or several spans in a
       row, so it is wrapped. */
    gchar *document = g_strconcat("<markup>", text, "</markup>", NULL);
    /* GMarkup expects UTF-8, so that is checked first. The last call catches what is still open at
       the end, such as an unfinished comment that swallows the closing tag. */
    const gboolean valid = g_utf8_validate(text, -1, NULL) && g_markup_parse_context_parse(context, document, -1, NULL) &&
                           g_markup_parse_context_end_parse(context, NULL);
    g_free(document);
    g_markup_parse_context_free(context);
    return valid;
}
