/* SPDX-License-Identifier: MIT */
/*
 * What textsubsoverlay draws: the lines on screen at a time, from a whole
 * file opened with the library or from the events of a demuxed SubStation
 * track, drawn by the drawing library at the video's size. One thread at a
 * time.
 */
#ifndef TEXTSUBS_GST_OVERLAY_SCENE_H
#define TEXTSUBS_GST_OVERLAY_SCENE_H

#include <glib.h>

#include "textsubs.h"
#include "textsubs_draw.h"

G_BEGIN_DECLS

typedef struct TextsubsGstScene TextsubsGstScene;

/* NULL when the drawing library does not start. */
TextsubsGstScene *textsubs_gst_scene_new(void);
void textsubs_gst_scene_free(TextsubsGstScene *scene);

/* Registers every font file in the folder (unreadable ones are skipped);
 * the number registered. */
guint textsubs_gst_scene_add_font_dir(TextsubsGstScene *scene, const char *folder);
/* Registers a font held in memory (a film's attachment); FALSE when it is
 * no font the drawing library reads. */
gboolean textsubs_gst_scene_add_font_memory(TextsubsGstScene *scene, const guint8 *data, gsize size);
/* Whether fonts are looked for among the system's too (on in a new scene). */
void textsubs_gst_scene_use_system_fonts(TextsubsGstScene *scene, gboolean on);
/* The font for text whose own is found nowhere; NULL: the drawing
 * library's own choice. */
void textsubs_gst_scene_set_default_font(TextsubsGstScene *scene, const char *family);

/* Lines from a file's handle, borrowed until the next use_* or reset. */
void textsubs_gst_scene_use_file(TextsubsGstScene *scene, textsubs_context *handle);
/* Lines from a track's events, read with the script header (format
 * TEXTSUBS_FORMAT_SSA or _ASS) on a handle without a file. FALSE when no
 * handle can be opened. */
gboolean textsubs_gst_scene_use_track(TextsubsGstScene *scene, guint32 format, const guint8 *header, gsize size);
/* One event of the track: its line without the "Dialogue:" prefix
 * ("ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect,
 * Text"), kept until time passes its end; the same event again is kept
 * once. */
void textsubs_gst_scene_add_event(TextsubsGstScene *scene, const guint8 *line, gsize size, guint32 start_ms,
                                  guint32 end_ms);
/* Forgets the track's events (a flush). */
void textsubs_gst_scene_clear_events(TextsubsGstScene *scene);
/* No lines from anywhere. */
void textsubs_gst_scene_reset(TextsubsGstScene *scene);

/* The lines on screen at time_ms, drawn into a width x height frame; the
 * list belongs to the scene until the next draw. An empty list when there
 * is nothing to draw or the size is out of range. */
const textsubs_draw_images *textsubs_gst_scene_draw(TextsubsGstScene *scene, guint32 width, guint32 height,
                                                    guint32 time_ms);

G_END_DECLS

#endif
