/* SPDX-License-Identifier: MIT */
/*
 * How far a demuxed subtitle track has come, in running time. Its events
 * come in order of their start, on a thread of their own and often after
 * the video frames they cover; a frame is drawn once the track has come
 * past the frame's time: an event that lasts beyond it has come, or a gap
 * that ends beyond it. A demuxer sends a sparse track's gaps only some way
 * after the end of its last event, so a frame inside an event goes on at
 * once (waiting there for the next event could need more video queued than
 * there is room for).
 */
#ifndef TEXTSUBS_GST_TRACK_POSITION_H
#define TEXTSUBS_GST_TRACK_POSITION_H

#include <gst/gst.h>

G_BEGIN_DECLS

typedef struct {
    GstClockTime reached; /* running time; GST_CLOCK_TIME_NONE before anything came */
} TextsubsGstTrackPosition;

void textsubs_gst_track_position_reset(TextsubsGstTrackPosition *position);

/* time (an event's or a gap's end) in the track's segment; never moves the
 * position back. Times before the segment count as its start; an invalid
 * time or a segment not in time counts as nothing. */
void textsubs_gst_track_position_advance(TextsubsGstTrackPosition *position, const GstSegment *segment,
                                         GstClockTime time);

/* Where an event buffer ends (its start without a duration) and where a
 * gap event ends (its start plus its duration, if it has one). */
GstClockTime textsubs_gst_event_end(GstBuffer *event);
GstClockTime textsubs_gst_gap_end(GstEvent *gap);

/* Whether the track is past running_time; TRUE for an invalid time (a
 * frame outside its segment is drawn at once). */
gboolean textsubs_gst_track_position_past(const TextsubsGstTrackPosition *position, GstClockTime running_time);

G_END_DECLS

#endif
