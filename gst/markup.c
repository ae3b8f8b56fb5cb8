/* SPDX-License-Identifier: MIT */
#include "markup.h"

#include <string.h>

/* Room for the longest line the library renders, with its line breaks. */
#define RENDER_OUTPUT_SIZE (2 * TEXTSUBS_ENTRY_TEXT_SIZE)
#define PANGO_UNITS_PER_POINT 1024u
#define PANGO_ALPHA_OPAQUE 65535u
#define RECORD_ALPHA_OPAQUE 255u

/* The subtitle's text as valid UTF-8: the element hands the library UTF-8,
 * and a byte that still is not becomes U+FFFD. */
static gchar *as_utf8(const char *bytes, gsize length)
{
    return g_utf8_make_valid(bytes, (gssize)length);
}

/* The bytes are made valid first because g_markup_escape_text expects valid UTF-8. That step also
   ends the string with a NUL, hence the length of -1, so bytes may be a slice from the middle of a
   longer text. */
static void append_escaped(GString *markup, const char *bytes, gsize length)
{
    gchar *text = as_utf8(bytes, length);
    gchar *escaped = g_markup_escape_text(text, -1);
    g_string_append(markup, escaped);
    g_free(escaped);
    g_free(text);
}

/* Writes the attribute only if this one flag differs from the plain style. The off value matters
   when the plain style has the flag and the run lacks it: a non-bold run over a bold plain style
   gets weight "normal". */
static void append_flag(GString *attributes, guint8 flags, guint8 plain_flags, guint8 flag, const char *attribute,
                        const char *on, const char *off)
{
    if ((flags & flag) != (plain_flags & flag))
        g_string_append_printf(attributes, " %s=\"%s\"", attribute, (flags & flag) ? on : off);
}

/* A missing name and an empty one count as the same font; the comparison is case-sensitive. */
static gboolean same_font(const char *a, const char *b)
{
    return g_strcmp0(a ? a : "", b ? b : "") == 0;
}

/* The span attributes of a run's look where it differs from the plain style. */
static void append_attributes(GString *attributes, const textsubs_run_state *state,
                              const TextsubsGstTextOptions *options)
{
    const textsubs_style *plain = options->plain;
    const guint32 colour = state->primary_colour;
    /* The low 24 bits are red, green and blue in the order the hexadecimal notation wants; the top
       byte is alpha and is compared separately below. */
    if ((colour & 0xFFFFFFu) != (plain->primary_colour & 0xFFFFFFu))
        g_string_append_printf(attributes, " foreground=\"#%06X\"", (unsigned)(colour & 0xFFFFFFu));
    const guint32 alpha = colour >> 24;
    if (alpha != plain->primary_colour >> 24) {
        /* Pango takes 1..65535; an invisible run keeps the least it can. */
        const guint32 pango_alpha = MAX(1u, alpha * PANGO_ALPHA_OPAQUE / RECORD_ALPHA_OPAQUE);
        g_string_append_printf(attributes, " fgalpha=\"%u\"", (unsigned)pango_alpha);
    }
    append_flag(attributes, state->flags, plain->flags, STYLE_FLAG_BOLD, "weight", "bold", "normal");
    append_flag(attributes, state->flags, plain->flags, STYLE_FLAG_ITALIC, "style", "italic", "normal");
    append_flag(attributes, state->flags, plain->flags, STYLE_FLAG_UNDERLINE, "underline", "single", "none");
    append_flag(attributes, state->flags, plain->flags, STYLE_FLAG_STRIKEOUT, "strikethrough", "true", "false");
    /* An empty name or a zero size adds no attribute, so the run keeps the overlay's default for
       it. */
    if (state->font_name && state->font_name[0] && !same_font(state->font_name, plain->font_name)) {
        g_string_append(attributes, " font_family=\"");
        append_escaped(attributes, state->font_name, strlen(state->font_name));
        g_string_append_c(attributes, '"');
    }
    if (state->font_size != 0 && state->font_size != plain->font_size) {
        /* The cap comes before the multiplication, so the product is at most 1024 * 1024 and
           cannot overflow. A size of 20 is written as 20480. */
        const guint32 points = MIN(state->font_size, TEXTSUBS_GST_MAX_FONT_SIZE);
        g_string_append_printf(attributes, " size=\"%u\"", (unsigned)(points * PANGO_UNITS_PER_POINT));
    }
}

/* The markup being built: runs of the same look share one span. */
typedef struct {
    GString *markup;
    GString *open; /* attributes of the span being written; empty: no span */
} MarkupWriter;

/* Clearing the attributes records that no span is open, so a second call in a row writes nothing. */
static void close_span(MarkupWriter *writer)
{
    if (writer->open->len)
        g_string_append(writer->markup, "</span>");
    g_string_truncate(writer->open, 0);
}

/* A NULL state stands for text outside the runs: its attributes stay empty, so it is written
   without a span. */
static void append_run(MarkupWriter *writer, const char *text, gsize start, gsize end,
                       const textsubs_run_state *state, const TextsubsGstTextOptions *options)
{
    GString *attributes = g_string_new(NULL);
    if (state)
        append_attributes(attributes, state, options);
    /* Comparing the strings is enough to recognise the same look, because append_attributes writes
       attributes in a fixed order. Neighbouring runs that match go on in the span already open. */
    if (!g_string_equal(attributes, writer->open)) {
        close_span(writer);
        if (attributes->len)
            g_string_append_printf(writer->markup, "<span%s>", attributes->str);
        g_string_assign(writer->open, attributes->str);
    }
    append_escaped(writer->markup, text + start, end - start);
    g_string_free(attributes, TRUE);
}

/* Walks the runs in order, with done as the end of the text written so far, so each byte is
   written once. With 10 bytes of text and runs 0..4 and 6..12, it writes 0..4 styled, 4..6 plain
   and 6..10 styled. */
static gchar *markup_text(const char *text, gsize text_length, const textsubs_line *line,
                          const TextsubsGstTextOptions *options)
{
    MarkupWriter writer = {g_string_sized_new(text_length * 2), g_string_new(NULL)};
    gsize done = 0;
    /* The index stays below TEXTSUBS_MAX_SEGMENTS even if the line reports more runs. */
    const guint32 count = MIN(line->segment_count, (guint32)TEXTSUBS_MAX_SEGMENTS);
    for (guint32 i = 0; i < count; i++) {
        const textsubs_segment *run = line->segments[i];
        if (!run)
            continue;
        /* A run that overlaps earlier ones loses the part already written: after 0..4, a run 2..6
           adds only 4..6. */
        const gsize start = MAX((gsize)run->text_start, done);
        const gsize end = MIN((gsize)run->text_end, text_length);
        if (start >= end)
            continue;
        if (start > done)
            append_run(&writer, text, done, start, NULL, options);
        append_run(&writer, text, start, end, &run->state, options);
        done = end;
    }
    /* Covers the text after the last run, or the whole text when no run applies. */
    if (done < text_length)
        append_run(&writer, text, done, text_length, NULL, options);
    close_span(&writer);
    g_string_free(writer.open, TRUE);
    return g_string_free(writer.markup, FALSE);
}

gchar *textsubs_gst_line_text(const char *text, gsize text_length, const textsubs_line *line,
                              const TextsubsGstTextOptions *options)
{
    /* Plain text is not escaped, as no markup parser will read it; the runs and the plain style
       are not looked at. */
    if (!options->markup)
        return as_utf8(text, text_length);
    return markup_text(text, text_length, line, options);
}

/* The renderer cuts the text it is given in place: it renders a copy, which
 * the runs' font names may point into until the text is built. */
gchar *textsubs_gst_render_line_text(textsubs_context *handle, const char *text, guint32 start_ms, guint32 end_ms,
                                     const TextsubsGstTextOptions *options)
{
    gchar *copy = g_strdup(text);
    gchar *out = g_malloc(RENDER_OUTPUT_SIZE);
    /* The record starts zeroed because it goes to textsubs_free_runs below even when rendering
       fails. */
    textsubs_line *line = g_new0(textsubs_line, 1);
    out[0] = '\0';
    gchar *built = NULL;
    if (zntextsubs_process_line(handle, copy, out, RENDER_OUTPUT_SIZE, line, 0, start_ms, end_ms) == ZN_OK) {
        /* The bound keeps the scan inside the buffer even if no NUL is found. */
        const gsize length = strnlen(out, RENDER_OUTPUT_SIZE - 1);
        if (length > 0)
            built = textsubs_gst_line_text(out, length, line, options);
    }
    /* Runs are released before the record that holds them, and only once the text is built, since
       built shares no memory with them. */
    textsubs_free_runs(line);
    g_free(line);
    g_free(out);
    g_free(copy);
    return built;
}
