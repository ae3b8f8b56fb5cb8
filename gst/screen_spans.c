/* SPDX-License-Identifier: MIT */
#include "screen_spans.h"

#include <string.h>

void textsubs_gst_screen_clear(TextsubsGstScreen *screen)
{
    for (guint i = 0; i < screen->shown_count; i++)
        g_free(screen->shown[i].text);
    if (screen->has_coming)
        g_free(screen->coming.text);
    memset(screen, 0, sizeof *screen);
}

static GstClockTime entry_stop(const TextsubsGstEntry *entry, GstClockTime start, GstClockTime open_duration)
{
    if (entry->has_end)
        return (GstClockTime)entry->end_ms * GST_MSECOND;
    /* Short of GST_CLOCK_TIME_NONE, which is no time. */
    const GstClockTime latest = GST_CLOCK_TIME_NONE - 1;
    return open_duration > latest - start ? latest : start + open_duration;
}

/* Reads on to the next entry with text, unless one is waiting already. */
static void read_coming(TextsubsGstScreen *screen, TextsubsGstSource *source, const TextsubsGstTextOptions *options,
                        GstClockTime open_duration)
{
    TextsubsGstEntry entry;
    while (!screen->has_coming && textsubs_gst_source_next(source, options, &entry)) {
        if (!entry.text)
            continue;
        const GstClockTime start = (GstClockTime)entry.start_ms * GST_MSECOND;
        screen->coming = (TextsubsGstSpan){start, entry_stop(&entry, start, open_duration), entry.text};
        screen->has_coming = TRUE;
    }
}

/* A file whose index is not in start order (a SAMI file's syncs may go
 * back) can give an entry that starts before the span: it waits until the
 * screen is empty and goes on from its own start, as it would alone. */
static gboolean coming_now(const TextsubsGstScreen *screen)
{
    return screen->has_coming && screen->coming.start == screen->at;
}

/* Shows every entry that starts at the span's start. */
static void show_starting(TextsubsGstScreen *screen, TextsubsGstSource *source,
                          const TextsubsGstTextOptions *options, GstClockTime open_duration)
{
    read_coming(screen, source, options, open_duration);
    while (coming_now(screen)) {
        if (screen->shown_count < TEXTSUBS_GST_MAX_ON_SCREEN)
            screen->shown[screen->shown_count++] = screen->coming;
        else
            g_free(screen->coming.text);
        screen->has_coming = FALSE;
        read_coming(screen, source, options, open_duration);
    }
}

/* The end of the span from screen->at: the first end of a shown entry, or
 * the next start after it. */
static GstClockTime span_stop(const TextsubsGstScreen *screen)
{
    const gboolean cuts = screen->has_coming && screen->coming.start > screen->at;
    GstClockTime stop = cuts ? screen->coming.start : GST_CLOCK_TIME_NONE;
    for (guint i = 0; i < screen->shown_count; i++)
        stop = MIN(stop, screen->shown[i].stop);
    return stop;
}

static gchar *joined_texts(const TextsubsGstScreen *screen)
{
    gsize length = 0;
    for (guint i = 0; i < screen->shown_count; i++)
        length += strlen(screen->shown[i].text) + 1;
    gchar *text = g_malloc(length);
    gchar *cursor = text;
    for (guint i = 0; i < screen->shown_count; i++) {
        if (i > 0)
            *cursor++ = '\n';
        const gsize size = strlen(screen->shown[i].text);
        memcpy(cursor, screen->shown[i].text, size);
        cursor += size;
    }
    *cursor = '\0';
    return text;
}

/* Takes away the entries that end at or before time, keeping the order. */
static void hide_ended(TextsubsGstScreen *screen, GstClockTime time)
{
    guint kept = 0;
    for (guint i = 0; i < screen->shown_count; i++) {
        if (screen->shown[i].stop <= time)
            g_free(screen->shown[i].text);
        else
            screen->shown[kept++] = screen->shown[i];
    }
    screen->shown_count = kept;
}

gboolean textsubs_gst_screen_next(TextsubsGstScreen *screen, TextsubsGstSource *source,
                                  const TextsubsGstTextOptions *options, GstClockTime open_duration,
                                  TextsubsGstSpan *span)
{
    memset(span, 0, sizeof *span);
    read_coming(screen, source, options, open_duration);
    if (screen->shown_count == 0) {
        if (!screen->has_coming)
            return FALSE;
        screen->at = screen->coming.start;
    }
    show_starting(screen, source, options, open_duration);
    /* An entry that ends where it starts goes out as a span of no length,
     * as it would alone. */
    const GstClockTime stop = span_stop(screen);
    *span = (TextsubsGstSpan){screen->at, stop, joined_texts(screen)};
    screen->at = stop;
    hide_ended(screen, stop);
    return TRUE;
}
