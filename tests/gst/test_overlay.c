/* SPDX-License-Identifier: MIT */
/*
 * textsubsoverlay between harnesses: a video harness on video_sink and src,
 * a subtitle harness on subtitle_sink, frames of a flat grey RGBA video.
 */
#include <gst/check/gstcheck.h>
#include <gst/check/gstharness.h>
#include <gst/video/video.h>
#include <string.h>

#include <glib/gstdio.h>

#include "diagnose_bridge.h"
#include "fuzz_seeds.h"
#include "textsubs.h"
#include "textsubsoverlay.h"

/* Checks a subtitle overlay element from outside, by pushing frames of one known colour through it
   and counting the pixels that come back different. Each test builds a Rig, sends subtitles either
   as a whole file ended by EOS or as timed track buffers, then pushes frames at chosen times and
   looks at what is pulled. Errors are read from a bus set directly on the element, as no pipeline
   is there to carry them. The suite function registers the element before the tests run, which
   making it by name relies on. Rigs are not shared: every test makes its own and frees it. */
#define WIDTH 320
#define HEIGHT 180
/* The value of R, G and B in each input pixel. A pixel counts as drawn on as soon as one of the
   three differs from it. */
#define GREY 0x40
/* The size is written out here and in META_CAPS, so both strings must change together with WIDTH
   and HEIGHT, which size the buffers. */
#define VIDEO_CAPS "video/x-raw, format=(string)RGBA, width=(int)320, height=(int)180, framerate=(fraction)25/1"
/* The same video with the caps feature that says downstream accepts overlay compositions. The
   layout of the pixels is that of VIDEO_CAPS. */
#define META_CAPS                                                                                                \
    "video/x-raw(meta:GstVideoOverlayComposition), format=(string)RGBA, width=(int)320, height=(int)180, "       \
    "framerate=(fraction)25/1"
/* Sent as codec_data in the caps. Its Format line for events has ReadOrder but no Start or End, so
   an event's time has to come from the timestamps of the buffer that carries it. PlayRes is twice
   the video's size, 640x360 against 320x180. */
#define TRACK_HEADER                                                                                             \
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n[V4+ Styles]\nFormat: Name, Fontname, "  \
    "Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, "   \
    "ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "        \
    "Encoding\nStyle: Default,DejaVu Sans,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1," \
    "2,0,2,10,10,10,1\n\n[Events]\nFormat: ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, "   \
    "Text\n"
/* A complete file whose one line carries its own times, 1 s to 3 s. Tests look at 2 s, the middle
   of that span. */
#define SCRIPT                                                                                                   \
    "[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "   \
    "MarginV, Effect, Text\nDialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\pos(320,200)}Hello there\n"

/* The two harnesses drive different pads of the same element. The rig owns the element, the bus
   and both harnesses, and rig_free gives them all back. */
typedef struct {
    GstElement *element;
    GstHarness *video;
    GstHarness *subtitles;
    GstBus *bus;
} Rig;

/* The element (taken) playing between the harnesses; the subtitle caps
 * sent. */
static Rig rig_start_video(GstElement *element, const char *video_caps, const char *subtitle_caps,
                           const char *output_caps, gboolean offer_meta)
{
    /* The order matters: the bus is set before anything can post on it, and what downstream
       accepts is settled before the video caps arrive and make the element negotiate its output. */
    Rig rig;
    rig.element = element;
    rig.bus = gst_bus_new();
    gst_element_set_bus(rig.element, rig.bus);
    rig.video = gst_harness_new_with_element(rig.element, "video_sink", "src");
    /* No source pad is named, so this harness only feeds subtitles; frames come out through the
       video harness alone. */
    rig.subtitles = gst_harness_new_with_element(rig.element, "subtitle_sink", NULL);
    /* Without output_caps, downstream accepts just the input's caps, which carry no composition
       feature. When both are NULL the harness is left without a restriction, since the video caps
       are not known yet. */
    if (output_caps || video_caps)
        gst_harness_set_sink_caps_str(rig.video, output_caps ? output_caps : video_caps);
    if (offer_meta)
        gst_harness_add_propose_allocation_meta(rig.video, GST_VIDEO_OVERLAY_COMPOSITION_META_API_TYPE, NULL);
    gst_harness_play(rig.video);
    if (video_caps) /* NULL: the test sends them */
        gst_harness_set_src_caps_str(rig.video, video_caps);
    gst_harness_set_src_caps_str(rig.subtitles, subtitle_caps);
    return rig;
}

/* The usual case, with the fixed 320x180 video at 25 frames per second. Callers that set
   properties first make the element themselves and hand it over here. */
static Rig rig_start(GstElement *element, const char *subtitle_caps, const char *output_caps, gboolean offer_meta)
{
    return rig_start_video(element, VIDEO_CAPS, subtitle_caps, output_caps, offer_meta);
}

static GstElement *overlay_new(void)
{
    /* Finds the element by its registered name, so it depends on the registration at the start of
       textsubsoverlay_suite. */
    GstElement *element = gst_element_factory_make("textsubsoverlay", NULL);
    fail_unless(element != NULL);
    return element;
}

static Rig rig_new(const char *subtitle_caps, const char *output_caps, gboolean offer_meta)
{
    return rig_start(overlay_new(), subtitle_caps, output_caps, offer_meta);
}

/* Both harnesses are torn down while the rig still holds its own reference, so the element is
   alive for the bus to be detached. The element's reference goes last. Strings and caps used to
   build the rig stay the caller's. */
static void rig_free(Rig *rig)
{
    gst_harness_teardown(rig->subtitles);
    gst_harness_teardown(rig->video);
    gst_element_set_bus(rig->element, NULL);
    gst_object_unref(rig->bus);
    gst_object_unref(rig->element);
}

/* A whole file, then its end. */
static GstFlowReturn push_file(Rig *rig, const guint8 *data, gsize size)
{
    /* An empty file is sent as EOS alone, with no buffer before it. EOS follows whatever the push
       returned, because a file is complete only when its end is seen. */
    const GstFlowReturn flow = size ? gst_harness_push(rig->subtitles, gst_buffer_new_memdup(data, size)) : GST_FLOW_OK;
    gst_harness_push_event(rig->subtitles, gst_event_new_eos());
    return flow;
}

/* Sends one track event, its line as the payload without a closing NUL and its time in the
   buffer's PTS and duration. The push has to return OK whatever the line holds, which matters for
   the fuzz seeds. */
static void push_event_line(Rig *rig, const char *line, GstClockTime start, GstClockTime duration)
{
    /* Splitting a seed at newlines gives empty strings, and those would make buffers without any
       bytes. */
    if (!*line)
        return;
    GstBuffer *buffer = gst_buffer_new_memdup(line, strlen(line));
    GST_BUFFER_PTS(buffer) = start;
    GST_BUFFER_DURATION(buffer) = duration;
    fail_unless_equals_int(gst_harness_push(rig->subtitles, buffer), GST_FLOW_OK);
}

/* Rows are packed without padding, 320 * 4 = 1280 bytes each and 230400 in all. changed_pixels and
   ink_of rely on that layout when they walk the memory. */
static GstBuffer *grey_frame(GstClockTime time)
{
    GstBuffer *frame = gst_buffer_new_allocate(NULL, WIDTH * HEIGHT * 4, NULL);
    GstMapInfo map;
    gst_buffer_map(frame, &map, GST_MAP_WRITE);
    /* Alpha is set to opaque; the pixel checks leave it out and compare only the three colours. */
    for (gsize i = 0; i < map.size; i += 4)
        map.data[i] = map.data[i + 1] = map.data[i + 2] = GREY, map.data[i + 3] = 0xFF;
    gst_buffer_unmap(frame, &map);
    GST_BUFFER_PTS(frame) = time;
    GST_BUFFER_DURATION(frame) = GST_SECOND / 25;
    return frame;
}

/* A grey frame at the time through the element, as it came out. */
static GstBuffer *frame_at(Rig *rig, GstClockTime time)
{
    /* Pushes on the calling thread, so a frame that the element holds back blocks the test here.
       Tests of the waiting itself use push_frame on another thread. The caller owns the buffer
       returned. */
    fail_unless_equals_int(gst_harness_push(rig->video, grey_frame(time)), GST_FLOW_OK);
    return gst_harness_pull(rig->video);
}

/* Each comparison yields 0 or 1, so a pixel adds one however many of its colours differ. The whole
   frame has 57600 pixels; tests ask for exactly 0 when nothing is drawn and for more than 100 when
   text is. */
static guint changed_pixels(GstBuffer *frame)
{
    GstMapInfo map;
    fail_unless(gst_buffer_map(frame, &map, GST_MAP_READ));
    guint changed = 0;
    for (gsize i = 0; i < map.size; i += 4)
        changed += map.data[i] != GREY || map.data[i + 1] != GREY || map.data[i + 2] != GREY;
    gst_buffer_unmap(frame, &map);
    return changed;
}

static guint changed_pixels_at(Rig *rig, GstClockTime time)
{
    GstBuffer *frame = frame_at(rig, time);
    const guint changed = changed_pixels(frame);
    gst_buffer_unref(frame);
    return changed;
}

/* The first error posted on the element, or NULL. */
static gchar *posted_error(Rig *rig)
{
    /* Does not wait: it takes what is already on the bus and drops other messages queued before
       the error. An error therefore has to be posted by the time this is called. The caller frees
       the text. */
    GstMessage *message = gst_bus_pop_filtered(rig->bus, GST_MESSAGE_ERROR);
    if (!message)
        return NULL;
    GError *error = NULL;
    gst_message_parse_error(message, &error, NULL);
    gchar *text = g_strdup(error->message);
    g_error_free(error);
    gst_message_unref(message);
    return text;
}

/* Downstream that draws compositions gets the frame untouched with the
 * composition attached, which paints the pixels the element blends for
 * downstream that does not (GStreamer's blending rounds its own way);
 * enable=false leaves both alone. */
#define BLEND_ROUNDING 2u
GST_START_TEST(test_attach_or_blend)
{
    /* Downstream takes plain RGBA only and offers no composition meta, so the text has to be in
       the pixels themselves. */
    Rig blending = rig_new("application/x-ass", NULL, FALSE);
    push_file(&blending, (const guint8 *)SCRIPT, strlen(SCRIPT));
    GstBuffer *blended = frame_at(&blending, 2 * GST_SECOND);
    fail_unless(gst_buffer_get_video_overlay_composition_meta(blended) == NULL);
    fail_unless(changed_pixels(blended) > 100);

    /* Here downstream both accepts the caps feature and offers the meta in its answer to the
       allocation query. */
    Rig attaching = rig_new("application/x-ass", META_CAPS, TRUE);
    push_file(&attaching, (const guint8 *)SCRIPT, strlen(SCRIPT));
    GstBuffer *attached = frame_at(&attaching, 2 * GST_SECOND);
    fail_unless_equals_int(changed_pixels(attached), 0);
    GstVideoOverlayCompositionMeta *meta = gst_buffer_get_video_overlay_composition_meta(attached);
    fail_unless(meta != NULL);
    attached = gst_buffer_make_writable(attached);
    GstVideoInfo info;
    /* The plain caps describe the attached frame as well, since the feature in META_CAPS does not
       alter its size or format. */
    GstCaps *caps = gst_caps_from_string(VIDEO_CAPS);
    gst_video_info_from_caps(&info, caps);
    gst_caps_unref(caps);
    GstVideoFrame frame;
    fail_unless(gst_video_frame_map(&frame, &info, attached, GST_MAP_READWRITE));
    /* Does what a downstream element would do with the composition, so that the result can be held
       against the frame the element blended itself. */
    gst_video_overlay_composition_blend(meta->overlay, &frame);
    gst_video_frame_unmap(&frame);
    GstMapInfo ours, theirs;
    gst_buffer_map(attached, &ours, GST_MAP_READ);
    gst_buffer_map(blended, &theirs, GST_MAP_READ);
    /* The loop below indexes both buffers with one counter, so the sizes must agree first. */
    fail_unless_equals_int(ours.size, theirs.size);
    guint worst = 0;
    /* Takes the largest difference over every byte, alpha included. Bytes 0x40 and 0x42 differ by
       2 and pass; 0x40 and 0x43 differ by 3 and fail. */
    for (gsize i = 0; i < ours.size; i++)
        worst = MAX(worst, (guint)ABS((gint)ours.data[i] - (gint)theirs.data[i]));
    fail_unless(worst <= BLEND_ROUNDING, "attached and blended frames differ by %u", worst);
    gst_buffer_unmap(attached, &ours);
    gst_buffer_unmap(blended, &theirs);
    gst_buffer_unref(attached);
    gst_buffer_unref(blended);

    /* Switched off (playbin without subtitles), the frames pass untouched. */
    g_object_set(blending.element, "enable", FALSE, NULL);
    g_object_set(attaching.element, "enable", FALSE, NULL);
    /* The time at which both rigs drew text before, so an unchanged frame can only come from the
       switch. */
    fail_unless_equals_int(changed_pixels_at(&blending, 2 * GST_SECOND), 0);
    GstBuffer *plain = frame_at(&attaching, 2 * GST_SECOND);
    fail_unless(gst_buffer_get_video_overlay_composition_meta(plain) == NULL);
    gst_buffer_unref(plain);
    rig_free(&attaching);
    rig_free(&blending);
}
GST_END_TEST;

/* A track's event shows while its time lasts, and a flush forgets it. */
GST_START_TEST(test_track_events)
{
    GstBuffer *header = gst_buffer_new_memdup(TRACK_HEADER, strlen(TRACK_HEADER));
    GstCaps *caps = gst_caps_new_simple("application/x-ass", "codec_data", GST_TYPE_BUFFER, header, NULL);
    /* The rig takes caps as a string, so the header buffer is written into the text and read back
       from it by the harness. */
    gchar *caps_text = gst_caps_to_string(caps);
    Rig rig = rig_new(caps_text, NULL, FALSE);
    push_event_line(&rig, "0,0,Default,,0,0,0,,Hello from the track", GST_SECOND, 2 * GST_SECOND);
    /* The event runs from 1 s to 3 s: 0.5 s lies before it, 2 s inside it and 4 s after it. */
    fail_unless_equals_int(changed_pixels_at(&rig, GST_SECOND / 2), 0);
    const guint shown = changed_pixels_at(&rig, 2 * GST_SECOND);
    fail_unless(shown > 100);
    fail_unless_equals_int(changed_pixels_at(&rig, 4 * GST_SECOND), 0);

    /* The same event again after a seek back is drawn once. */
    push_event_line(&rig, "0,0,Default,,0,0,0,,Hello from the track", GST_SECOND, 2 * GST_SECOND);
    push_event_line(&rig, "0,0,Default,,0,0,0,,Hello from the track", GST_SECOND, 2 * GST_SECOND);
    /* Compares with the exact earlier count, not just with the threshold of 100, as a second copy
       of the line stacked next to the first would pass that one too. */
    fail_unless_equals_int(changed_pixels_at(&rig, 2 * GST_SECOND), shown);

    gst_harness_push_event(rig.subtitles, gst_event_new_flush_start());
    gst_harness_push_event(rig.subtitles, gst_event_new_flush_stop(TRUE));
    /* The time lies inside the event sent before the flush, so any text here would be a leftover. */
    fail_unless_equals_int(changed_pixels_at(&rig, 2 * GST_SECOND), 0);
    rig_free(&rig);
    g_free(caps_text);
    gst_caps_unref(caps);
    gst_buffer_unref(header);
}
GST_END_TEST;

/* A frame pushed on a thread of its own, as a demuxer's queue pushes it. */
typedef struct {
    Rig *rig;
    GstClockTime time;
    GstFlowReturn flow;
} PushedFrame;

/* Leaves the output frame in the harness, where the test pulls it after the join. The result is
   written to the shared struct, which is read only once the thread has ended. */
static gpointer push_frame(gpointer data)
{
    PushedFrame *pushed = data;
    pushed->flow = gst_harness_push(pushed->rig->video, grey_frame(pushed->time));
    return NULL;
}

/* Ways in which a waiting frame can be let go; the frame in question is the one at 2 s in
   test_track_holds_frames. */
typedef enum {
    AN_EVENT_OVER_IT, /* an event that covers the frame */
    A_GAP_PAST_IT,
    THE_TRACK_ENDS,
    SUBTITLES_FLUSH,
    VIDEO_FLUSHES,
    ELEMENT_STOPS,
} Release;

/* What the subtitle side does while the frame waits. */
static void release(Rig *rig, Release how)
{
    switch (how) {
    case AN_EVENT_OVER_IT:
        /* Runs from 1.5 s to 3 s and so covers the frame at 2 s. */
        push_event_line(rig, "0,0,Default,,0,0,0,,Late but shown", 1500 * GST_MSECOND, 1500 * GST_MSECOND);
        break;
    case A_GAP_PAST_IT:
        /* Says that the track has nothing from 1 s to 3 s, which is past the frame at 2 s. */
        gst_harness_push_event(rig->subtitles, gst_event_new_gap(GST_SECOND, 2 * GST_SECOND));
        break;
    case THE_TRACK_ENDS:
        gst_harness_push_event(rig->subtitles, gst_event_new_eos());
        break;
    case SUBTITLES_FLUSH:
        /* Only the start of a flush is sent, so the frame must be let go by that alone and not by
           the stop that normally follows. */
        gst_harness_push_event(rig->subtitles, gst_event_new_flush_start());
        break;
    case VIDEO_FLUSHES:
        gst_harness_push_event(rig->video, gst_event_new_flush_start());
        break;
    case ELEMENT_STOPS:
        /* Stopping shuts the pads down, which has to wait for a thread still inside them. The
           frame's wait must therefore end for this call to return. */
        gst_element_set_state(rig->element, GST_STATE_NULL);
        break;
    }
}

/* The headstart of the frame's thread, so that without the wait the frame
 * would come out before the subtitles act. */
#define FRAME_HEADSTART_US 50000
/* A track's frame on its own thread waits until the track has come past
 * it: an event that comes after the frame is drawn on it, also after an
 * event that ended before the frame; a gap past it, the track's end, a
 * flush of either pad and stopping let it go. An event over the frame
 * that came first lets it go at once. */
GST_START_TEST(test_track_holds_frames)
{
    /* Flushing the video or stopping the element makes the push return FLUSHING, and then no frame
       comes out and drawn is not looked at. The last row sends nothing after the frame, so its how
       is unused. */
    static const struct {
        gboolean event_before; /* one over the frame when TRUE, else one that ended before it */
        gboolean released;     /* with how, else nothing more is sent */
        Release how;
        GstFlowReturn flow;
        gboolean drawn;
    } cases[] = {
        {FALSE, TRUE, AN_EVENT_OVER_IT, GST_FLOW_OK, TRUE},   {FALSE, TRUE, A_GAP_PAST_IT, GST_FLOW_OK, FALSE},
        {FALSE, TRUE, THE_TRACK_ENDS, GST_FLOW_OK, FALSE},    {FALSE, TRUE, SUBTITLES_FLUSH, GST_FLOW_OK, FALSE},
        {FALSE, TRUE, VIDEO_FLUSHES, GST_FLOW_FLUSHING, FALSE}, {FALSE, TRUE, ELEMENT_STOPS, GST_FLOW_FLUSHING, FALSE},
        {TRUE, FALSE, AN_EVENT_OVER_IT, GST_FLOW_OK, TRUE},
    };
    GstBuffer *header = gst_buffer_new_memdup(TRACK_HEADER, strlen(TRACK_HEADER));
    GstCaps *caps = gst_caps_new_simple("application/x-ass", "codec_data", GST_TYPE_BUFFER, header, NULL);
    gchar *caps_text = gst_caps_to_string(caps);
    for (guint c = 0; c < G_N_ELEMENTS(cases); c++) {
        Rig rig = rig_new(caps_text, NULL, FALSE);
        /* The first line spans 1 s to 3 s and covers the frame at 2 s. The other ends at 1 s,
           which leaves the track short of the frame although it has already delivered something. */
        if (cases[c].event_before)
            push_event_line(&rig, "0,0,Default,,0,0,0,,Already there", GST_SECOND, 2 * GST_SECOND);
        else
            push_event_line(&rig, "0,0,Default,,0,0,0,,Over", 500 * GST_MSECOND, 500 * GST_MSECOND);
        /* The flow starts as ERROR, which no row expects, so a result that was never written
           cannot pass. */
        PushedFrame pushed = {&rig, 2 * GST_SECOND, GST_FLOW_ERROR};
        GThread *thread = g_thread_new("video", push_frame, &pushed);
        if (cases[c].released) {
            g_usleep(FRAME_HEADSTART_US);
            release(&rig, cases[c].how);
        }
        /* Has no limit of its own: a frame that is never let go hangs here until the test case's
           timeout. The join also keeps pushed, which lives on this stack, valid for as long as the
           thread uses it. */
        g_thread_join(thread);
        fail_unless_equals_int(pushed.flow, cases[c].flow);
        /* With another flow there is no frame to wait for, and the pull would sit out its own
           timeout. */
        if (pushed.flow == GST_FLOW_OK) {
            GstBuffer *frame = gst_harness_pull(rig.video);
            const guint changed = changed_pixels(frame);
            fail_unless(cases[c].drawn ? changed > 100 : changed == 0, "case %u: %u pixels", c, changed);
            gst_buffer_unref(frame);
        }
        rig_free(&rig);
    }
    g_free(caps_text);
    gst_caps_unref(caps);
    gst_buffer_unref(header);
}
GST_END_TEST;

/* A track's caps say whether its header is ASS or SSA when the header has
 * no ScriptType line: style Alignment 5 is the middle centre of ASS and the
 * top left of SSA, and only ASS names the border colour OutlineColour. */
#define TYPED_HEADER_STYLES                                                                                      \
    "PlayResX: 640\nPlayResY: 360\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "            \
    "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "   \
    "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\nStyle: Default,"      \
    "DejaVu Sans,40,&H00FFFFFF,&H000000FF,&H000000FF,&H00000000,0,0,0,0,100,100,0,0,1,3,0,5,10,10,10,1\n\n"      \
    "[Events]\nFormat: ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"

/* The smallest box around all pixels that differ from the grey, and whether a clearly red one is
   among them. */
typedef struct {
    guint left, top, right, bottom; /* inclusive */
    gboolean red_border;
} Ink;

static Ink ink_of(GstBuffer *frame)
{
    /* Starts inside out, left at 320 and right at 0, so that the first drawn pixel sets every
       side. If nothing is drawn, left stays greater than right, which is how the caller notices. */
    Ink ink = {WIDTH, HEIGHT, 0, 0, FALSE};
    GstMapInfo map;
    fail_unless(gst_buffer_map(frame, &map, GST_MAP_READ));
    for (guint y = 0; y < HEIGHT; y++) {
        for (guint x = 0; x < WIDTH; x++) {
            const guint8 *p = map.data + (y * WIDTH + x) * 4;
            if (p[0] == GREY && p[1] == GREY && p[2] == GREY)
                continue;
            ink.left = MIN(ink.left, x), ink.right = MAX(ink.right, x);
            ink.top = MIN(ink.top, y), ink.bottom = MAX(ink.bottom, y);
            /* Only nearly solid border pixels count. Pure red 255,0,0 passes, while red mixed half
               and half with the grey is about 160,32,32 and does not; the white fill fails on
               green and blue. */
            ink.red_border |= p[0] > 200 && p[1] < 60 && p[2] < 60;
        }
    }
    gst_buffer_unmap(frame, &map);
    return ink;
}

GST_START_TEST(test_track_type_from_caps)
{
    static const struct {
        const char *caps;
        const char *script_type; /* the header's own line, or "" */
        gboolean ass;
    } cases[] = {
        {"application/x-ass", "", TRUE},
        {"application/x-ass", "ScriptType: v4.00+\n", TRUE},
        {"application/x-ssa", "", FALSE},
        {"application/x-ass", "ScriptType: v4.00\n", FALSE}, /* the header's own type wins */
    };
    for (guint c = 0; c < G_N_ELEMENTS(cases); c++) {
        /* The type line, when there is one, lands inside the Script Info section, just before
           PlayResX. */
        gchar *text = g_strconcat("[Script Info]\n", cases[c].script_type, TYPED_HEADER_STYLES, NULL);
        GstBuffer *header = gst_buffer_new_memdup(text, strlen(text));
        GstCaps *caps = gst_caps_new_simple(cases[c].caps, "codec_data", GST_TYPE_BUFFER, header, NULL);
        gchar *caps_text = gst_caps_to_string(caps);
        Rig rig = rig_new(caps_text, NULL, FALSE);
        push_event_line(&rig, "0,0,Default,,0,0,0,,Middle", GST_SECOND, 2 * GST_SECOND);
        GstBuffer *frame = frame_at(&rig, 2 * GST_SECOND);
        const Ink ink = ink_of(frame);
        /* Must come before the positions are used, as an empty box gives a middle that means
           nothing. */
        fail_unless(ink.left < ink.right, "case %u: nothing drawn", c);
        const guint middle_x = (ink.left + ink.right) / 2, middle_y = (ink.top + ink.bottom) / 2;
        if (cases[c].ass) {
            /* The centre of the ink may be off by less than 20 pixels from x 160 and less than 11
               from y 90, which leaves room for the uneven shapes of letters. */
            fail_unless(ABS((gint)middle_x - WIDTH / 2) < WIDTH / 16 && ABS((gint)middle_y - HEIGHT / 2) < HEIGHT / 16,
                        "case %u: ink centred at %u,%u, not in the middle", c, middle_x, middle_y);
        } else {
            /* The box must begin within the first 40 columns and the first 22 rows. Centred text
               of this size begins well below that. */
            fail_unless(ink.left < WIDTH / 8 && ink.top < HEIGHT / 8, "case %u: ink from %u,%u, not at the top left", c,
                        ink.left, ink.top);
        }
        /* The header names its border colour OutlineColour, so red shows only when it is read as
           ASS. Both sides are 0 or 1 and can be compared as ints. */
        fail_unless_equals_int(ink.red_border, cases[c].ass);
        gst_buffer_unref(frame);
        rig_free(&rig);
        g_free(caps_text);
        gst_caps_unref(caps);
        gst_buffer_unref(header);
        g_free(text);
    }
}
GST_END_TEST;

/* A file that cannot be read fails with the reason found in the text as
 * decoded (from UTF-16 by its mark, from subtitle-encoding's charset), and
 * the video goes on without subtitles. */
GST_START_TEST(test_unreadable_files)
{
    /* SubRip's arrow is -->, not ->. The accented letter is there because its bytes differ in
       UTF-8, UTF-16 and ISO-8859-15, so the conversions below really change the data. */
    static const char unreadable[] = "1\n00:00:01.000 -> 00:00:02.000\nno entr\xC3\xA9\n";
    /* The expected reason comes from the same helper, given the text as UTF-8. The test thus pins
       the words put around the reason and that it is found in the decoded text, not the reason's
       own wording. */
    gchar *reason = textsubs_gst_explain_failure((const guint8 *)unreadable, strlen(unreadable),
                                                  TEXTSUBS_FORMAT_SRT, ZN_OK);
    gsize wide_size = 0, latin_size = 0;
    /* The size in bytes is kept, since UTF-16 text has zero bytes in it and strlen would stop at
       the first. Naming the byte order makes the converter leave out the mark, so it is put in
       front by hand. */
    gchar *wide = g_convert(unreadable, -1, "UTF-16LE", "UTF-8", NULL, &wide_size, NULL);
    GByteArray *utf16 = g_byte_array_new();
    g_byte_array_append(utf16, (const guint8 *)"\xFF\xFE", 2);
    g_byte_array_append(utf16, (const guint8 *)wide, (guint)wide_size);
    gchar *latin = g_convert(unreadable, -1, "ISO-8859-15", "UTF-8", NULL, &latin_size, NULL);
    gchar *as_is = g_strdup_printf("Cannot read the subtitles as srt: %s", reason);
    gchar *from_utf16 = g_strdup_printf("Cannot read the subtitles as srt: in the text decoded from UTF-16LE, %s", reason);
    gchar *from_latin = g_strdup_printf("Cannot read the subtitles as srt: in the text decoded from ISO-8859-15, %s", reason);
    /* Not static, unlike the tables of other tests, because it points at strings made above. The
       last row has a readable script that fails only for being longer than 64 bytes. */
    const struct {
        const guint8 *data;
        gsize size;
        const char *caps;
        const char *subtitle_encoding;
        guint64 max_size;
        const char *error;
    } cases[] = {
        {(const guint8 *)unreadable, strlen(unreadable), "application/x-subtitle", NULL, G_MAXUINT32, as_is},
        {utf16->data, utf16->len, "application/x-subtitle", NULL, G_MAXUINT32, from_utf16},
        {(const guint8 *)latin, latin_size, "application/x-subtitle", "ISO-8859-15", G_MAXUINT32, from_latin},
        {(const guint8 *)SCRIPT, strlen(SCRIPT), "application/x-ass", NULL, 64,
         "The subtitle file is larger than 64 bytes (the max-size property)"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        GstElement *overlay = overlay_new();
        /* Set before the rig starts, so the limits hold from the first byte. A NULL encoding
           stands in a value's place and does not end the argument list. */
        g_object_set(overlay, "max-size", cases[i].max_size, "subtitle-encoding", cases[i].subtitle_encoding, NULL);
        Rig rig = rig_start(overlay, cases[i].caps, NULL, FALSE);
        push_file(&rig, cases[i].data, cases[i].size);
        /* Pushing the frame must still return OK after the error, and the frame must come out
           grey. */
        fail_unless_equals_int(changed_pixels_at(&rig, 2 * GST_SECOND), 0);
        gchar *error = posted_error(&rig);
        fail_unless_equals_string(error, cases[i].error);
        g_free(error);
        rig_free(&rig);
    }
    g_free(from_latin);
    g_free(from_utf16);
    g_free(as_is);
    g_free(latin);
    g_byte_array_unref(utf16);
    g_free(wide);
    g_free(reason);
}
GST_END_TEST;

/* A MicroDVD file without a rate line counts frames of the video, also
 * when the file is there before the video's caps. */
GST_START_TEST(test_microdvd_counts_video_frames)
{
    /* Frames 25 to 50 last from 0.5 s to 1 s at 50 frames per second, and from 1 s to 2 s at 25.
       So 750 ms falls inside only the first span and 1500 ms inside only the second. */
    static const char file[] = "{25}{50}Frames 25 to 50\n";
    static const struct {
        const char *rate;
        gboolean caps_first;
        gboolean at_750_ms, at_1500_ms;
    } cases[] = {{"50/1", TRUE, TRUE, FALSE}, {"25/1", TRUE, FALSE, TRUE}, {"50/1", FALSE, TRUE, FALSE}};
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        gchar *video_caps = g_strdup_printf("video/x-raw, format=(string)RGBA, width=(int)%d, height=(int)%d, "
                                            "framerate=(fraction)%s", WIDTH, HEIGHT, cases[i].rate);
        /* With NULL the video has no caps yet when the file and its EOS arrive, so the frame
           numbers cannot be turned into times until the caps follow below. */
        Rig rig = rig_start_video(overlay_new(), cases[i].caps_first ? video_caps : NULL, "application/x-subtitle",
                                  NULL, FALSE);
        push_file(&rig, (const guint8 *)file, strlen(file));
        if (!cases[i].caps_first)
            gst_harness_set_src_caps_str(rig.video, video_caps);
        /* The comparison gives 0 or 1, to match the table's TRUE and FALSE. */
        fail_unless_equals_int(changed_pixels_at(&rig, 750 * GST_MSECOND) > 0, cases[i].at_750_ms);
        fail_unless_equals_int(changed_pixels_at(&rig, 1500 * GST_MSECOND) > 0, cases[i].at_1500_ms);
        rig_free(&rig);
        g_free(video_caps);
    }
}
GST_END_TEST;

/* Without the system's fonts, text is drawn with the fonts of font-dir or
 * of a film's attachments, and without them not at all. */
GST_START_TEST(test_host_and_attached_fonts)
{
    gchar *folder = g_dir_make_tmp("textsubs-fonts-XXXXXX", NULL);
    fail_unless(folder != NULL);
    gchar *font = g_build_filename(folder, "font.ttf", NULL);
    gchar *bytes = NULL;
    gsize size = 0;
    fail_unless(g_file_get_contents(TEST_FONT, &bytes, &size, NULL), "%s is missing", TEST_FONT);
    /* The font is copied into a folder of its own, so that font-dir offers this one font and
       nothing else. */
    fail_unless(g_file_set_contents(font, bytes, (gssize)size, NULL));
    /* The first row is the control: with no font from anywhere nothing may be drawn, which shows
       that the text in the other two comes from the font they were given. */
    const struct {
        gboolean font_dir;
        gboolean attached;
    } cases[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}};
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        GstElement *overlay = overlay_new();
        g_object_set(overlay, "system-fonts", FALSE, "font-family", "DejaVu Sans", "font-dir",
                     cases[i].font_dir ? folder : NULL, NULL);
        Rig rig = rig_start(overlay, "application/x-ass", NULL, FALSE);
        if (cases[i].attached) {
            GstCaps *caps = gst_caps_new_simple("application/x-truetype-font", "filename", G_TYPE_STRING,
                                                "font.ttf", NULL);
            GstBuffer *buffer = gst_buffer_new_memdup(bytes, size);
            GstSample *sample = gst_sample_new(buffer, caps, NULL, NULL);
            /* The font goes in on the video pad, as a tag holding a sample with its type and file
               name, before the script is sent. The tag list holds its own reference to the sample,
               so the local ones are dropped right after. */
            gst_harness_push_event(rig.video, gst_event_new_tag(gst_tag_list_new(GST_TAG_ATTACHMENT, sample, NULL)));
            gst_sample_unref(sample);
            gst_buffer_unref(buffer);
            gst_caps_unref(caps);
        }
        push_file(&rig, (const guint8 *)SCRIPT, strlen(SCRIPT));
        const guint changed = changed_pixels_at(&rig, 2 * GST_SECOND);
        const gboolean drawn = cases[i].font_dir || cases[i].attached;
        fail_unless(drawn ? changed > 100 : changed == 0, "case %u: %u pixels", i, changed);
        rig_free(&rig);
    }
    /* The file goes first, as only an empty folder can be removed. */
    g_unlink(font);
    g_rmdir(folder);
    g_free(font);
    g_free(folder);
    g_free(bytes);
}
GST_END_TEST;

/* Every bundled fuzz seed drawn as a file of each media type and as a
 * track (the seed its header, its lines its events): every frame comes
 * out, with or without text. */
static void draw_seed(const gchar *path, gpointer user_data)
{
    (void)user_data;
    static const char *const file_caps[] = {"application/x-subtitle", "application/x-subtitle-sami",
                                            "application/x-ssa", "application/x-ass"};
    static const guint times_ms[] = {0, 500, 1000, 1500, 2000, 3000, 5000, 10000, 60000};
    gchar *data = NULL;
    gsize size = 0;
    fail_unless(g_file_get_contents(path, &data, &size, NULL));
    /* Runs one step past the list on purpose: 0 to 3 are the media types for files, and 4 is the
       pass as a track. */
    for (guint c = 0; c <= G_N_ELEMENTS(file_caps); c++) {
        const gboolean track = c == G_N_ELEMENTS(file_caps);
        GstBuffer *header = gst_buffer_new_memdup(data, MAX(size, 1)); /* the NUL of an empty seed */
        GstCaps *caps = track ? gst_caps_new_simple("application/x-ass", "codec_data", GST_TYPE_BUFFER, header, NULL)
                              : gst_caps_from_string(file_caps[c]);
        gchar *caps_text = gst_caps_to_string(caps);
        Rig rig = rig_new(caps_text, NULL, FALSE);
        if (track) {
            /* Makes at most 64 pieces, the last one holding all the remaining text with its
               newlines. Splitting works on a C string, so it also ends at a NUL byte inside the
               seed. */
            gchar **lines = g_strsplit(data, "\n", 64);
            for (guint l = 0; lines[l]; l++)
                push_event_line(&rig, lines[l], l * GST_SECOND / 4, GST_SECOND);
            g_strfreev(lines);
        } else {
            push_file(&rig, (const guint8 *)data, size);
        }
        /* Pixels are not counted, since a seed may or may not yield text. The times reach from the
           very start to a minute in, long after the last track line, which ends by 16.75 s. */
        for (guint t = 0; t < G_N_ELEMENTS(times_ms); t++) {
            GstBuffer *frame = frame_at(&rig, times_ms[t] * GST_MSECOND);
            fail_unless(frame != NULL, "%s as %s: no frame at %u ms", path, caps_text, times_ms[t]);
            gst_buffer_unref(frame);
        }
        rig_free(&rig);
        g_free(caps_text);
        gst_caps_unref(caps);
        gst_buffer_unref(header);
    }
    g_free(data);
}

GST_START_TEST(test_fuzz_seeds)
{
    /* The count must be above zero, otherwise a run that found no seeds would pass without testing
       anything. */
    fail_unless(fuzz_seeds_each(draw_seed, NULL) > 0);
}
GST_END_TEST;

static Suite *textsubsoverlay_suite(void)
{
    /* Registered without a plugin, straight into this process, before any test can ask for the
       element by name. */
    gst_element_register(NULL, "textsubsoverlay", TEXTSUBS_OVERLAY_RANK, TEXTSUBS_TYPE_OVERLAY);
    Suite *suite = suite_create("textsubsoverlay");
    TCase *tc = tcase_create("element");
    /* The limit in seconds for each test. It leaves time for the seeds, each drawn five ways, and
       ends a test whose frame is never let go. */
    tcase_set_timeout(tc, 600);
    suite_add_tcase(suite, tc);
    tcase_add_test(tc, test_attach_or_blend);
    tcase_add_test(tc, test_track_events);
    tcase_add_test(tc, test_track_holds_frames);
    tcase_add_test(tc, test_track_type_from_caps);
    tcase_add_test(tc, test_unreadable_files);
    tcase_add_test(tc, test_microdvd_counts_video_frames);
    tcase_add_test(tc, test_host_and_attached_fonts);
    tcase_add_test(tc, test_fuzz_seeds);
    return suite;
}

/* Supplies main, which initialises GStreamer before it calls the suite function; registering the
   element needs that. */
GST_CHECK_MAIN(textsubsoverlay);
