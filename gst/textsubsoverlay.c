/* SPDX-License-Identifier: MIT */
/*
 * The subtitle pad takes either a whole file (the caps of type finding, as
 * playbin's suburi gives) or a demuxed SubStation track (codec_data in the
 * caps holds the script header; each buffer is one event). A file is
 * collected and opened as textsubsparse does (collected_file.c); until it
 * is all there, the video waits, so that the first frames show their
 * lines, and the video's thread opens it (a MicroDVD file counts the
 * video's frames). A track's events are kept while their time lasts and
 * dropped on a flush; they come on their own thread, often after the frames
 * they cover, so each frame waits until the track is past its running time
 * (track_position.h) or has ended.
 *
 * Each frame is drawn at the stream time of its timestamp: the film's
 * position, which a file's times count and a track's events are mapped to
 * by their own segment.
 * Downstream that takes the overlay composition meta gets the frame
 * untouched with the composition attached; else the lines are blended in.
 *
 * Seeks go to the video upstream only: a file is held here whole, and a
 * track's demuxer is the video's too.
 */
#include "textsubsoverlay.h"

#include <gst/video/video.h>

#include "collected_file.h"
#include "formats.h"
#include "overlay_blend.h"
#include "overlay_composition.h"
#include "overlay_scene.h"
#include "track_position.h"

GST_DEBUG_CATEGORY_STATIC(textsubs_overlay_debug);
#define GST_CAT_DEFAULT textsubs_overlay_debug

/* A track event without a duration. */
#define DEFAULT_EVENT_DURATION (5 * GST_SECOND)
#define PLAIN_VIDEO_CAPS GST_VIDEO_CAPS_MAKE(GST_VIDEO_OVERLAY_COMPOSITION_BLEND_FORMATS)
#define META_VIDEO_CAPS                                                                                          \
    GST_VIDEO_CAPS_MAKE_WITH_FEATURES(GST_CAPS_FEATURE_META_GST_VIDEO_OVERLAY_COMPOSITION,                     \
                                      GST_VIDEO_OVERLAY_COMPOSITION_BLEND_FORMATS)

enum {
    PROP_0,
    PROP_ENABLE,
    PROP_FONT_DIR,
    PROP_FONT_FAMILY,
    PROP_SYSTEM_FONTS,
    PROP_SUBTITLE_ENCODING,
    PROP_MAX_SIZE
};

typedef enum {
    SUBTITLES_UNKNOWN, /* no caps yet */
    SUBTITLES_FILE,
    SUBTITLES_TRACK
} SubtitleKind;

struct _TextsubsOverlay {
    GstElement parent;
    GstPad *video_sinkpad;
    GstPad *subtitle_sinkpad;
    GstPad *srcpad;

    /* Properties, under the object lock. */
    gboolean enable;
    gchar *font_dir;
    gchar *font_family;
    gboolean system_fonts;
    gchar *subtitle_encoding;
    guint64 max_size;

    /* The rest under lock; cond wakes the video waiting for the file or
     * the track. */
    GMutex lock;
    GCond cond;
    TextsubsGstScene *scene; /* from READY to PAUSED on */
    SubtitleKind kind;
    GstCaps *subtitle_caps; /* the caps kind comes from, NULL before any */
    guint32 caps_format;
    gint caps_fps_n, caps_fps_d;
    TextsubsGstCollector collector;
    TextsubsGstOpenedFile opened;
    gboolean collected;         /* the file is all there (or failed): no more waiting */
    gboolean open_tried;        /* the video has opened it (or failed to) */
    gboolean subtitle_ended;    /* EOS on the subtitle pad */
    gboolean subtitle_flushing;
    gboolean video_flushing;
    gboolean stopping;
    gboolean subtitle_linked;
    TextsubsGstTrackPosition track_position;
    GThread *subtitle_thread; /* the last to bring subtitle data, NULL before any */
    GstSegment subtitle_segment;
    GstSegment video_segment;
    GstVideoInfo video_info;
    gboolean have_video_info;
    gboolean attach_meta; /* downstream draws the composition itself */
    GstVideoOverlayComposition *composition; /* of the frame before, NULL when empty */
    GList *attached_fonts; /* GstBuffer * of the font attachments registered */
};

G_DEFINE_TYPE(TextsubsOverlay, textsubs_overlay, GST_TYPE_ELEMENT)

static GstStaticPadTemplate video_sink_template =
    GST_STATIC_PAD_TEMPLATE("video_sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(PLAIN_VIDEO_CAPS));
static GstStaticPadTemplate subtitle_sink_template = GST_STATIC_PAD_TEMPLATE(
    "subtitle_sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(TEXTSUBS_GST_SINK_CAPS));
static GstStaticPadTemplate src_template =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(PLAIN_VIDEO_CAPS ";" META_VIDEO_CAPS));

static guint32 clock_time_to_ms(GstClockTime time)
{
    if (!GST_CLOCK_TIME_IS_VALID(time))
        return 0;
    return (guint32)MIN(time / GST_MSECOND, (GstClockTime)G_MAXUINT32);
}

/* ---- State --------------------------------------------------------------- */

static void forget_subtitles(TextsubsOverlay *self)
{
    if (self->scene)
        textsubs_gst_scene_reset(self->scene);
    textsubs_gst_opened_file_clear(&self->opened);
    textsubs_gst_collector_reset(&self->collector);
    self->collected = FALSE;
    self->open_tried = FALSE;
    self->subtitle_ended = FALSE;
    g_clear_pointer(&self->composition, gst_video_overlay_composition_unref);
}

static void reset_streams(TextsubsOverlay *self)
{
    forget_subtitles(self);
    self->kind = SUBTITLES_UNKNOWN;
    gst_caps_replace(&self->subtitle_caps, NULL);
    self->caps_format = 0;
    self->caps_fps_n = 0;
    self->caps_fps_d = 1;
    self->subtitle_flushing = FALSE;
    self->video_flushing = FALSE;
    self->stopping = FALSE;
    self->have_video_info = FALSE;
    self->attach_meta = FALSE;
    textsubs_gst_track_position_reset(&self->track_position);
    self->subtitle_thread = NULL;
    gst_segment_init(&self->subtitle_segment, GST_FORMAT_TIME);
    gst_segment_init(&self->video_segment, GST_FORMAT_TIME);
}

/* The drawing context with the host's fonts; FALSE when it does not start. */
static gboolean start_scene(TextsubsOverlay *self)
{
    GST_OBJECT_LOCK(self);
    gchar *font_dir = g_strdup(self->font_dir);
    gchar *font_family = g_strdup(self->font_family);
    const gboolean system_fonts = self->system_fonts;
    GST_OBJECT_UNLOCK(self);
    TextsubsGstScene *scene = textsubs_gst_scene_new();
    if (scene && !system_fonts)
        textsubs_gst_scene_use_system_fonts(scene, FALSE);
    if (scene && font_dir) {
        const guint added = textsubs_gst_scene_add_font_dir(scene, font_dir);
        GST_INFO_OBJECT(self, "%u fonts from %s", added, font_dir);
        if (added == 0)
            GST_ELEMENT_WARNING(self, RESOURCE, NOT_FOUND, ("No font could be read from %s", font_dir), (NULL));
    }
    if (scene)
        textsubs_gst_scene_set_default_font(scene, font_family);
    g_free(font_dir);
    g_free(font_family);
    g_mutex_lock(&self->lock);
    self->scene = scene;
    g_mutex_unlock(&self->lock);
    return scene != NULL;
}

/* ---- Subtitles ----------------------------------------------------------- */

/* Every byte of the file is there: wakes the video, which opens it. Called
 * with the lock. */
static gboolean finish_collecting(TextsubsOverlay *self)
{
    self->collected = TRUE;
    g_cond_broadcast(&self->cond);
    return TRUE;
}

/* Opens the collected file once, from the video's thread: a MicroDVD file
 * without a rate line counts frames of this video, whose rate is known by
 * the first frame. An error (posted) leaves the video without subtitles.
 * Called with the lock. */
static void open_file(TextsubsOverlay *self)
{
    if (self->kind != SUBTITLES_FILE || !self->collected || self->open_tried)
        return;
    self->open_tried = TRUE;
    GST_OBJECT_LOCK(self);
    gchar *assumed = g_strdup(self->subtitle_encoding);
    const guint64 max_size = self->max_size;
    GST_OBJECT_UNLOCK(self);
    gint fps_n = 0, fps_d = 1;
    if (self->have_video_info && GST_VIDEO_INFO_FPS_N(&self->video_info) > 0) {
        fps_n = GST_VIDEO_INFO_FPS_N(&self->video_info);
        fps_d = GST_VIDEO_INFO_FPS_D(&self->video_info);
    }
    const TextsubsGstReadOptions options = {0,        self->caps_format, fps_n, fps_d, self->caps_fps_n,
                                            self->caps_fps_d, NULL,      NULL,  assumed, max_size};
    if (textsubs_gst_open_collected(GST_ELEMENT(self), &self->collector, &options, 0, &self->opened) &&
        self->opened.source && self->scene)
        textsubs_gst_scene_use_file(self->scene, textsubs_gst_source_handle(self->opened.source));
    g_free(assumed);
}

static GstFlowReturn add_file_bytes(TextsubsOverlay *self, GstBuffer *buffer)
{
    if (self->collected) {
        gst_buffer_unref(buffer);
        return GST_FLOW_EOS;
    }
    GST_OBJECT_LOCK(self);
    const guint64 max_size = self->max_size;
    GST_OBJECT_UNLOCK(self);
    gboolean complete = FALSE;
    const GstFlowReturn flow = textsubs_gst_collector_add(&self->collector, GST_ELEMENT(self), self->subtitle_sinkpad,
                                                          buffer, max_size, &complete);
    if (flow != GST_FLOW_OK) {
        self->collected = TRUE; /* nothing to wait for */
        g_cond_broadcast(&self->cond);
        return flow;
    }
    return complete && !finish_collecting(self) ? GST_FLOW_ERROR : GST_FLOW_OK;
}

/* One event of a track, timed in stream time like the video. An event that
 * starts before the segment (resent after a seek) keeps its own start. */
static void add_track_event(TextsubsOverlay *self, GstBuffer *buffer)
{
    GstClockTime start = GST_CLOCK_TIME_NONE;
    const int sign = gst_segment_to_stream_time_full(&self->subtitle_segment, GST_FORMAT_TIME,
                                                     GST_BUFFER_PTS(buffer), &start);
    if (sign == 0 || !self->scene)
        return;
    if (sign < 0)
        start = 0;
    const GstClockTime duration =
        GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : DEFAULT_EVENT_DURATION;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return;
    textsubs_gst_scene_add_event(self->scene, map.data, map.size, clock_time_to_ms(start),
                                 clock_time_to_ms(start + duration));
    gst_buffer_unmap(buffer, &map);
}

static GstFlowReturn subtitle_chain(GstPad *pad, GstObject *parent, GstBuffer *buffer)
{
    (void)pad;
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    g_mutex_lock(&self->lock);
    self->subtitle_thread = g_thread_self();
    GstFlowReturn flow = GST_FLOW_OK;
    if (self->subtitle_flushing) {
        gst_buffer_unref(buffer);
        flow = GST_FLOW_FLUSHING;
    } else if (self->kind == SUBTITLES_TRACK) {
        add_track_event(self, buffer);
        textsubs_gst_track_position_advance(&self->track_position, &self->subtitle_segment,
                                            textsubs_gst_event_end(buffer));
        g_cond_broadcast(&self->cond);
        gst_buffer_unref(buffer);
    } else if (self->kind == SUBTITLES_FILE) {
        flow = add_file_bytes(self, buffer);
    } else {
        gst_buffer_unref(buffer);
        flow = GST_FLOW_NOT_NEGOTIATED;
    }
    g_mutex_unlock(&self->lock);
    return flow;
}

/* A file's caps give its format and rate; a track's its script header. */
static gboolean set_subtitle_caps(TextsubsOverlay *self, GstCaps *caps)
{
    if (gst_caps_get_size(caps) == 0)
        return FALSE;
    const GstStructure *structure = gst_caps_get_structure(caps, 0);
    g_mutex_lock(&self->lock);
    if (self->subtitle_caps && gst_caps_is_equal(self->subtitle_caps, caps)) {
        g_mutex_unlock(&self->lock);
        return TRUE; /* sent again: what was collected stays */
    }
    gst_caps_replace(&self->subtitle_caps, caps);
    forget_subtitles(self);
    gboolean ok = TRUE;
    if (textsubs_gst_caps_are_whole_file(caps)) {
        self->kind = SUBTITLES_FILE;
        self->caps_format = textsubs_gst_format_from_caps(caps);
        self->caps_fps_n = 0;
        self->caps_fps_d = 1;
        gst_structure_get_fraction(structure, "framerate", &self->caps_fps_n, &self->caps_fps_d);
    } else {
        self->kind = SUBTITLES_TRACK;
        self->collected = TRUE; /* no file to wait for */
        GstBuffer *header = gst_value_get_buffer(gst_structure_get_value(structure, "codec_data"));
        GstMapInfo map;
        if (header && self->scene && gst_buffer_map(header, &map, GST_MAP_READ)) {
            ok = textsubs_gst_scene_use_track(self->scene, textsubs_gst_format_from_caps(caps), map.data,
                                              map.size);
            gst_buffer_unmap(header, &map);
        }
        g_cond_broadcast(&self->cond);
    }
    g_mutex_unlock(&self->lock);
    return ok;
}

/* Fonts a demuxer attaches to the film (Matroska attachments, in the tags
 * of every stream), registered once each. */
static void add_attached_fonts(TextsubsOverlay *self, GstEvent *event)
{
    GstTagList *tags;
    gst_event_parse_tag(event, &tags);
    const guint count = gst_tag_list_get_tag_size(tags, GST_TAG_ATTACHMENT);
    g_mutex_lock(&self->lock);
    for (guint i = 0; i < count && self->scene; i++) {
        GstSample *sample = NULL;
        if (!gst_tag_list_get_sample_index(tags, GST_TAG_ATTACHMENT, i, &sample))
            continue;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && !g_list_find(self->attached_fonts, buffer) && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            /* Anything that is no font is refused by the drawing library. */
            if (textsubs_gst_scene_add_font_memory(self->scene, map.data, map.size))
                GST_INFO_OBJECT(self, "font attachment of %" G_GSIZE_FORMAT " bytes", map.size);
            gst_buffer_unmap(buffer, &map);
            self->attached_fonts = g_list_prepend(self->attached_fonts, gst_buffer_ref(buffer));
        }
        gst_sample_unref(sample);
    }
    g_mutex_unlock(&self->lock);
}

static gboolean subtitle_event(GstPad *pad, GstObject *parent, GstEvent *event)
{
    (void)pad;
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    gboolean result = TRUE;
    if (GST_EVENT_IS_SERIALIZED(event)) { /* from the thread that brings the data */
        g_mutex_lock(&self->lock);
        self->subtitle_thread = g_thread_self();
        g_mutex_unlock(&self->lock);
    }
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_CAPS: {
        GstCaps *caps;
        gst_event_parse_caps(event, &caps);
        result = set_subtitle_caps(self, caps);
        break;
    }
    case GST_EVENT_SEGMENT:
        g_mutex_lock(&self->lock);
        gst_event_copy_segment(event, &self->subtitle_segment);
        g_mutex_unlock(&self->lock);
        break;
    case GST_EVENT_TAG:
        add_attached_fonts(self, event);
        break;
    case GST_EVENT_GAP:
        /* After data, the file is all there (the stream synchroniser's
         * stand-in for a held EOS); a track has nothing before its end. */
        g_mutex_lock(&self->lock);
        if (self->kind == SUBTITLES_FILE && self->collector.data->len > 0)
            result = finish_collecting(self);
        textsubs_gst_track_position_advance(&self->track_position, &self->subtitle_segment,
                                            textsubs_gst_gap_end(event));
        g_cond_broadcast(&self->cond);
        g_mutex_unlock(&self->lock);
        break;
    case GST_EVENT_STREAM_GROUP_DONE:
    case GST_EVENT_EOS:
        g_mutex_lock(&self->lock);
        self->subtitle_ended = TRUE;
        if (self->kind == SUBTITLES_FILE)
            result = finish_collecting(self);
        g_cond_broadcast(&self->cond);
        g_mutex_unlock(&self->lock);
        break;
    case GST_EVENT_FLUSH_START:
        g_mutex_lock(&self->lock);
        self->subtitle_flushing = TRUE;
        g_cond_broadcast(&self->cond);
        g_mutex_unlock(&self->lock);
        break;
    case GST_EVENT_FLUSH_STOP:
        g_mutex_lock(&self->lock);
        self->subtitle_flushing = FALSE;
        self->subtitle_ended = FALSE;
        gst_segment_init(&self->subtitle_segment, GST_FORMAT_TIME);
        textsubs_gst_track_position_reset(&self->track_position);
        if (self->kind == SUBTITLES_TRACK && self->scene)
            textsubs_gst_scene_clear_events(self->scene);
        /* A file that is open stays: seeks are served from it. */
        g_clear_pointer(&self->composition, gst_video_overlay_composition_unref);
        g_mutex_unlock(&self->lock);
        break;
    default:
        break;
    }
    /* Nothing of the subtitle stream goes downstream. */
    gst_event_unref(event);
    return result;
}

/* ---- Video --------------------------------------------------------------- */

/* The frame's caps with the composition meta; whether downstream takes them
 * and offers to draw compositions. On FALSE, nothing was sent. */
static gboolean try_meta_caps(TextsubsOverlay *self, GstCaps *caps)
{
    GstCaps *meta_caps = gst_caps_copy(caps);
    gst_caps_set_features(meta_caps, 0,
                          gst_caps_features_new(GST_CAPS_FEATURE_META_GST_VIDEO_OVERLAY_COMPOSITION, NULL));
    gboolean attach = FALSE;
    if (gst_pad_peer_query_accept_caps(self->srcpad, meta_caps) && gst_pad_set_caps(self->srcpad, meta_caps)) {
        GstQuery *query = gst_query_new_allocation(meta_caps, FALSE);
        attach = gst_pad_peer_query(self->srcpad, query) &&
                 gst_query_find_allocation_meta(query, GST_VIDEO_OVERLAY_COMPOSITION_META_API_TYPE, NULL);
        gst_query_unref(query);
    }
    gst_caps_unref(meta_caps);
    return attach;
}

static gboolean set_video_caps(TextsubsOverlay *self, GstCaps *caps)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, caps))
        return FALSE;
    const gboolean attach = try_meta_caps(self, caps);
    if (!attach && !gst_pad_set_caps(self->srcpad, caps))
        return FALSE;
    GST_DEBUG_OBJECT(self, "%s the lines", attach ? "attaching" : "blending");
    g_mutex_lock(&self->lock);
    self->video_info = info;
    self->have_video_info = TRUE;
    self->attach_meta = attach;
    g_clear_pointer(&self->composition, gst_video_overlay_composition_unref);
    g_mutex_unlock(&self->lock);
    return TRUE;
}

/* Whether upstream of the subtitle pad already has a track's caps, before
 * they reach the pad: then the video waits for the track, not for a file.
 * Caps not known yet (type finding at work) may still be a file's. */
static gboolean track_coming(TextsubsOverlay *self)
{
    GstPad *peer = gst_pad_get_peer(self->subtitle_sinkpad);
    GstCaps *caps = peer ? gst_pad_get_current_caps(peer) : NULL;
    const gboolean track = caps && !textsubs_gst_caps_are_whole_file(caps);
    if (caps)
        gst_caps_unref(caps);
    if (peer)
        gst_object_unref(peer);
    return track;
}

/* Whether a frame at running_time waits for subtitles still to come: for
 * a file until it is all there; for a track, when its lines are drawn, until
 * it is past the frame, unless this very thread brings the track too (a
 * demuxer without queues would wait on itself). Never once nothing more can
 * come. Called with the lock. */
static gboolean must_wait(TextsubsOverlay *self, gboolean track_coming, gboolean enable, GstClockTime running_time)
{
    if (self->subtitle_ended || self->video_flushing || self->subtitle_flushing || self->stopping ||
        !self->subtitle_linked)
        return FALSE;
    if (self->kind == SUBTITLES_FILE || (self->kind == SUBTITLES_UNKNOWN && !track_coming))
        return !self->collected;
    return enable && self->subtitle_thread != g_thread_self() &&
           !textsubs_gst_track_position_past(&self->track_position, running_time);
}

static void wait_for_subtitles(TextsubsOverlay *self, GstBuffer *buffer, gboolean track_coming, gboolean enable)
{
    const GstClockTime running_time =
        gst_segment_to_running_time(&self->video_segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (!must_wait(self, track_coming, enable, running_time))
        return;
    GST_LOG_OBJECT(self, "frame at running time %" GST_TIME_FORMAT " waits for the subtitles",
                   GST_TIME_ARGS(running_time));
    do
        g_cond_wait(&self->cond, &self->lock);
    while (must_wait(self, track_coming, enable, running_time));
}

/* The frame's stream time; FALSE when it has none. */
static gboolean frame_time(TextsubsOverlay *self, GstBuffer *buffer, guint32 *time_ms)
{
    const GstClockTime time = gst_segment_to_stream_time(&self->video_segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    *time_ms = clock_time_to_ms(time);
    return GST_CLOCK_TIME_IS_VALID(time);
}

/* The images on screen at the frame's time, NULL when none can be drawn.
 * Called with the lock; the list is valid while it is held. */
static const textsubs_draw_images *frame_images(TextsubsOverlay *self, GstBuffer *buffer)
{
    guint32 time_ms = 0;
    if (!self->scene || !self->have_video_info || !frame_time(self, buffer, &time_ms))
        return NULL;
    return textsubs_gst_scene_draw(self->scene, (guint32)GST_VIDEO_INFO_WIDTH(&self->video_info),
                                   (guint32)GST_VIDEO_INFO_HEIGHT(&self->video_info), time_ms);
}

/* The images as a composition, NULL for none; the one before when the
 * drawing did not change. Called with the lock. */
static GstVideoOverlayComposition *composition_of(TextsubsOverlay *self, const textsubs_draw_images *images)
{
    if (images->changed || images->count == 0 || !self->composition) {
        g_clear_pointer(&self->composition, gst_video_overlay_composition_unref);
        self->composition = textsubs_gst_composition_new(images);
    }
    return self->composition ? gst_video_overlay_composition_ref(self->composition) : NULL;
}

/* Paints the images into the frame: directly for the common formats, else
 * through the composition. Called with the lock. */
static GstBuffer *blend_into(TextsubsOverlay *self, GstBuffer *buffer, const textsubs_draw_images *images)
{
    buffer = gst_buffer_make_writable(buffer);
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &self->video_info, buffer, GST_MAP_READWRITE)) {
        GST_WARNING_OBJECT(self, "cannot map the frame; left as it is");
        return buffer;
    }
    if (!textsubs_gst_blend_images(&frame, images)) {
        GstVideoOverlayComposition *composition = composition_of(self, images);
        if (composition) {
            gst_video_overlay_composition_blend(composition, &frame);
            gst_video_overlay_composition_unref(composition);
        }
    }
    gst_video_frame_unmap(&frame);
    return buffer;
}

static GstFlowReturn video_chain(GstPad *pad, GstObject *parent, GstBuffer *buffer)
{
    (void)pad;
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    GST_OBJECT_LOCK(self);
    const gboolean enable = self->enable;
    GST_OBJECT_UNLOCK(self);
    const gboolean track = track_coming(self);
    g_mutex_lock(&self->lock);
    wait_for_subtitles(self, buffer, track, enable);
    if (self->video_flushing || self->stopping) {
        g_mutex_unlock(&self->lock);
        gst_buffer_unref(buffer);
        return GST_FLOW_FLUSHING;
    }
    open_file(self);
    const textsubs_draw_images *images = enable ? frame_images(self, buffer) : NULL;
    GstVideoOverlayComposition *attached = NULL;
    if (images && self->attach_meta)
        attached = composition_of(self, images);
    else if (images && images->count > 0)
        buffer = blend_into(self, buffer, images);
    g_mutex_unlock(&self->lock);
    if (attached) {
        buffer = gst_buffer_make_writable(buffer);
        gst_buffer_add_video_overlay_composition_meta(buffer, attached);
        gst_video_overlay_composition_unref(attached);
    }
    return gst_pad_push(self->srcpad, buffer);
}

static gboolean video_event(GstPad *pad, GstObject *parent, GstEvent *event)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_CAPS: {
        GstCaps *caps;
        gst_event_parse_caps(event, &caps);
        const gboolean set = set_video_caps(self, caps);
        gst_event_unref(event);
        return set;
    }
    case GST_EVENT_SEGMENT:
        g_mutex_lock(&self->lock);
        gst_event_copy_segment(event, &self->video_segment);
        g_mutex_unlock(&self->lock);
        break;
    case GST_EVENT_TAG:
        add_attached_fonts(self, event);
        break;
    case GST_EVENT_FLUSH_START:
        g_mutex_lock(&self->lock);
        self->video_flushing = TRUE;
        g_cond_broadcast(&self->cond);
        g_mutex_unlock(&self->lock);
        break;
    case GST_EVENT_FLUSH_STOP:
        g_mutex_lock(&self->lock);
        self->video_flushing = FALSE;
        gst_segment_init(&self->video_segment, GST_FORMAT_TIME);
        g_clear_pointer(&self->composition, gst_video_overlay_composition_unref);
        g_mutex_unlock(&self->lock);
        break;
    default:
        break;
    }
    return gst_pad_event_default(pad, parent, event);
}

/* Events from downstream (seeks among them) go to the video only. */
static gboolean src_event(GstPad *pad, GstObject *parent, GstEvent *event)
{
    (void)pad;
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    return gst_pad_push_event(self->video_sinkpad, event);
}

static gboolean src_query(GstPad *pad, GstObject *parent, GstQuery *query)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    if (GST_QUERY_TYPE(query) == GST_QUERY_CAPS || GST_QUERY_TYPE(query) == GST_QUERY_ACCEPT_CAPS)
        return gst_pad_query_default(pad, parent, query);
    return gst_pad_peer_query(self->video_sinkpad, query);
}

/* The caps, each also with the composition meta (what the source pad may
 * send for them). */
static GstCaps *with_composition_variants(GstCaps *caps)
{
    GstCaps *meta = gst_caps_copy(caps);
    for (guint i = 0; i < gst_caps_get_size(meta); i++)
        gst_caps_set_features(meta, i,
                              gst_caps_features_new(GST_CAPS_FEATURE_META_GST_VIDEO_OVERLAY_COMPOSITION, NULL));
    return gst_caps_merge(gst_caps_copy(caps), meta);
}

/* Video caps are what downstream takes, in the formats blending knows. */
static gboolean video_query(GstPad *pad, GstObject *parent, GstQuery *query)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(parent);
    switch (GST_QUERY_TYPE(query)) {
    case GST_QUERY_CAPS: {
        GstCaps *filter;
        gst_query_parse_caps(query, &filter);
        GstCaps *template_caps = gst_pad_get_pad_template_caps(pad);
        GstCaps *downstream_filter = filter ? with_composition_variants(filter) : NULL;
        GstCaps *downstream = gst_pad_peer_query_caps(self->srcpad, downstream_filter);
        if (downstream_filter)
            gst_caps_unref(downstream_filter);
        /* Downstream's features (a composition meta) are the source pad's
         * concern: the frames that come in are plain. */
        GstCaps *plain = gst_caps_copy(downstream);
        for (guint i = 0; i < gst_caps_get_size(plain); i++)
            gst_caps_set_features(plain, i, NULL);
        GstCaps *result = gst_caps_intersect_full(template_caps, plain, GST_CAPS_INTERSECT_FIRST);
        if (filter) {
            GstCaps *filtered = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
            gst_caps_unref(result);
            result = filtered;
        }
        gst_query_set_caps_result(query, result);
        gst_caps_unref(result);
        gst_caps_unref(plain);
        gst_caps_unref(downstream);
        gst_caps_unref(template_caps);
        return TRUE;
    }
    case GST_QUERY_ACCEPT_CAPS: {
        GstCaps *caps;
        gst_query_parse_accept_caps(query, &caps);
        GstCaps *possible = gst_pad_query_caps(pad, caps);
        gst_query_set_accept_caps_result(query, gst_caps_can_intersect(possible, caps));
        gst_caps_unref(possible);
        return TRUE;
    }
    default:
        return gst_pad_query_default(pad, parent, query);
    }
}

/* ---- Object -------------------------------------------------------------- */

static void wake_streams(TextsubsOverlay *self)
{
    g_mutex_lock(&self->lock);
    self->stopping = TRUE;
    g_cond_broadcast(&self->cond);
    g_mutex_unlock(&self->lock);
}

static GstStateChangeReturn change_state(GstElement *element, GstStateChange transition)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(element);
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) {
        g_mutex_lock(&self->lock);
        reset_streams(self);
        g_mutex_unlock(&self->lock);
        if (!start_scene(self)) {
            GST_ELEMENT_ERROR(self, LIBRARY, INIT, ("The drawing library does not start"), (NULL));
            return GST_STATE_CHANGE_FAILURE;
        }
    }
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY)
        wake_streams(self);
    const GstStateChangeReturn result =
        GST_ELEMENT_CLASS(textsubs_overlay_parent_class)->change_state(element, transition);
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) {
        g_mutex_lock(&self->lock);
        reset_streams(self);
        textsubs_gst_scene_free(self->scene);
        self->scene = NULL;
        g_list_free_full(self->attached_fonts, (GDestroyNotify)gst_buffer_unref);
        self->attached_fonts = NULL;
        g_mutex_unlock(&self->lock);
    }
    return result;
}

/* Whether a file can still come: the video waits only while it can. */
static void subtitle_linked(GstPad *pad, GstPad *peer, gpointer user_data)
{
    (void)peer;
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(user_data);
    const gboolean linked = gst_pad_is_linked(pad);
    g_mutex_lock(&self->lock);
    self->subtitle_linked = linked;
    g_cond_broadcast(&self->cond);
    g_mutex_unlock(&self->lock);
}

static void set_property(GObject *object, guint id, const GValue *value, GParamSpec *spec)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(object);
    GST_OBJECT_LOCK(self);
    switch (id) {
    case PROP_ENABLE:
        self->enable = g_value_get_boolean(value);
        break;
    case PROP_FONT_DIR:
        g_free(self->font_dir);
        self->font_dir = g_value_dup_string(value);
        break;
    case PROP_FONT_FAMILY:
        g_free(self->font_family);
        self->font_family = g_value_dup_string(value);
        break;
    case PROP_SYSTEM_FONTS:
        self->system_fonts = g_value_get_boolean(value);
        break;
    case PROP_SUBTITLE_ENCODING:
        g_free(self->subtitle_encoding);
        self->subtitle_encoding = g_value_dup_string(value);
        break;
    case PROP_MAX_SIZE:
        self->max_size = g_value_get_uint64(value);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}

static void get_property(GObject *object, guint id, GValue *value, GParamSpec *spec)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(object);
    GST_OBJECT_LOCK(self);
    switch (id) {
    case PROP_ENABLE:
        g_value_set_boolean(value, self->enable);
        break;
    case PROP_FONT_DIR:
        g_value_set_string(value, self->font_dir);
        break;
    case PROP_FONT_FAMILY:
        g_value_set_string(value, self->font_family);
        break;
    case PROP_SYSTEM_FONTS:
        g_value_set_boolean(value, self->system_fonts);
        break;
    case PROP_SUBTITLE_ENCODING:
        g_value_set_string(value, self->subtitle_encoding);
        break;
    case PROP_MAX_SIZE:
        g_value_set_uint64(value, self->max_size);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
        break;
    }
    GST_OBJECT_UNLOCK(self);
}

static void finalize(GObject *object)
{
    TextsubsOverlay *self = TEXTSUBS_OVERLAY(object);
    g_clear_pointer(&self->composition, gst_video_overlay_composition_unref);
    gst_caps_replace(&self->subtitle_caps, NULL);
    g_list_free_full(self->attached_fonts, (GDestroyNotify)gst_buffer_unref);
    textsubs_gst_scene_free(self->scene);
    textsubs_gst_opened_file_clear(&self->opened);
    textsubs_gst_collector_clear(&self->collector);
    g_free(self->font_dir);
    g_free(self->font_family);
    g_free(self->subtitle_encoding);
    g_mutex_clear(&self->lock);
    g_cond_clear(&self->cond);
    G_OBJECT_CLASS(textsubs_overlay_parent_class)->finalize(object);
}

static void install_properties(GObjectClass *object_class)
{
    /* Fonts are read when the element starts (READY to PAUSED). */
    const GParamFlags flags = (GParamFlags)(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
    g_object_class_install_property(object_class, PROP_ENABLE,
                                    g_param_spec_boolean("enable", "Enable", "Draw the subtitles", TRUE, flags));
    g_object_class_install_property(
        object_class, PROP_FONT_DIR,
        g_param_spec_string("font-dir", "Font folder",
                            "Folder of font files to draw with besides the script's own and the system's, each "
                            "known by the family name inside it",
                            NULL, flags));
    g_object_class_install_property(
        object_class, PROP_FONT_FAMILY,
        g_param_spec_string("font-family", "Default font family",
                            "Family for text whose own font is found nowhere (unset: the system's default)", NULL,
                            flags));
    g_object_class_install_property(
        object_class, PROP_SYSTEM_FONTS,
        g_param_spec_boolean("system-fonts", "System fonts",
                             "Look for fonts among the system's too; off, only font-dir, the script's embedded "
                             "fonts and a film's font attachments are drawn with",
                             TRUE, flags));
    g_object_class_install_property(object_class, PROP_SUBTITLE_ENCODING, textsubs_gst_subtitle_encoding_param());
    g_object_class_install_property(object_class, PROP_MAX_SIZE, textsubs_gst_max_size_param());
}

static void textsubs_overlay_class_init(TextsubsOverlayClass *klass)
{
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    GstElementClass *element_class = GST_ELEMENT_CLASS(klass);
    object_class->set_property = set_property;
    object_class->get_property = get_property;
    object_class->finalize = finalize;
    install_properties(object_class);
    element_class->change_state = change_state;
    gst_element_class_add_static_pad_template(element_class, &video_sink_template);
    gst_element_class_add_static_pad_template(element_class, &subtitle_sink_template);
    gst_element_class_add_static_pad_template(element_class, &src_template);
    /* subtitleoverlay plugs renderers whose class names Overlay/Subtitle. */
    gst_element_class_set_static_metadata(
        element_class, "textsubs subtitle overlay", "Mixer/Video/Overlay/Subtitle",
        "Draws SubRip, SSA, ASS, MicroDVD and SAMI files and demuxed SubStation tracks on video: placement, "
        "karaoke, movement, fades and transforms",
        "textsubs");
    GST_DEBUG_CATEGORY_INIT(textsubs_overlay_debug, "textsubsoverlay", 0, "textsubs subtitle overlay");
}

static void textsubs_overlay_init(TextsubsOverlay *self)
{
    self->video_sinkpad = gst_pad_new_from_static_template(&video_sink_template, "video_sink");
    gst_pad_set_chain_function(self->video_sinkpad, video_chain);
    gst_pad_set_event_function(self->video_sinkpad, video_event);
    gst_pad_set_query_function(self->video_sinkpad, video_query);
    GST_PAD_SET_PROXY_ALLOCATION(self->video_sinkpad);
    gst_element_add_pad(GST_ELEMENT(self), self->video_sinkpad);

    self->subtitle_sinkpad = gst_pad_new_from_static_template(&subtitle_sink_template, "subtitle_sink");
    gst_pad_set_chain_function(self->subtitle_sinkpad, subtitle_chain);
    gst_pad_set_event_function(self->subtitle_sinkpad, subtitle_event);
    g_signal_connect(self->subtitle_sinkpad, "linked", G_CALLBACK(subtitle_linked), self);
    g_signal_connect(self->subtitle_sinkpad, "unlinked", G_CALLBACK(subtitle_linked), self);
    gst_element_add_pad(GST_ELEMENT(self), self->subtitle_sinkpad);

    self->srcpad = gst_pad_new_from_static_template(&src_template, "src");
    gst_pad_set_event_function(self->srcpad, src_event);
    gst_pad_set_query_function(self->srcpad, src_query);
    gst_element_add_pad(GST_ELEMENT(self), self->srcpad);

    self->enable = TRUE;
    self->system_fonts = TRUE;
    self->max_size = TEXTSUBS_GST_DEFAULT_MAX_SIZE;
    g_mutex_init(&self->lock);
    g_cond_init(&self->cond);
    textsubs_gst_collector_init(&self->collector);
    reset_streams(self);
}
