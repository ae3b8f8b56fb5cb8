/* SPDX-License-Identifier: MIT */
/*
 * Frames from playbin with an external subtitle file, as a player shows
 * them, and how much text is drawn on each.
 *
 *   textsubs_gst_grab [--play] [--png DIR] VIDEO SUBTITLES TIME_MS...
 *
 * The video should be black (videotestsrc pattern=black): every pixel the
 * overlay lights counts as text. By default each time is reached with a
 * flushing, accurate seek in PAUSED to some frames before it, and the frame
 * is the one played then, once a parser's subtitles have followed the seek;
 * --play plays the file through once instead and takes, for each time, the
 * frame shown then. Frames are taken as fast as they come, not in real time;
 * a renderer is kept waiting for a file's text as the clock lets it in real
 * time. SUBTITLES "-" plays the video's
 * own subtitle track. Prints "plugged FACTORY" for each subtitle parser or
 * renderer playbin plugged, "text PTS_MS TEXT" for each buffer it sends (line breaks
 * as \n), and "TIME_MS PIXELS" per time; --png also saves each
 * frame as DIR/TIME_MS.png. Exit status 1 when the pipeline fails.
 */
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WAIT_LIMIT (30 * GST_SECOND)
/* A pixel with a channel above this is lit by the overlay, not the video. */
#define LIT_CHANNEL 96
#define FRAME_CAPS "video/x-raw, format=(string)RGB"
/* Parsed text (from a parser upstream of the renderer) rather than a file
 * or a demuxed track the renderer reads itself. */
#define PARSED_TEXT_CAPS "text/x-raw"

typedef struct {
    gboolean play;
    const char *png_dir;
    gchar *video_uri;
    gchar *subtitle_uri;
    gint64 *times_ms;
    int time_count;
} GrabOptions;

static gchar *uri_of(const char *path)
{
    GError *error = NULL;
    gchar *absolute = g_canonicalize_filename(path, NULL);
    gchar *uri = g_filename_to_uri(absolute, NULL, &error);
    g_free(absolute);
    if (!uri) {
        fprintf(stderr, "%s: %s\n", path, error->message);
        exit(1);
    }
    return uri;
}

static void parse_arguments(int argc, char **argv, GrabOptions *options)
{
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i++) {
        if (strcmp(argv[i], "--play") == 0)
            options->play = TRUE;
        else if (strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            options->png_dir = argv[++i];
        else
            break;
    }
    if (argc - i < 3) {
        fprintf(stderr, "usage: %s [--play] [--png DIR] VIDEO SUBTITLES TIME_MS...\n", argv[0]);
        exit(2);
    }
    options->video_uri = uri_of(argv[i]);
    options->subtitle_uri = strcmp(argv[i + 1], "-") == 0 ? NULL : uri_of(argv[i + 1]);
    options->time_count = argc - i - 2;
    options->times_ms = g_new(gint64, options->time_count);
    for (int t = 0; t < options->time_count; t++)
        options->times_ms[t] = g_ascii_strtoll(argv[i + 2 + t], NULL, 10);
}

/* The text of a buffer the subtitle parser sends, on one line. */
static GstPadProbeReturn print_text(GstPad *pad, GstPadProbeInfo *info, gpointer user_data)
{
    (void)pad, (void)user_data;
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return GST_PAD_PROBE_OK;
    gchar *text = g_strndup((const gchar *)map.data, map.size);
    gst_buffer_unmap(buffer, &map);
    gchar **lines = g_strsplit(text, "\n", -1);
    gchar *joined = g_strjoinv("\\n", lines);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    printf("text %" G_GUINT64_FORMAT " %s\n", GST_CLOCK_TIME_IS_VALID(pts) ? pts / GST_MSECOND : 0, joined);
    g_free(joined);
    g_strfreev(lines);
    g_free(text);
    return GST_PAD_PROBE_OK;
}

/* How far the renderer's subtitle pad is through serving a seek: a parser
 * upstream flushes it, sends a segment, then the text (or a gap) at the new
 * position. Until then the renderer may still draw the text from before the
 * seek, or none (textoverlay takes the video's flush first). */
typedef enum { TEXT_WAITING, TEXT_FLUSHED, TEXT_SEGMENT, TEXT_SETTLED } TextState;

typedef struct {
    GMutex lock;
    GCond changed;
    GstPad *pad; /* the renderer's subtitle sink pad, once plugged */
    TextState state;
    gboolean from_file; /* the subtitles are an external file's */
} TextWatch;

static TextState next_text_state(TextState state, GstPadProbeInfo *info)
{
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER)
        return state == TEXT_SEGMENT ? TEXT_SETTLED : state;
    switch (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info))) {
    case GST_EVENT_FLUSH_STOP:
        return TEXT_FLUSHED;
    case GST_EVENT_SEGMENT:
        return state == TEXT_FLUSHED ? TEXT_SEGMENT : state;
    case GST_EVENT_GAP:
    case GST_EVENT_EOS:
        return state == TEXT_SEGMENT ? TEXT_SETTLED : state;
    default:
        return state;
    }
}

static GstPadProbeReturn watch_text(GstPad *pad, GstPadProbeInfo *info, gpointer user_data)
{
    (void)pad;
    TextWatch *watch = user_data;
    g_mutex_lock(&watch->lock);
    watch->state = next_text_state(watch->state, info);
    g_cond_broadcast(&watch->changed);
    g_mutex_unlock(&watch->lock);
    return GST_PAD_PROBE_OK;
}

static void watch_subtitle_pad(TextWatch *watch, GstElement *renderer)
{
    GstIterator *pads = gst_element_iterate_sink_pads(renderer);
    GValue item = G_VALUE_INIT;
    while (!watch->pad && gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
        GstPad *pad = g_value_get_object(&item);
        if (strcmp(GST_PAD_NAME(pad), "video_sink") != 0) {
            watch->pad = gst_object_ref(pad);
            gst_pad_add_probe(pad,
                              GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                  GST_PAD_PROBE_TYPE_EVENT_FLUSH,
                              watch_text, watch, NULL);
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
}

/* Whether the renderer takes text from a parser, whose seek must settle. */
static gboolean takes_parsed_text(TextWatch *watch)
{
    GstCaps *caps = watch->pad ? gst_pad_get_current_caps(watch->pad) : NULL;
    if (!caps)
        return FALSE;
    const gboolean parsed = gst_structure_has_name(gst_caps_get_structure(caps, 0), PARSED_TEXT_CAPS);
    gst_caps_unref(caps);
    return parsed;
}

static void expect_text_seek(TextWatch *watch)
{
    g_mutex_lock(&watch->lock);
    watch->state = TEXT_WAITING;
    g_mutex_unlock(&watch->lock);
}

static gboolean wait_for_text_seek(TextWatch *watch)
{
    const gint64 deadline = g_get_monotonic_time() + WAIT_LIMIT / GST_USECOND;
    g_mutex_lock(&watch->lock);
    while (watch->state != TEXT_SETTLED && g_cond_wait_until(&watch->changed, &watch->lock, deadline))
        ;
    const gboolean settled = watch->state == TEXT_SETTLED;
    g_mutex_unlock(&watch->lock);
    if (!settled)
        fprintf(stderr, "the subtitles did not follow the seek in time\n");
    return settled;
}

/* subtitleoverlay tells textoverlay not to wait for text, so a frame gets
 * the text that has arrived by then. Played in real time a file's parser
 * keeps well ahead; taken as fast as frames come, the next text can arrive
 * just after the frame it covers. The renderer is kept waiting, as the
 * clock lets it in real time. */
static void keep_waiting_for_text(GObject *renderer, GParamSpec *pspec, gpointer user_data)
{
    (void)pspec, (void)user_data;
    gboolean wait = TRUE;
    g_object_get(renderer, "wait-text", &wait, NULL);
    if (!wait)
        g_object_set(renderer, "wait-text", TRUE, NULL);
}

static void wait_for_file_text(GstElement *renderer)
{
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(renderer), "wait-text"))
        return;
    g_signal_connect(renderer, "notify::wait-text", G_CALLBACK(keep_waiting_for_text), NULL);
    keep_waiting_for_text(G_OBJECT(renderer), NULL, NULL);
}

/* A renderer takes video and subtitles on two sink pads, the video's named
 * video_sink; textoverlay is one, though its klass does not say so. */
static gboolean is_renderer(GstElement *element)
{
    if (GST_IS_BIN(element))
        return FALSE;
    GstPad *video = gst_element_get_static_pad(element, "video_sink");
    if (!video)
        return FALSE;
    gst_object_unref(video);
    return element->numsinkpads == 2;
}

static void watch_renderer(TextWatch *watch, GstElement *renderer)
{
    watch_subtitle_pad(watch, renderer);
    if (watch->from_file)
        wait_for_file_text(renderer);
}

/* Subtitle parsers and renderers as playbin plugs them, anywhere in its
 * bins, and the text the parsers send. */
static void on_element_added(GstBin *bin, GstBin *sub_bin, GstElement *element, gpointer user_data)
{
    (void)bin, (void)sub_bin;
    GstElementFactory *factory = gst_element_get_factory(element);
    const char *klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : NULL;
    if (is_renderer(element))
        watch_renderer(user_data, element);
    if (klass && strstr(klass, "Overlay/Subtitle") && !GST_IS_BIN(element)) { /* not subtitleoverlay itself */
        printf("plugged %s\n", GST_OBJECT_NAME(factory));
        return;
    }
    if (!klass || !strstr(klass, "Parser/Subtitle"))
        return;
    printf("plugged %s\n", GST_OBJECT_NAME(factory));
    GstPad *src = gst_element_get_static_pad(element, "src");
    if (src) {
        gst_pad_add_probe(src, GST_PAD_PROBE_TYPE_BUFFER, print_text, NULL, NULL);
        gst_object_unref(src);
    }
}

static GstElement *make_playbin(const GrabOptions *options, TextWatch *watch, GstElement **sink_out)
{
    GstElement *playbin = gst_element_factory_make("playbin", NULL);
    GstElement *sink = gst_element_factory_make("appsink", NULL);
    GstElement *audio = gst_element_factory_make("fakesink", NULL);
    if (!playbin || !sink || !audio) {
        fprintf(stderr, "playbin, appsink or fakesink missing\n");
        exit(1);
    }
    GstCaps *caps = gst_caps_from_string(FRAME_CAPS);
    g_object_set(sink, "caps", caps, "sync", FALSE, "max-buffers", 1u, NULL);
    gst_caps_unref(caps);
    g_object_set(playbin, "uri", options->video_uri, "video-sink", sink, "audio-sink", audio, NULL);
    if (options->subtitle_uri)
        g_object_set(playbin, "suburi", options->subtitle_uri, NULL);
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(on_element_added), watch);
    *sink_out = sink;
    return playbin;
}

static void print_error(GstMessage *message)
{
    GError *error = NULL;
    gst_message_parse_error(message, &error, NULL);
    fprintf(stderr, "error from %s: %s\n", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), error->message);
    g_error_free(error);
}

/* Waits for one of types; FALSE (with the error printed) on an error or
 * when none comes in time. */
static gboolean wait_for(GstElement *playbin, GstMessageType types)
{
    GstBus *bus = gst_element_get_bus(playbin);
    GstMessage *message = gst_bus_timed_pop_filtered(bus, WAIT_LIMIT, types | GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!message) {
        fprintf(stderr, "no answer from the pipeline in time\n");
        return FALSE;
    }
    const gboolean ok = GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR;
    if (!ok)
        print_error(message);
    gst_message_unref(message);
    return ok;
}

static guint lit_pixels(GstSample *sample)
{
    GstVideoInfo info;
    GstVideoFrame frame;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
        return 0;
    guint lit = 0;
    const guint8 *pixels = GST_VIDEO_FRAME_PLANE_DATA(&frame, 0);
    const gint stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    for (gint y = 0; y < GST_VIDEO_INFO_HEIGHT(&info); y++) {
        const guint8 *row = pixels + (gsize)y * (gsize)stride;
        for (gint x = 0; x < GST_VIDEO_INFO_WIDTH(&info); x++) {
            const guint8 *rgb = row + 3 * x;
            lit += rgb[0] > LIT_CHANNEL || rgb[1] > LIT_CHANNEL || rgb[2] > LIT_CHANNEL;
        }
    }
    gst_video_frame_unmap(&frame);
    return lit;
}

static void save_png(const GrabOptions *options, GstSample *sample, gint64 time_ms)
{
    GstCaps *png_caps = gst_caps_from_string("image/png");
    GError *error = NULL;
    GstSample *png = gst_video_convert_sample(sample, png_caps, WAIT_LIMIT, &error);
    gst_caps_unref(png_caps);
    if (!png) {
        fprintf(stderr, "png: %s\n", error->message);
        g_error_free(error);
        return;
    }
    GstMapInfo map;
    GstBuffer *buffer = gst_sample_get_buffer(png);
    gchar *name = g_strdup_printf("%" G_GINT64_FORMAT ".png", time_ms);
    gchar *path = g_build_filename(options->png_dir, name, NULL);
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        if (!g_file_set_contents(path, (const gchar *)map.data, (gssize)map.size, NULL))
            fprintf(stderr, "cannot write %s\n", path);
        gst_buffer_unmap(buffer, &map);
    }
    g_free(path);
    g_free(name);
    gst_sample_unref(png);
}

static void report(const GrabOptions *options, GstSample *sample, gint64 time_ms)
{
    printf("%" G_GINT64_FORMAT " %u\n", time_ms, sample ? lit_pixels(sample) : 0u);
    if (sample && options->png_dir)
        save_png(options, sample, time_ms);
}

/* The first frame that covers time, pulled while playing. */
static GstSample *pull_frame_at(GstElement *sink, GstClockTime time)
{
    GstSample *sample;
    while ((sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), WAIT_LIMIT)) != NULL) {
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        if (GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer) > time)
            return sample;
        gst_sample_unref(sample);
    }
    return NULL;
}

/* Back in PAUSED, with no ASYNC_DONE of that change left to be taken for
 * the next seek's. */
static void back_to_paused(GstElement *playbin)
{
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    gst_element_get_state(playbin, NULL, NULL, WAIT_LIMIT);
    GstBus *bus = gst_element_get_bus(playbin);
    GstMessage *message;
    while ((message = gst_bus_pop_filtered(bus, GST_MESSAGE_ASYNC_DONE)) != NULL)
        gst_message_unref(message);
    gst_object_unref(bus);
}

/* For each time, a flushing seek SETTLE_FRAMES frames before it and the
 * frame played at it, once the subtitles have followed the seek. The frames
 * the video queues while paused can pass the renderer before the subtitles
 * do; SETTLE_FRAMES is more than those, and a viewer sees the frames after. */
#define SETTLE_FRAMES 12
static gboolean grab_by_seeking(const GrabOptions *options, TextWatch *watch, GstElement *playbin, GstElement *sink)
{
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    if (!wait_for(playbin, GST_MESSAGE_ASYNC_DONE))
        return FALSE;
    GstSample *first = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink), WAIT_LIMIT);
    const GstClockTime frame = first ? GST_BUFFER_DURATION(gst_sample_get_buffer(first)) : 0;
    if (first)
        gst_sample_unref(first);
    const gboolean parsed = takes_parsed_text(watch);
    for (int t = 0; t < options->time_count; t++) {
        const GstClockTime time = (GstClockTime)options->times_ms[t] * GST_MSECOND;
        const GstClockTime settle = GST_CLOCK_TIME_IS_VALID(frame) ? SETTLE_FRAMES * frame : 0;
        const GstClockTime target = time > settle ? time - settle : 0;
        expect_text_seek(watch);
        if (!gst_element_seek_simple(playbin, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE,
                                     (gint64)target)) {
            fprintf(stderr, "seek to %" G_GUINT64_FORMAT " ms refused\n", target / GST_MSECOND);
            return FALSE;
        }
        if (!wait_for(playbin, GST_MESSAGE_ASYNC_DONE) || (parsed && !wait_for_text_seek(watch)))
            return FALSE;
        gst_element_set_state(playbin, GST_STATE_PLAYING);
        GstSample *sample = pull_frame_at(sink, time);
        report(options, sample, options->times_ms[t]);
        if (sample)
            gst_sample_unref(sample);
        back_to_paused(playbin);
    }
    return TRUE;
}

/* Plays through once; the times must be in increasing order. */
static gboolean grab_by_playing(const GrabOptions *options, GstElement *playbin, GstElement *sink)
{
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    int t = 0;
    GstSample *sample;
    while (t < options->time_count && (sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), WAIT_LIMIT))) {
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        const GstClockTime end = GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer);
        for (; t < options->time_count && (GstClockTime)(options->times_ms[t] * GST_MSECOND) < end; t++)
            report(options, sample, options->times_ms[t]);
        gst_sample_unref(sample);
    }
    for (; t < options->time_count; t++)
        report(options, NULL, options->times_ms[t]);
    GstBus *bus = gst_element_get_bus(playbin);
    GstMessage *error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!error)
        return TRUE;
    print_error(error);
    gst_message_unref(error);
    return FALSE;
}

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    GrabOptions options = {FALSE, NULL, NULL, NULL, NULL, 0};
    parse_arguments(argc, argv, &options);
    GstElement *sink = NULL;
    TextWatch watch = {0};
    watch.from_file = options.subtitle_uri != NULL;
    g_mutex_init(&watch.lock);
    g_cond_init(&watch.changed);
    GstElement *playbin = make_playbin(&options, &watch, &sink);
    const gboolean ok = options.play ? grab_by_playing(&options, playbin, sink)
                                     : grab_by_seeking(&options, &watch, playbin, sink);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    if (watch.pad)
        gst_object_unref(watch.pad);
    g_mutex_clear(&watch.lock);
    g_cond_clear(&watch.changed);
    g_free(options.times_ms);
    g_free(options.video_uri);
    g_free(options.subtitle_uri);
    fflush(stdout);
    gst_deinit();
    return ok ? 0 : 1;
}
