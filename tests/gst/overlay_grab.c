/* SPDX-License-Identifier: MIT */
/*
 * The frames a subtitle overlay element draws at chosen times, with their
 * alpha, as RGBA PNG files the drawing comparison reads.
 *
 *   textsubs_gst_overlay_grab OVERLAY SUBTITLES WIDTH HEIGHT OUT_DIR TIME_MS...
 *
 * OVERLAY is the element's factory (assrender, textsubsoverlay). SUBTITLES
 * is a Matroska file, whose first subtitle track the overlay gets through
 * matroskademux, or a script file, given whole through typefind. The video
 * is one frame per time (BGRx at WIDTH x HEIGHT, each lasting one frame at
 * 25 frames/s) from appsrc, started once the overlay has the whole track and
 * never ended (an overlay may fail its text on a video that has ended). It
 * runs twice: over black and over white. Where a pixel is drawn with alpha a
 * and colour C, the black frame shows a*C and the white one
 * a*C + (1 - a)*255, which gives a and C back; colour drift in a YUV
 * conversion cannot enter, since the video stays RGB. Writes
 * OUT_DIR/TIME_MS.png (straight alpha) and prints "TIME_MS DRAWN" per time,
 * DRAWN the pixels with alpha above DRAWN_ALPHA. Exit status 1 when a
 * pipeline fails, 2 for a bad command line.
 */
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WAIT_LIMIT (60 * GST_SECOND)
#define FRAME_DURATION (GST_SECOND / 25)
#define BYTES_PER_PIXEL 4
#define MAX_SIDE 8192
/* As the drawing comparison counts a pixel as drawn. */
#define DRAWN_ALPHA 32

typedef struct {
    const char *overlay;
    const char *subtitles;
    const char *out_dir;
    gint width, height;
    gint64 *times_ms;
    int time_count;
} GrabOptions;

static void usage(const char *program)
{
    fprintf(stderr, "usage: %s OVERLAY SUBTITLES WIDTH HEIGHT OUT_DIR TIME_MS...\n", program);
    exit(2);
}

static int by_time(const void *a, const void *b)
{
    const gint64 x = *(const gint64 *)a, y = *(const gint64 *)b;
    return (x > y) - (x < y);
}

static void parse_arguments(int argc, char **argv, GrabOptions *o)
{
    if (argc < 7)
        usage(argv[0]);
    o->overlay = argv[1];
    o->subtitles = argv[2];
    o->width = (gint)g_ascii_strtoll(argv[3], NULL, 10);
    o->height = (gint)g_ascii_strtoll(argv[4], NULL, 10);
    o->out_dir = argv[5];
    if (o->width < 1 || o->width > MAX_SIDE || o->height < 1 || o->height > MAX_SIDE)
        usage(argv[0]);
    o->time_count = argc - 6;
    o->times_ms = g_new(gint64, o->time_count);
    for (int t = 0; t < o->time_count; t++) {
        o->times_ms[t] = g_ascii_strtoll(argv[6 + t], NULL, 10);
        if (o->times_ms[t] < 0)
            usage(argv[0]);
    }
    qsort(o->times_ms, (size_t)o->time_count, sizeof *o->times_ms, by_time);
}

/* The overlay's sink pad for subtitles: the one whose template takes no
 * raw video. */
static const gchar *subtitle_pad_name(GstElementFactory *factory)
{
    GstCaps *video = gst_caps_from_string("video/x-raw");
    const gchar *name = NULL;
    for (const GList *l = gst_element_factory_get_static_pad_templates(factory); l && !name; l = l->next) {
        GstStaticPadTemplate *templ = l->data;
        if (templ->direction != GST_PAD_SINK)
            continue;
        GstCaps *caps = gst_static_caps_get(&templ->static_caps);
        if (!gst_caps_can_intersect(caps, video))
            name = templ->name_template;
        gst_caps_unref(caps);
    }
    gst_caps_unref(video);
    return name;
}

static gchar *pipeline_description(const GrabOptions *o)
{
    GstElementFactory *factory = gst_element_factory_find(o->overlay);
    if (!factory) {
        fprintf(stderr, "no element %s\n", o->overlay);
        exit(1);
    }
    const gchar *pad = subtitle_pad_name(factory);
    if (!pad) {
        fprintf(stderr, "%s has no subtitle sink pad\n", o->overlay);
        exit(1);
    }
    gchar *location = g_strescape(o->subtitles, NULL);
    const gboolean matroska = g_str_has_suffix(o->subtitles, ".mkv");
    gchar *description = g_strdup_printf(
        "appsrc name=video format=time caps=\"video/x-raw,format=BGRx,width=%d,height=%d,framerate=25/1\" "
        "! %s name=overlay ! appsink name=sink sync=false "
        "filesrc location=\"%s\" ! %s ! queue ! overlay.%s",
        o->width, o->height, o->overlay, location, matroska ? "matroskademux" : "typefind", pad);
    g_free(location);
    gst_object_unref(factory);
    return description;
}

static gboolean report_error(GstElement *pipeline)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!message)
        return FALSE;
    GError *error = NULL;
    gchar *debug = NULL;
    gst_message_parse_error(message, &error, &debug);
    fprintf(stderr, "error from %s: %s\n%s\n", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), error->message,
            debug ? debug : "");
    g_error_free(error);
    g_free(debug);
    gst_message_unref(message);
    return TRUE;
}

/* A flat BGRx frame of one grey level. The x byte is 255 whatever the
 * ground: GStreamer's composition blend reads it as the frame's alpha, and
 * over x = 0 it leaves a half-transparent pixel's colour unweighted, so that
 * over black a 50 % fade showed at 80 %. */
static void fill_ground(GstBuffer *buffer, guint8 ground)
{
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE))
        return;
    memset(map.data, ground, map.size);
    for (gsize i = BYTES_PER_PIXEL - 1; i < map.size; i += BYTES_PER_PIXEL)
        map.data[i] = 255;
    gst_buffer_unmap(buffer, &map);
}

/* The running time at which the overlay shows the subtitles of a time:
 * matroskademux starts a track's segment at its first event, which in a
 * file of subtitles alone comes later than 0, so the track's running times
 * are its timestamps less that start; the video's segment starts at 0. A
 * whole file comes in bytes and is drawn at the video's own times. */
static gboolean video_time(GstPad *text_pad, gint64 time_ms, GstClockTime *pts)
{
    *pts = (GstClockTime)time_ms * GST_MSECOND;
    GstEvent *event = gst_pad_get_sticky_event(text_pad, GST_EVENT_SEGMENT, 0);
    if (!event)
        return TRUE;
    const GstSegment *segment;
    gst_event_parse_segment(event, &segment);
    gboolean ok = TRUE;
    if (segment->format == GST_FORMAT_TIME) {
        const GstClockTime running = gst_segment_to_running_time(segment, GST_FORMAT_TIME, *pts);
        ok = GST_CLOCK_TIME_IS_VALID(running);
        if (ok)
            *pts = running;
        else
            fprintf(stderr, "%" G_GINT64_FORMAT " ms lies before the subtitle track's start\n", time_ms);
    }
    gst_event_unref(event);
    return ok;
}

static gboolean push_frames(const GrabOptions *o, GstElement *source, GstPad *text_pad, guint8 ground)
{
    const gsize size = (gsize)o->width * (gsize)o->height * BYTES_PER_PIXEL;
    for (int t = 0; t < o->time_count; t++) {
        GstClockTime pts;
        if (!video_time(text_pad, o->times_ms[t], &pts))
            return FALSE;
        GstBuffer *buffer = gst_buffer_new_allocate(NULL, size, NULL);
        fill_ground(buffer, ground);
        GST_BUFFER_PTS(buffer) = pts;
        GST_BUFFER_DURATION(buffer) = FRAME_DURATION;
        gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    }
    return TRUE;
}

/* The frame's BGRx pixels, rows packed, with any overlay composition the
 * element attached instead of blending blended in. */
static guint8 *frame_pixels(const GrabOptions *o, GstSample *sample)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) || GST_VIDEO_INFO_WIDTH(&info) != o->width ||
        GST_VIDEO_INFO_HEIGHT(&info) != o->height) {
        fprintf(stderr, "the overlay's frames are not %dx%d BGRx\n", o->width, o->height);
        return NULL;
    }
    GstBuffer *buffer = gst_buffer_copy_deep(gst_sample_get_buffer(sample));
    GstVideoOverlayCompositionMeta *meta = gst_buffer_get_video_overlay_composition_meta(buffer);
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READWRITE)) {
        gst_buffer_unref(buffer);
        return NULL;
    }
    if (meta)
        gst_video_overlay_composition_blend(meta->overlay, &frame);
    const gsize row = (gsize)o->width * BYTES_PER_PIXEL;
    guint8 *pixels = g_malloc(row * (gsize)o->height);
    const guint8 *plane = GST_VIDEO_FRAME_PLANE_DATA(&frame, 0);
    const gint stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    for (gint y = 0; y < o->height; y++)
        memcpy(pixels + (gsize)y * row, plane + (gsize)y * (gsize)stride, row);
    gst_video_frame_unmap(&frame);
    gst_buffer_unref(buffer);
    return pixels;
}

/* Set once the overlay's subtitle pad has had the end of the track. */
typedef struct {
    GMutex lock;
    GCond arrived;
    gboolean text_ended;
} TextGate;

static GstPadProbeReturn on_text(GstPad *pad, GstPadProbeInfo *info, gpointer user_data)
{
    (void)pad;
    TextGate *gate = user_data;
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_EOS)
        return GST_PAD_PROBE_OK;
    g_mutex_lock(&gate->lock);
    gate->text_ended = TRUE;
    g_cond_broadcast(&gate->arrived);
    g_mutex_unlock(&gate->lock);
    return GST_PAD_PROBE_REMOVE;
}

/* The video starts once the overlay holds the whole track, so that every
 * frame is drawn with every event that covers it: in a race with the text,
 * assrender drew a first frame bare in about half of the runs even when told
 * to wait for text, and drew one of two lines that start together; ours
 * lets a frame go once one event covers it. Both take a track's events at
 * once, whatever their times. */
static gboolean wait_for_end(TextGate *gate)
{
    const gint64 deadline = g_get_monotonic_time() + WAIT_LIMIT / GST_USECOND;
    g_mutex_lock(&gate->lock);
    while (!gate->text_ended && g_cond_wait_until(&gate->arrived, &gate->lock, deadline))
        ;
    const gboolean ended = gate->text_ended;
    g_mutex_unlock(&gate->lock);
    if (!ended)
        fprintf(stderr, "the subtitle track did not reach its end in the overlay\n");
    return ended;
}

/* One run over a ground: frames[t] gets the frame at times_ms[t]. */
static gboolean run_over(const GrabOptions *o, guint8 ground, guint8 **frames)
{
    gchar *description = pipeline_description(o);
    GError *error = NULL;
    GstElement *pipeline = gst_parse_launch(description, &error);
    g_free(description);
    if (!pipeline) {
        fprintf(stderr, "pipeline: %s\n", error->message);
        g_error_free(error);
        return FALSE;
    }
    GstElement *source = gst_bin_get_by_name(GST_BIN(pipeline), "video");
    GstElement *overlay = gst_bin_get_by_name(GST_BIN(pipeline), "overlay");
    /* assrender draws a frame with the text it has by then unless told to
     * wait for the text that covers it. */
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(overlay), "wait-text"))
        g_object_set(overlay, "wait-text", TRUE, NULL);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstCaps *caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(sink, "caps", caps, NULL);
    gst_caps_unref(caps);
    TextGate gate = {.text_ended = FALSE};
    g_mutex_init(&gate.lock);
    g_cond_init(&gate.arrived);
    GstPad *text_pad = gst_element_get_static_pad(overlay, subtitle_pad_name(gst_element_get_factory(overlay)));
    gst_pad_add_probe(text_pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, on_text, &gate, NULL);
    gboolean ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE &&
                  wait_for_end(&gate) && push_frames(o, source, text_pad, ground);
    gst_object_unref(text_pad);
    for (int t = 0; ok && t < o->time_count; t++) {
        GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), WAIT_LIMIT);
        if (!sample) {
            fprintf(stderr, "no frame for %" G_GINT64_FORMAT " ms\n", o->times_ms[t]);
            ok = FALSE;
            break;
        }
        frames[t] = frame_pixels(o, sample);
        ok = frames[t] != NULL;
        gst_sample_unref(sample);
    }
    if (report_error(pipeline))
        ok = FALSE;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    g_cond_clear(&gate.arrived);
    g_mutex_clear(&gate.lock);
    gst_object_unref(source);
    gst_object_unref(overlay);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return ok;
}

/* Straight-alpha RGBA from the frames over black and over white (BGRx). */
static guint8 *unmix(const GrabOptions *o, const guint8 *black, const guint8 *white, guint *drawn)
{
    const gsize count = (gsize)o->width * (gsize)o->height;
    guint8 *rgba = g_malloc(count * BYTES_PER_PIXEL);
    *drawn = 0;
    for (gsize i = 0; i < count; i++) {
        const guint8 *b = black + i * BYTES_PER_PIXEL, *w = white + i * BYTES_PER_PIXEL;
        const int through = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
        const int alpha = CLAMP(255 - (through + 1) / 3, 0, 255);
        guint8 *out = rgba + i * BYTES_PER_PIXEL;
        for (int c = 0; c < 3; c++) /* BGRx in, RGBA out */
            out[c] = alpha ? (guint8)CLAMP((b[2 - c] * 255 + alpha / 2) / alpha, 0, 255) : 0;
        out[3] = (guint8)alpha;
        *drawn += alpha > DRAWN_ALPHA;
    }
    return rgba;
}

static gboolean write_png(const GrabOptions *o, guint8 *rgba, gint64 time_ms)
{
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_RGBA, (guint)o->width, (guint)o->height);
    GstCaps *caps = gst_video_info_to_caps(&info);
    const gsize size = (gsize)o->width * (gsize)o->height * BYTES_PER_PIXEL;
    GstBuffer *buffer = gst_buffer_new_wrapped(rgba, size);
    GstSample *sample = gst_sample_new(buffer, caps, NULL, NULL);
    gst_buffer_unref(buffer);
    gst_caps_unref(caps);
    GstCaps *png_caps = gst_caps_from_string("image/png");
    GError *error = NULL;
    GstSample *png = gst_video_convert_sample(sample, png_caps, WAIT_LIMIT, &error);
    gst_caps_unref(png_caps);
    gst_sample_unref(sample);
    if (!png) {
        fprintf(stderr, "png: %s\n", error ? error->message : "no encoder");
        g_clear_error(&error);
        return FALSE;
    }
    gchar *name = g_strdup_printf("%" G_GINT64_FORMAT ".png", time_ms);
    gchar *path = g_build_filename(o->out_dir, name, NULL);
    GstMapInfo map;
    gboolean ok = gst_buffer_map(gst_sample_get_buffer(png), &map, GST_MAP_READ);
    if (ok) {
        ok = g_file_set_contents(path, (const gchar *)map.data, (gssize)map.size, NULL);
        gst_buffer_unmap(gst_sample_get_buffer(png), &map);
    }
    if (!ok)
        fprintf(stderr, "cannot write %s\n", path);
    g_free(path);
    g_free(name);
    gst_sample_unref(png);
    return ok;
}

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    GrabOptions o;
    memset(&o, 0, sizeof o);
    parse_arguments(argc, argv, &o);
    guint8 **black = g_new0(guint8 *, o.time_count), **white = g_new0(guint8 *, o.time_count);
    gboolean ok = run_over(&o, 0, black) && run_over(&o, 255, white);
    for (int t = 0; ok && t < o.time_count; t++) {
        guint drawn = 0;
        guint8 *rgba = unmix(&o, black[t], white[t], &drawn);
        ok = write_png(&o, rgba, o.times_ms[t]);
        printf("%" G_GINT64_FORMAT " %u\n", o.times_ms[t], drawn);
    }
    for (int t = 0; t < o.time_count; t++) {
        g_free(black[t]);
        g_free(white[t]);
    }
    g_free(black);
    g_free(white);
    g_free(o.times_ms);
    fflush(stdout);
    gst_deinit();
    return ok ? 0 : 1;
}
