/* SPDX-License-Identifier: MIT */
#include "track_position.h"

/* Tracks the furthest running time reached: the end helpers turn a buffer or gap into a segment
   time, advance maps it to running time and keeps the maximum, and past compares a frame with it. */
void textsubs_gst_track_position_reset(TextsubsGstTrackPosition *position)
{
    position->reached = GST_CLOCK_TIME_NONE;
}

void textsubs_gst_track_position_advance(TextsubsGstTrackPosition *position, const GstSegment *segment,
                                         GstClockTime time)
{
    if (segment->format != GST_FORMAT_TIME || !GST_CLOCK_TIME_IS_VALID(time))
        return;
    guint64 running_time = 0;
    const int sign = gst_segment_to_running_time_full(segment, GST_FORMAT_TIME, time, &running_time);
    if (sign == 0)
        return;
    /* A negative sign leaves the distance before zero in running_time; kept as is, 2 s before zero
       would count as 2 s reached. */
    if (sign < 0)
        running_time = 0;
    /* NONE is the largest guint64, so without the validity test no first time would exceed it. */
    if (!GST_CLOCK_TIME_IS_VALID(position->reached) || running_time > position->reached)
        position->reached = running_time;
}

/* start + duration, saturated below GST_CLOCK_TIME_NONE (the duration may
 * be anything upstream sends). */
static GstClockTime end_of(GstClockTime start, GstClockTime duration)
{
    if (!GST_CLOCK_TIME_IS_VALID(start) || !GST_CLOCK_TIME_IS_VALID(duration))
        return start;
    /* With start 10 and duration G_MAXUINT64 - 1, the sum stops at G_MAXUINT64 - 1 instead of
       wrapping to 8. */
    return start + MIN(duration, G_MAXUINT64 - 1 - start);
}

GstClockTime textsubs_gst_event_end(GstBuffer *event)
{
    return end_of(GST_BUFFER_PTS(event), GST_BUFFER_DURATION(event));
}

GstClockTime textsubs_gst_gap_end(GstEvent *gap)
{
    GstClockTime start = GST_CLOCK_TIME_NONE, duration = GST_CLOCK_TIME_NONE;
    gst_event_parse_gap(gap, &start, &duration);
    return end_of(start, duration);
}

gboolean textsubs_gst_track_position_past(const TextsubsGstTrackPosition *position, GstClockTime running_time)
{
    if (!GST_CLOCK_TIME_IS_VALID(running_time))
        return TRUE;
    /* Strictly greater: an event ending exactly at the frame's time does not cover it. */
    return GST_CLOCK_TIME_IS_VALID(position->reached) && position->reached > running_time;
}
