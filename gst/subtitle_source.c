/* SPDX-License-Identifier: MIT */
#include "subtitle_source.h"

#include <string.h>

#include "rate_line.h"
#include "zn_platform.h"
#include "zn_platform_ref.h"

/* SAMI entries carry this end: they last until the next one starts. */
#define NO_END_MS 0xFFFFFFFFu

struct TextsubsGstSource {
    ZNfile file;
    textsubs_context *handle;
    gboolean finished;      /* no entry left from the position on */
    gboolean has_rate_line; /* the file's first line is a MicroDVD rate line, never sent */
    textsubs_rate_line rate_line;
};

ZNstatus textsubs_gst_source_open(const guint8 *data, gsize size, const textsubs_profile *profile,
                                  gboolean rate_line, TextsubsGstSource **source_out)
{
    *source_out = NULL;
    if (size > G_MAXUINT32)
        return ZN_BAD_ARGUMENT;
    TextsubsGstSource *source = g_new0(TextsubsGstSource, 1);
    source->has_rate_line = rate_line && textsubs_find_rate_line(data, size, &source->rate_line);
    ZNstatus status = ZNOpenMemoryFile(data, (uint32_t)size, &source->file);
    if (status == ZN_OK)
        status = zntextsubs_open(source->file, profile, &source->handle);
    if (status != ZN_OK) {
        textsubs_gst_source_free(source);
        return status;
    }
    *source_out = source;
    return ZN_OK;
}

void textsubs_gst_source_free(TextsubsGstSource *source)
{
    if (!source)
        return;
    if (source->handle)
        zntextsubs_close(source->handle); /* a failed open may still hand out a handle */
    if (source->file)
        ZNCloseFile(source->file);
    g_free(source);
}

guint32 textsubs_gst_source_entry_count(const TextsubsGstSource *source)
{
    return source->handle->index_count;
}

textsubs_context *textsubs_gst_source_handle(TextsubsGstSource *source)
{
    return source->handle;
}

guint32 textsubs_gst_source_last_time(const TextsubsGstSource *source, gboolean *open_ended)
{
    guint32 last = 0, last_start = 0;
    *open_ended = FALSE;
    for (guint32 i = 0; i < source->handle->index_count; i++) {
        const textsubs_index_entry *entry = &source->handle->index[i];
        if (entry->start_ms >= last_start) {
            last_start = entry->start_ms;
            *open_ended = entry->end_ms == NO_END_MS;
        }
        last = MAX(last, entry->start_ms);
        if (entry->end_ms != NO_END_MS)
            last = MAX(last, entry->end_ms);
    }
    return last;
}

/* The end of the entry at position: its own, else the next entry's start. */
static void entry_end(const textsubs_context *handle, int32_t position, TextsubsGstEntry *entry)
{
    const textsubs_index_entry *current = &handle->index[position];
    guint32 end_ms = current->end_ms;
    entry->has_end = TRUE;
    if (end_ms == NO_END_MS) {
        if ((guint32)position + 1 >= handle->index_count) {
            entry->has_end = FALSE;
            return;
        }
        end_ms = handle->index[position + 1].start_ms;
    }
    entry->end_ms = MAX(end_ms, current->start_ms);
}

/* The last entry that starts at or before time_ms, -1 when none does. */
static int32_t last_started(textsubs_context *handle, guint32 time_ms)
{
    zntextsubs_seek(handle, time_ms < G_MAXUINT32 ? time_ms + 1 : time_ms);
    if (handle->index_position >= 0)
        return handle->index_position;
    return handle->index[0].start_ms > time_ms ? -1 : (int32_t)handle->index_count - 1;
}

static gboolean on_screen(const textsubs_context *handle, int32_t position, guint32 time_ms)
{
    TextsubsGstEntry entry;
    entry_end(handle, position, &entry);
    return !entry.has_end || entry.end_ms > time_ms;
}

/* Puts the position on entry target: the library's seek to its start lands
 * before it, at most a few entries of the same start away. */
static void position_at(textsubs_context *handle, int32_t target)
{
    zntextsubs_seek(handle, handle->index[target].start_ms);
    uint32_t end_ms = 0;
    while (handle->index_position < target && zntextsubs_next_entry(handle, &end_ms) == ZN_OK) {
    }
}

void textsubs_gst_source_seek(TextsubsGstSource *source, guint32 time_ms)
{
    textsubs_context *handle = source->handle;
    source->finished = handle->index_count == 0;
    if (source->finished)
        return;
    const int32_t last = last_started(handle, time_ms);
    if (last < 0) {
        zntextsubs_seek(handle, 0);
        return;
    }
    /* An earlier entry may still be on screen: a long one, or one that
     * overlaps. Reading goes on from the earliest; those that ended are
     * clipped away by the segment. */
    int32_t first = last;
    for (int32_t i = last - 1; i >= 0; i--) {
        if (on_screen(handle, i, time_ms))
            first = i;
    }
    position_at(handle, first);
}

gboolean textsubs_gst_source_next(TextsubsGstSource *source, const TextsubsGstTextOptions *options,
                                  TextsubsGstEntry *entry)
{
    memset(entry, 0, sizeof *entry);
    if (source->finished)
        return FALSE;
    textsubs_context *handle = source->handle;
    textsubs_raw_entry raw = {NULL, 0, 0};
    const ZNstatus status = zntextsubs_get_current_entry(handle, &raw);
    if (handle->index_position < 0 || (guint32)handle->index_position >= handle->index_count) {
        source->finished = TRUE;
        return FALSE;
    }
    const textsubs_index_entry *indexed = &handle->index[handle->index_position];
    entry->start_ms = indexed->start_ms;
    entry_end(handle, handle->index_position, entry);
    /* The last entry of a file may end with the file and still hold text;
     * an entry that cannot be read goes out without text. */
    const gboolean is_rate_line =
        source->has_rate_line && textsubs_is_rate_line_entry(&source->rate_line, indexed->file_offset);
    const gboolean has_text = raw.text && raw.text[0] && !is_rate_line;
    if (has_text && (status == ZN_OK || status == ZN_END_OF_DATA))
        entry->text = textsubs_gst_render_line_text(handle, raw.text, raw.start_ms, raw.end_ms, options);
    uint32_t end_ms = 0;
    source->finished = zntextsubs_next_entry(handle, &end_ms) != ZN_OK;
    return TRUE;
}

gboolean textsubs_gst_rate_hint(const guint8 *data, gsize size, guint32 *num, guint32 *den)
{
    textsubs_rate_line line;
    if (!textsubs_find_rate_line(data, size, &line))
        return FALSE;
    *num = line.num;
    *den = line.den;
    return TRUE;
}
