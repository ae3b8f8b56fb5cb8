/* SPDX-License-Identifier: MIT */
#include "subtitle_source.h"

#include <string.h>

#include "zn_platform.h"
#include "zn_platform_ref.h"

/* Room for the longest entry the library hands out, with its line breaks. */
#define OUTPUT_SIZE (2 * TEXTSUBS_ENTRY_TEXT_SIZE)
/* SAMI entries carry this end: they last until the next one starts. */
#define NO_END_MS 0xFFFFFFFFu
/* A first line starts after at most a UTF-8 byte order mark. */
#define FIRST_LINE_MAX_OFFSET 3u

struct TextsubsGstSource {
    ZNfile file;
    textsubs_context *handle;
    gboolean finished;  /* no entry left from the position on */
    gboolean rate_line; /* the entry of the first line is the MicroDVD rate */
    textsubs_line line;
    char out[OUTPUT_SIZE];
};

ZNstatus textsubs_gst_source_open(const guint8 *data, gsize size, const textsubs_profile *profile,
                                  gboolean rate_line, TextsubsGstSource **source_out)
{
    *source_out = NULL;
    if (size > G_MAXUINT32)
        return ZN_BAD_ARGUMENT;
    TextsubsGstSource *source = g_new0(TextsubsGstSource, 1);
    source->rate_line = rate_line;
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

static void free_runs(textsubs_line *line)
{
    for (uint32_t i = 0; i < line->segment_count; i++) {
        textsubs_segment *run = line->segments[i];
        for (uint32_t t = 0; t < run->transform_count; t++)
            ZNFree(run->transforms[t]);
        ZNFree(run);
    }
    line->segment_count = 0;
}

/* The entry's text through the renderer, which cuts the text it is given in
 * place: it renders a copy, which the runs' font names may point into until
 * the markup is built. */
static gchar *render(TextsubsGstSource *source, const textsubs_raw_entry *raw, const TextsubsGstTextOptions *options)
{
    gchar *line_text = g_strdup(raw->text);
    memset(&source->line, 0, sizeof source->line);
    source->out[0] = '\0';
    const ZNstatus status = zntextsubs_process_line(source->handle, line_text, source->out, OUTPUT_SIZE,
                                                    &source->line, 0, raw->start_ms, raw->end_ms);
    gchar *text = NULL;
    if (status == ZN_OK) {
        const gsize length = strnlen(source->out, OUTPUT_SIZE - 1);
        if (length > 0)
            text = textsubs_gst_line_text(source->out, length, &source->line, options);
    }
    free_runs(&source->line);
    g_free(line_text);
    return text;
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
    const gboolean is_rate_line = source->rate_line && indexed->file_offset <= FIRST_LINE_MAX_OFFSET;
    const gboolean has_text = raw.text && raw.text[0] && !is_rate_line;
    if (has_text && (status == ZN_OK || status == ZN_END_OF_DATA))
        entry->text = render(source, &raw, options);
    uint32_t end_ms = 0;
    source->finished = zntextsubs_next_entry(handle, &end_ms) != ZN_OK;
    return TRUE;
}

/* "{0}" or "{1}" at *text. */
static gboolean skip_hint_frame(const char **text, const char *end)
{
    const char *p = *text;
    if (end - p < 3 || p[0] != '{' || (p[1] != '0' && p[1] != '1') || p[2] != '}')
        return FALSE;
    *text = p + 3;
    return TRUE;
}

#define MAX_RATE_DECIMALS 6u

static gboolean parse_unsigned(const char *p, const char *end, guint64 *value)
{
    if (p >= end)
        return FALSE;
    *value = 0;
    for (; p < end; p++) {
        if (*p < '0' || *p > '9')
            return FALSE;
        *value = *value * 10 + (guint64)(*p - '0');
        if (*value > G_MAXUINT32)
            return FALSE;
    }
    return TRUE;
}

static gboolean parse_rate(const char *p, const char *end, guint32 *num, guint32 *den)
{
    const char *slash = memchr(p, '/', (size_t)(end - p));
    const char *dot = memchr(p, '.', (size_t)(end - p));
    guint64 n = 0, d = 1;
    if (slash) {
        if (!parse_unsigned(p, slash, &n) || !parse_unsigned(slash + 1, end, &d))
            return FALSE;
    } else if (dot) {
        guint64 whole = 0, fraction = 0;
        const gsize decimals = (gsize)(end - dot - 1);
        if (decimals == 0 || decimals > MAX_RATE_DECIMALS || !parse_unsigned(p, dot, &whole) ||
            !parse_unsigned(dot + 1, end, &fraction))
            return FALSE;
        for (gsize i = 0; i < decimals; i++)
            d *= 10;
        n = whole * d + fraction;
        if (n > G_MAXUINT32)
            return FALSE;
    } else if (!parse_unsigned(p, end, &n)) {
        return FALSE;
    }
    if (n == 0 || d == 0)
        return FALSE;
    *num = (guint32)n;
    *den = (guint32)d;
    return TRUE;
}

gboolean textsubs_gst_rate_hint(const guint8 *data, gsize size, guint32 *num, guint32 *den)
{
    static const char byte_order_mark[] = "\xEF\xBB\xBF";
    const char *text = (const char *)data;
    const char *end = text + size;
    const char *line_end = memchr(text, '\n', size);
    if (line_end)
        end = line_end;
    if (end - text >= 3 && memcmp(text, byte_order_mark, 3) == 0)
        text += 3;
    if (!skip_hint_frame(&text, end) || !skip_hint_frame(&text, end))
        return FALSE;
    while (end > text && (end[-1] == '\r' || end[-1] == ' ' || end[-1] == '\t'))
        end--;
    return parse_rate(text, end, num, den);
}
