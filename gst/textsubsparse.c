/* SPDX-License-Identifier: MIT */
/*
 * The element collects the whole file from upstream (these files are
 * small) and opens it with the library as soon as every byte is there:
 * when the bytes upstream says the file has (a duration query in bytes)
 * have arrived, else at the first gap, stream-group-done or EOS after them,
 * decoding it to UTF-8 first (tools/charset) unless it already is.
 * Inside playbin the file reaches the element through the stream
 * synchroniser, which holds a finished stream's EOS until every stream has
 * ended and sends a gap in its place, so EOS alone would open the file at
 * the end of playback. From then on the element sends the entries from its
 * own streaming task, span by span as they show (screen_spans.h), timed by
 * itself, so that seeks are served from
 * memory: flush, reposition by the library's seek rule, resume. Upstream's
 * segments, gaps, tags and EOS describe the bytes, not the entries, and
 * stop here; the element sends its own, with a gap wherever no entry is on
 * screen so that an overlay downstream need not wait for text.
 *
 * A demuxed SubStation track (codec_data in the caps holds the script
 * header; each buffer is one event) is a stream instead: each event goes
 * out at once as one buffer with its own timestamp and duration, and
 * upstream's segments, gaps, flushes and EOS pass through, as seeks and
 * queries pass up to the demuxer.
 */
#include "textsubsparse.h"

#include <string.h>

#include "collected_file.h"
#include "formats.h"
#include "markup.h"
#include "screen_spans.h"
#include "substation_track.h"
#include "subtitle_source.h"
#include "textsubs.h"

GST_DEBUG_CATEGORY_STATIC(textsubs_parse_debug);
#define GST_CAT_DEFAULT textsubs_parse_debug

#define DEFAULT_LAST_DURATION (5 * GST_SECOND)
#define MARKUP_CAPS "text/x-raw, format=(string)pango-markup"
#define UTF8_CAPS "text/x-raw, format=(string)utf8"

/* The older property: AUTO leaves the charset to subtitle-encoding and
 * detection; the others say what every file is. */
typedef enum {
    TEXTSUBS_GST_ENCODING_UTF8,
    TEXTSUBS_GST_ENCODING_SINGLE_BYTE,
    TEXTSUBS_GST_ENCODING_AUTO
} TextsubsGstEncoding;

enum {
    PROP_0,
    PROP_FORMAT,
    PROP_VIDEO_FPS,
    PROP_ENCODING,
    PROP_SUBTITLE_ENCODING,
    PROP_MAX_SIZE,
    PROP_LAST_DURATION
};

struct _TextsubsParse {
    GstElement parent;
    GstPad *sinkpad;
    GstPad *srcpad;

    /* Properties, under the object lock. */
    TextsubsGstFormat format;
    gint fps_n, fps_d; /* 0/1: not set */
    TextsubsGstEncoding encoding;
    gchar *subtitle_encoding; /* NULL: not set */
    guint64 max_size;
    GstClockTime last_duration;

    /* Collecting, in upstream's streaming thread. */
    TextsubsGstCollector collector;
    /* Library format code taken from the caps; 0 means the caps decide nothing and chosen_format()
       goes on to the content. */
    guint32 caps_format;
    gint caps_fps_n, caps_fps_d;
    /* Set once per stream at EOS, before the file is opened, so it is also TRUE after a failed
       open; reset_stream() clears it. */
    gboolean collected; /* upstream has ended: the task sends from here on */

    /* A demuxed track's header, in upstream's streaming thread; NULL while
     * the caps are a file's. track_mode tells the other threads, under the
     * object lock. */
    textsubs_context *track;
    gboolean track_mode;

    /* Sending, in the source pad's task; the segment under the object lock. */
    TextsubsGstOpenedFile opened;
    TextsubsGstScreen screen; /* what the file shows from the position on */
    GstSegment segment;
    gboolean need_segment;
    gboolean need_tags;
    GstClockTime covered_until; /* the end of the last entry or gap sent */
    /* Put on the segment and end-of-stream events, so that an application can match them to the
       seek that caused them; a stream without a seek uses a fresh number. */
    guint32 seqnum;
    gboolean caps_sent;
    /* The format negotiate() chose last; it means something only while caps_sent is TRUE. */
    gboolean markup;
};

G_DEFINE_TYPE(TextsubsParse, textsubs_parse, GST_TYPE_ELEMENT)

static GstStaticPadTemplate sink_template =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(TEXTSUBS_GST_SINK_CAPS));
static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("text/x-raw, format=(string){ pango-markup, utf8 }"));

static GType encoding_get_type(void)
{
    static gsize type = 0;
    static const GEnumValue values[] = {
        {TEXTSUBS_GST_ENCODING_AUTO, "subtitle-encoding, else detected", "auto"},
        {TEXTSUBS_GST_ENCODING_UTF8, "UTF-8", "utf-8"},
        {TEXTSUBS_GST_ENCODING_SINGLE_BYTE, "Single-byte (Windows-1252)", "single-byte"},
        {0, NULL, NULL},
    };
    if (g_once_init_enter(&type))
        g_once_init_leave(&type, g_enum_register_static("TextsubsGstEncoding", values));
    return type;
}

/* Converts to the library's 32-bit milliseconds, rounding down: 1500999999 ns gives 1500. An
   invalid time gives 0, the start of the file, and anything beyond 4294967295 ms (about 49 days)
   is held at that value instead of wrapping to an early time. */
static guint32 clock_time_to_ms(GstClockTime time)
{
    if (!GST_CLOCK_TIME_IS_VALID(time))
        return 0;
    return (guint32)MIN(time / GST_MSECOND, (GstClockTime)G_MAXUINT32);
}

/* ---- Collecting ---------------------------------------------------------- */

static void reset_stream(TextsubsParse *self)
{
    textsubs_gst_collector_reset(&self->collector);
    self->collected = FALSE;
    textsubs_gst_opened_file_clear(&self->opened);
    textsubs_gst_screen_clear(&self->screen);
    self->need_tags = TRUE;
    self->caps_sent = FALSE;
    GST_OBJECT_LOCK(self);
    gst_segment_init(&self->segment, GST_FORMAT_TIME);
    GST_OBJECT_UNLOCK(self);
    self->need_segment = TRUE;
    self->seqnum = gst_util_seqnum_next();
}

static gboolean finish_collecting(TextsubsParse *self);
static GstFlowReturn send_track_event(TextsubsParse *self, GstBuffer *buffer);

static GstFlowReturn sink_chain(GstPad *pad, GstObject *parent, GstBuffer *buffer)
{
    (void)pad;
    TextsubsParse *self = TEXTSUBS_PARSE(parent);
    if (self->track)
        return send_track_event(self, buffer);
    GST_OBJECT_LOCK(self);
    const guint64 max_size = self->max_size;
    GST_OBJECT_UNLOCK(self);
    if (self->collected) {
        gst_buffer_unref(buffer);
        return GST_FLOW_EOS;
    }
    gboolean complete = FALSE;
    const GstFlowReturn flow =
        textsubs_gst_collector_add(&self->collector, GST_ELEMENT(self), self->sinkpad, buffer, max_size, &complete);
    if (flow == GST_FLOW_OK && complete && !finish_collecting(self))
        return GST_FLOW_ERROR;
    return flow;
}

static void store_caps(TextsubsParse *self, GstCaps *caps)
{
    self->caps_format = textsubs_gst_format_from_caps(caps);
    /* gst_structure_get_fraction() leaves its outputs alone when the field is missing, so 0/1 is
       set first. That also clears a rate from earlier caps. */
    self->caps_fps_n = 0;
    self->caps_fps_d = 1;
    if (gst_caps_get_size(caps) > 0)
        gst_structure_get_fraction(gst_caps_get_structure(caps, 0), "framerate", &self->caps_fps_n,
                                   &self->caps_fps_d);
}

/* Decodes and opens what was collected, by the properties and the caps;
 * FALSE (with an error posted) when the file is not empty and gives no
 * entry. An empty file sends nothing. */
static gboolean open_collected(TextsubsParse *self)
{
    GST_OBJECT_LOCK(self);
    const TextsubsGstEncoding encoding = self->encoding;
    gchar *assumed = g_strdup(self->subtitle_encoding);
    const TextsubsGstReadOptions options = {
        textsubs_gst_format_code(self->format),
        self->caps_format,
        self->fps_n,
        self->fps_d,
        self->caps_fps_n,
        self->caps_fps_d,
        encoding == TEXTSUBS_GST_ENCODING_AUTO          ? NULL
        : encoding == TEXTSUBS_GST_ENCODING_SINGLE_BYTE ? "WINDOWS-1252"
                                                        : "UTF-8",
        "the encoding property",
        assumed,
        self->max_size,
    };
    const guint32 start_ms = clock_time_to_ms(self->segment.start);
    GST_OBJECT_UNLOCK(self);
    const gboolean opened =
        textsubs_gst_open_collected(GST_ELEMENT(self), &self->collector, &options, start_ms, &self->opened);
    g_free(assumed);
    return opened;
}

static void src_loop(gpointer user_data);

/* Opens what was collected once and starts sending; FALSE on an error. */
static gboolean finish_collecting(TextsubsParse *self)
{
    if (self->collected)
        return TRUE;
    self->collected = TRUE;
    if (!open_collected(self))
        return FALSE;
    return gst_pad_start_task(self->srcpad, src_loop, self, NULL);
}

static gboolean negotiate(TextsubsParse *self);

static void close_track(TextsubsParse *self)
{
    if (self->track)
        zntextsubs_close(self->track);
    self->track = NULL;
    GST_OBJECT_LOCK(self);
    self->track_mode = FALSE;
    GST_OBJECT_UNLOCK(self);
}

/* A track's caps: its header on a handle, and the caps of the text sent. */
static gboolean start_track(TextsubsParse *self, GstCaps *caps)
{
    close_track(self);
    const GstStructure *structure = gst_caps_get_structure(caps, 0);
    const GValue *value = gst_structure_get_value(structure, "codec_data");
    GstBuffer *header = value && G_VALUE_HOLDS(value, GST_TYPE_BUFFER) ? gst_value_get_buffer(value) : NULL;
    GstMapInfo map = {0};
    if (header && !gst_buffer_map(header, &map, GST_MAP_READ))
        header = NULL;
    self->track = textsubs_gst_track_open(textsubs_gst_format_from_caps(caps), header ? map.data : NULL,
                                          header ? map.size : 0);
    if (header)
        gst_buffer_unmap(header, &map);
    if (!self->track) {
        GST_ELEMENT_ERROR(self, LIBRARY, INIT, (NULL), ("cannot open a handle for the track's header"));
        return FALSE;
    }
    GST_OBJECT_LOCK(self);
    self->track_mode = TRUE;
    GST_OBJECT_UNLOCK(self);
    self->caps_sent = FALSE;
    return negotiate(self);
}

static gboolean in_track_mode(TextsubsParse *self)
{
    GST_OBJECT_LOCK(self);
    const gboolean track_mode = self->track_mode;
    GST_OBJECT_UNLOCK(self);
    return track_mode;
}

static gboolean set_sink_caps(TextsubsParse *self, GstCaps *caps)
{
    if (gst_caps_get_size(caps) == 0)
        return FALSE;
    if (!textsubs_gst_caps_are_whole_file(caps))
        return start_track(self, caps);
    close_track(self);
    store_caps(self, caps);
    return TRUE;
}

/* Upstream's events while it sends a whole file. */
static gboolean file_event(TextsubsParse *self, GstPad *pad, GstObject *parent, GstEvent *event)
{
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_SEGMENT:
    case GST_EVENT_TAG:
        /* The element times its own output and tags it. */
        gst_event_unref(event);
        return TRUE;
    case GST_EVENT_GAP:
        /* Upstream has nothing more for now: after data, the file is all
         * there (the stream synchroniser's stand-in for a held EOS). */
        gst_event_unref(event);
        return self->collector.data->len == 0 || finish_collecting(self);
    case GST_EVENT_STREAM_GROUP_DONE:
    case GST_EVENT_EOS:
        /* The element sends its own EOS after the last entry. */
        gst_event_unref(event);
        return finish_collecting(self);
    case GST_EVENT_FLUSH_STOP: {
        const gboolean forwarded = gst_pad_event_default(pad, parent, event);
        gst_pad_stop_task(self->srcpad);
        reset_stream(self);
        return forwarded;
    }
    default:
        return gst_pad_event_default(pad, parent, event);
    }
}

static gboolean sink_event(GstPad *pad, GstObject *parent, GstEvent *event)
{
    TextsubsParse *self = TEXTSUBS_PARSE(parent);
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps *caps;
        gst_event_parse_caps(event, &caps);
        const gboolean accepted = set_sink_caps(self, caps);
        gst_event_unref(event);
        return accepted;
    }
    /* A track's segments, gaps, flushes and EOS are the text's too. */
    if (self->track)
        return gst_pad_event_default(pad, parent, event);
    return file_event(self, pad, parent, event);
}

/* ---- Sending ------------------------------------------------------------- */

/* The caps, unless they are already set: textoverlay lets go of the text
 * it holds on every caps event, also on one that changes nothing, and asks
 * for reconfiguration whenever its video is renegotiated. */
static gboolean send_caps(TextsubsParse *self, GstCaps *caps)
{
    GstCaps *current = gst_pad_get_current_caps(self->srcpad);
    const gboolean same = current && gst_caps_is_equal(current, caps);
    if (current)
        gst_caps_unref(current);
    return same || gst_pad_set_caps(self->srcpad, caps);
}

/* Pango markup when downstream takes it, else plain UTF-8. */
static gboolean negotiate(TextsubsParse *self)
{
    const gboolean reconfigure = gst_pad_check_reconfigure(self->srcpad);
    if (self->caps_sent && !reconfigure)
        return TRUE;
    GstCaps *template_caps = gst_pad_get_pad_template_caps(self->srcpad);
    GstCaps *peer = gst_pad_peer_query_caps(self->srcpad, template_caps);
    gst_caps_unref(template_caps);
    GstCaps *markup = gst_caps_from_string(MARKUP_CAPS);
    GstCaps *utf8 = gst_caps_from_string(UTF8_CAPS);
    gboolean ok = TRUE;
    if (gst_caps_can_intersect(peer, markup))
        self->markup = TRUE;
    else if (gst_caps_can_intersect(peer, utf8))
        self->markup = FALSE;
    else
        ok = FALSE;
    if (ok)
        ok = send_caps(self, self->markup ? markup : utf8);
    gst_caps_unref(peer);
    gst_caps_unref(markup);
    gst_caps_unref(utf8);
    self->caps_sent = ok;
    return ok;
}

static void push_segment(TextsubsParse *self)
{
    GST_OBJECT_LOCK(self);
    GstEvent *event = gst_event_new_segment(&self->segment);
    self->covered_until = self->segment.start;
    GST_OBJECT_UNLOCK(self);
    gst_event_set_seqnum(event, self->seqnum);
    gst_pad_push_event(self->srcpad, event);
    self->need_segment = FALSE;
}

/* The format's name in subtitle-codec as GStreamer's parsers give it, and
 * the language where the file says it. */
static void push_tags(TextsubsParse *self)
{
    GstTagList *tags =
        gst_tag_list_new(GST_TAG_SUBTITLE_CODEC, textsubs_gst_format_description(self->opened.format), NULL);
    if (self->opened.language)
        gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_LANGUAGE_CODE, self->opened.language, NULL);
    gst_pad_push_event(self->srcpad, gst_event_new_tag(tags));
    self->need_tags = FALSE;
}

/* Nothing on screen from where the last entry or gap ended up to time. */
static void push_gap_until(TextsubsParse *self, GstClockTime time)
{
    if (time <= self->covered_until)
        return;
    gst_pad_push_event(self->srcpad, gst_event_new_gap(self->covered_until, time - self->covered_until));
    self->covered_until = time;
}

static void pause_with_eos(TextsubsParse *self)
{
    GstEvent *event = gst_event_new_eos();
    gst_event_set_seqnum(event, self->seqnum);
    gst_pad_push_event(self->srcpad, event);
    /* Paused, not stopped: this runs inside the task, which cannot wait for its own end, and a
       later seek can start a paused task again. */
    gst_pad_pause_task(self->srcpad);
}

static GstClockTime open_duration(TextsubsParse *self)
{
    GST_OBJECT_LOCK(self);
    const GstClockTime duration = self->last_duration;
    GST_OBJECT_UNLOCK(self);
    return duration;
}

/* Sends one span of the screen clipped to the segment, after a gap from the
 * end of what was sent before; outside the segment it sends nothing. */
static GstFlowReturn send_span(TextsubsParse *self, TextsubsGstSpan *span)
{
    guint64 clipped_start = 0, clipped_stop = 0;
    GST_OBJECT_LOCK(self);
    const gboolean inside =
        gst_segment_clip(&self->segment, GST_FORMAT_TIME, span->start, span->stop, &clipped_start, &clipped_stop);
    if (inside)
        self->segment.position = clipped_start;
    GST_OBJECT_UNLOCK(self);
    if (!inside) {
        g_free(span->text);
        return GST_FLOW_OK;
    }
    push_gap_until(self, clipped_start);
    self->covered_until = MAX(self->covered_until, clipped_stop);
    const gsize length = strlen(span->text);
    GstBuffer *buffer = gst_buffer_new_wrapped(span->text, length);
    GST_BUFFER_PTS(buffer) = clipped_start;
    GST_BUFFER_DURATION(buffer) = clipped_stop - clipped_start;
    return gst_pad_push(self->srcpad, buffer);
}

/* One event of a track as one buffer of text with the event's timestamp and
 * duration; an event without text is a gap, so that an overlay downstream
 * does not wait for it. */
static GstFlowReturn send_track_event(TextsubsParse *self, GstBuffer *buffer)
{
    if (!negotiate(self)) {
        gst_buffer_unref(buffer);
        return GST_FLOW_NOT_NEGOTIATED;
    }
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime duration = GST_BUFFER_DURATION(buffer);
    const guint32 start_ms = clock_time_to_ms(pts);
    const guint32 end_ms = GST_CLOCK_TIME_IS_VALID(duration) ? clock_time_to_ms(pts + duration) : start_ms;
    const TextsubsGstTextOptions options = {self->markup, zntextsubs_get_default_style()};
    gchar *text = NULL;
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        gchar *line = textsubs_gst_track_event_line(map.data, map.size);
        gst_buffer_unmap(buffer, &map);
        text = textsubs_gst_render_line_text(self->track, line, start_ms, MAX(start_ms, end_ms), &options);
        g_free(line);
    }
    if (!text) {
        if (GST_CLOCK_TIME_IS_VALID(pts))
            gst_pad_push_event(self->srcpad, gst_event_new_gap(pts, duration));
        gst_buffer_unref(buffer);
        return GST_FLOW_OK;
    }
    GstBuffer *out = gst_buffer_new_wrapped(text, strlen(text));
    gst_buffer_copy_into(out, buffer, (GstBufferCopyFlags)(GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS), 0,
                         (gsize)-1);
    gst_buffer_unref(buffer);
    return gst_pad_push(self->srcpad, out);
}

static gboolean past_segment_stop(TextsubsParse *self, const TextsubsGstSpan *span)
{
    GST_OBJECT_LOCK(self);
    const GstClockTime stop = self->segment.stop;
    GST_OBJECT_UNLOCK(self);
    return GST_CLOCK_TIME_IS_VALID(stop) && span->start >= stop;
}

static void src_loop(gpointer user_data)
{
    TextsubsParse *self = TEXTSUBS_PARSE(user_data);
    if (!negotiate(self)) {
        GST_ELEMENT_ERROR(self, CORE, NEGOTIATION, (NULL), ("downstream takes neither pango markup nor utf8"));
        pause_with_eos(self);
        return;
    }
    if (self->need_segment)
        push_segment(self);
    if (self->need_tags && self->opened.source)
        push_tags(self);
    const TextsubsGstTextOptions options = {self->markup, zntextsubs_get_default_style()};
    TextsubsGstSpan span = {0, 0, NULL};
    if (!self->opened.source ||
        !textsubs_gst_screen_next(&self->screen, self->opened.source, &options, open_duration(self), &span) ||
        past_segment_stop(self, &span)) {
        g_free(span.text);
        pause_with_eos(self);
        return;
    }
    const GstFlowReturn flow = send_span(self, &span);
    if (flow == GST_FLOW_OK)
        return;
    GST_DEBUG_OBJECT(self, "pausing: %s", gst_flow_get_name(flow));
    if (flow == GST_FLOW_EOS || flow == GST_FLOW_FLUSHING) {
        gst_pad_pause_task(self->srcpad);
        return;
    }
    GST_ELEMENT_FLOW_ERROR(self, flow);
    pause_with_eos(self);
}

/* ---- Seeking and queries -------------------------------------------------- */

static gboolean handle_seek(TextsubsParse *self, GstEvent *event)
{
    gdouble rate;
    GstFormat format;
    GstSeekFlags flags;
    GstSeekType start_type, stop_type;
    gint64 start, stop;
    gst_event_parse_seek(event, &rate, &format, &flags, &start_type, &start, &stop_type, &stop);
    if (format != GST_FORMAT_TIME || rate <= 0.0) {
        GST_DEBUG_OBJECT(self, "only forward seeks in time");
        return FALSE;
    }
    const gboolean flush = (flags & GST_SEEK_FLAG_FLUSH) != 0;
    const guint32 seqnum = gst_event_get_seqnum(event);
    if (flush) {
        GstEvent *flush_start = gst_event_new_flush_start();
        gst_event_set_seqnum(flush_start, seqnum);
        gst_pad_push_event(self->srcpad, flush_start);
    }
    gst_pad_pause_task(self->srcpad);
    GST_PAD_STREAM_LOCK(self->srcpad);
    GST_OBJECT_LOCK(self);
    gst_segment_do_seek(&self->segment, rate, format, flags, start_type, (guint64)start, stop_type, (guint64)stop,
                        NULL);
    const guint32 start_ms = clock_time_to_ms(self->segment.start);
    GST_OBJECT_UNLOCK(self);
    if (self->opened.source)
        textsubs_gst_source_seek(self->opened.source, start_ms);
    textsubs_gst_screen_clear(&self->screen);
    self->need_segment = TRUE;
    self->seqnum = seqnum;
    if (flush) {
        GstEvent *flush_stop = gst_event_new_flush_stop(TRUE);
        gst_event_set_seqnum(flush_stop, seqnum);
        gst_pad_push_event(self->srcpad, flush_stop);
    }
    if (self->opened.source)
        gst_pad_start_task(self->srcpad, src_loop, self, NULL);
    GST_PAD_STREAM_UNLOCK(self->srcpad);
    return TRUE;
}

static gboolean src_event(GstPad *pad, GstObject *parent, GstEvent *event)
{
    TextsubsParse *self = TEXTSUBS_PARSE(parent);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK && !in_track_mode(self)) {
        const gboolean handled = handle_seek(self, event);
        gst_event_unref(event);
        return handled;
    }
    return gst_pad_event_default(pad, parent, event);
}

/* The end of the last entry, or -1 before the file is open. */
static gint64 stream_duration(TextsubsParse *self)
{
    if (!self->opened.source)
        return -1;
    gboolean open_ended = FALSE;
    const guint32 last_ms = textsubs_gst_source_last_time(self->opened.source, &open_ended);
    GST_OBJECT_LOCK(self);
    const GstClockTime tail = open_ended ? self->last_duration : 0;
    GST_OBJECT_UNLOCK(self);
    return (gint64)((GstClockTime)last_ms * GST_MSECOND + tail);
}

static gboolean src_query(GstPad *pad, GstObject *parent, GstQuery *query)
{
    TextsubsParse *self = TEXTSUBS_PARSE(parent);
    if (in_track_mode(self))
        return gst_pad_query_default(pad, parent, query); /* the demuxer's times */
    GstFormat format;
    switch (GST_QUERY_TYPE(query)) {
    case GST_QUERY_POSITION: {
        gst_query_parse_position(query, &format, NULL);
        if (format != GST_FORMAT_TIME)
            return FALSE;
        GST_OBJECT_LOCK(self);
        const guint64 position =
            gst_segment_to_stream_time(&self->segment, GST_FORMAT_TIME, self->segment.position);
        GST_OBJECT_UNLOCK(self);
        gst_query_set_position(query, GST_FORMAT_TIME, (gint64)position);
        return TRUE;
    }
    case GST_QUERY_DURATION: {
        gst_query_parse_duration(query, &format, NULL);
        const gint64 duration = stream_duration(self);
        if (format != GST_FORMAT_TIME || duration < 0)
            return FALSE;
        gst_query_set_duration(query, GST_FORMAT_TIME, duration);
        return TRUE;
    }
    case GST_QUERY_SEEKING:
        gst_query_parse_seeking(query, &format, NULL, NULL, NULL);
        if (format != GST_FORMAT_TIME)
            return FALSE;
        gst_query_set_seeking(query, GST_FORMAT_TIME, TRUE, 0, stream_duration(self));
        return TRUE;
    default:
        return gst_pad_query_default(pad, parent, query);
    }
}

static gboolean src_activate_mode(GstPad *pad, GstObject *parent, GstPadMode mode, gboolean active)
{
    (void)parent;
    if (mode != GST_PAD_MODE_PUSH)
        return FALSE;
    /* Activation starts nothing, because there is nothing to send before EOS. Deactivation stops
       the task and waits for it, which is what lets change_state() free the source afterwards. */
    return active ? TRUE : gst_pad_stop_task(pad);
}

/* ---- Object ---------------------------------------------------------------- */

static GstStateChangeReturn change_state(GstElement *element, GstStateChange transition)
{
    TextsubsParse *self = TEXTSUBS_PARSE(element);
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED)
        reset_stream(self);
    const GstStateChangeReturn result = GST_ELEMENT_CLASS(textsubs_parse_parent_class)->change_state(element, transition);
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) {
        reset_stream(self);
        close_track(self);
    }
    return result;
}

static void set_property(GObject *object, guint id, const GValue *value, GParamSpec *spec)
{
    TextsubsParse *self = TEXTSUBS_PARSE(object);
    GST_OBJECT_LOCK(self);
    switch (id) {
    case PROP_FORMAT:
        self->format = (TextsubsGstFormat)g_value_get_enum(value);
        break;
    case PROP_VIDEO_FPS:
        self->fps_n = gst_value_get_fraction_numerator(value);
        self->fps_d = gst_value_get_fraction_denominator(value);
        break;
    case PROP_ENCODING:
        self->encoding = (TextsubsGstEncoding)g_value_get_enum(value);
        break;
    case PROP_SUBTITLE_ENCODING:
        g_free(self->subtitle_encoding);
        self->subtitle_encoding = g_value_dup_string(value);
        break;
    case PROP_MAX_SIZE:
        self->max_size = g_value_get_uint64(value);
        break;
    case PROP_LAST_DURATION:
        self->last_duration = g_value_get_uint64(value);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}

static void get_property(GObject *object, guint id, GValue *value, GParamSpec *spec)
{
    TextsubsParse *self = TEXTSUBS_PARSE(object);
    GST_OBJECT_LOCK(self);
    switch (id) {
    case PROP_FORMAT:
        g_value_set_enum(value, self->format);
        break;
    case PROP_VIDEO_FPS:
        gst_value_set_fraction(value, self->fps_n, self->fps_d);
        break;
    case PROP_ENCODING:
        g_value_set_enum(value, self->encoding);
        break;
    case PROP_SUBTITLE_ENCODING:
        g_value_set_string(value, self->subtitle_encoding);
        break;
    case PROP_MAX_SIZE:
        g_value_set_uint64(value, self->max_size);
        break;
    case PROP_LAST_DURATION:
        g_value_set_uint64(value, self->last_duration);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}

static void finalize(GObject *object)
{
    TextsubsParse *self = TEXTSUBS_PARSE(object);
    textsubs_gst_opened_file_clear(&self->opened);
    textsubs_gst_screen_clear(&self->screen);
    if (self->track)
        zntextsubs_close(self->track);
    g_free(self->subtitle_encoding);
    textsubs_gst_collector_clear(&self->collector);
    G_OBJECT_CLASS(textsubs_parse_parent_class)->finalize(object);
}

static void install_properties(GObjectClass *object_class)
{
    const GParamFlags flags = (GParamFlags)(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
    g_object_class_install_property(
        object_class, PROP_FORMAT,
        g_param_spec_enum("format", "Format", "Subtitle format; auto takes it from the caps, else from the content",
                          TEXTSUBS_GST_TYPE_FORMAT, TEXTSUBS_GST_FORMAT_AUTO, flags));
    g_object_class_install_property(
        object_class, PROP_VIDEO_FPS,
        gst_param_spec_fraction("video-fps", "Video frame rate",
                                "MicroDVD frame rate of a file without a rate line ({1}{1}23.976); 0/1: a "
                                "framerate in the caps, else 25/1",
                                0, 1, G_MAXINT, 1, 0, 1, flags));
    g_object_class_install_property(
        object_class, PROP_ENCODING,
        g_param_spec_enum("encoding", "Encoding",
                          "Text encoding of every file; auto: subtitle-encoding for files neither marked Unicode "
                          "nor UTF-8, else detected",
                          encoding_get_type(), TEXTSUBS_GST_ENCODING_AUTO, flags));
    g_object_class_install_property(object_class, PROP_SUBTITLE_ENCODING, textsubs_gst_subtitle_encoding_param());
    g_object_class_install_property(object_class, PROP_MAX_SIZE, textsubs_gst_max_size_param());
    g_object_class_install_property(
        object_class, PROP_LAST_DURATION,
        g_param_spec_uint64("last-duration", "Last duration",
                            "Duration of a last entry that has no end of its own, in nanoseconds", 0, G_MAXUINT64,
                            DEFAULT_LAST_DURATION, flags));
}

static void textsubs_parse_class_init(TextsubsParseClass *klass)
{
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    GstElementClass *element_class = GST_ELEMENT_CLASS(klass);
    object_class->set_property = set_property;
    object_class->get_property = get_property;
    object_class->finalize = finalize;
    install_properties(object_class);
    element_class->change_state = change_state;
    gst_element_class_add_static_pad_template(element_class, &sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);
    gst_element_class_set_static_metadata(
        element_class, "textsubs subtitle parser", "Codec/Parser/Subtitle",
        "Reads SubRip, SSA, ASS, MicroDVD and SAMI files and demuxed SubStation tracks into timed pango markup or UTF-8 "
        "text", "textsubs");
    GST_DEBUG_CATEGORY_INIT(textsubs_parse_debug, "textsubsparse", 0, "textsubs subtitle parser");
    gst_type_mark_as_plugin_api(TEXTSUBS_GST_TYPE_FORMAT, 0);
    gst_type_mark_as_plugin_api(encoding_get_type(), 0);
}

static void textsubs_parse_init(TextsubsParse *self)
{
    self->sinkpad = gst_pad_new_from_static_template(&sink_template, "sink");
    gst_pad_set_chain_function(self->sinkpad, sink_chain);
    gst_pad_set_event_function(self->sinkpad, sink_event);
    gst_element_add_pad(GST_ELEMENT(self), self->sinkpad);

    self->srcpad = gst_pad_new_from_static_template(&src_template, "src");
    gst_pad_set_event_function(self->srcpad, src_event);
    gst_pad_set_query_function(self->srcpad, src_query);
    gst_pad_set_activatemode_function(self->srcpad, src_activate_mode);
    gst_pad_use_fixed_caps(self->srcpad);
    gst_element_add_pad(GST_ELEMENT(self), self->srcpad);

    self->format = TEXTSUBS_GST_FORMAT_AUTO;
    self->fps_n = 0;
    self->fps_d = 1;
    self->encoding = TEXTSUBS_GST_ENCODING_AUTO;
    self->max_size = TEXTSUBS_GST_DEFAULT_MAX_SIZE;
    self->last_duration = DEFAULT_LAST_DURATION;
    textsubs_gst_collector_init(&self->collector);
    self->need_tags = TRUE;
    gst_segment_init(&self->segment, GST_FORMAT_TIME);
    self->need_segment = TRUE;
}
