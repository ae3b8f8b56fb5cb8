/* SPDX-License-Identifier: MIT */
/* textsubsparse between appsrc and appsink: times, text, negotiation,
 * seeking, the size limit, unreadable files and hostile bytes; in a harness:
 * when it opens the file and the events it sends. */
#include <gst/app/gstappsrc.h>
#include <gst/check/gstcheck.h>
#include <gst/check/gstharness.h>
#include <stdio.h>
#include <string.h>

#include "diagnose_bridge.h"
#include "element_run.h"
#include "fuzz_seeds.h"
#include "screen_spans.h"
#include "textsubs.h"

#define SUBRIP_CAPS "application/x-subtitle"
#define NO_SEEK -1

static gchar *sample_path(const char *name)
{
    return g_build_filename(TEXTSUBS_SAMPLES_DIR, name, NULL);
}

static void assert_all_markup_valid(const ElementRun *run)
{
    for (guint i = 0; i < run->texts->len; i++) {
        const char *text = g_ptr_array_index(run->texts, i);
        fail_unless(element_run_markup_is_valid(text), "not valid markup: %s", text);
    }
}

/* The file's bytes as written in form: NULL as they are, else a Unicode
 * form with its byte-order mark. */
static GBytes *encoded(const char *text, const char *form)
{
    if (!form)
        return g_bytes_new(text, strlen(text));
    gsize size = 0;
    gchar *wide = g_convert(text, -1, form, "UTF-8", NULL, &size, NULL);
    fail_unless(wide != NULL);
    const gboolean little = strcmp(form, "UTF-16LE") == 0;
    GByteArray *bytes = g_byte_array_new();
    g_byte_array_append(bytes, (const guint8 *)(little ? "\xFF\xFE" : "\xFE\xFF"), 2);
    g_byte_array_append(bytes, (const guint8 *)wide, (guint)size);
    g_free(wide);
    return g_byte_array_free_to_bytes(bytes);
}

/* Every bundled sample: each buffer's start and duration, the first text. */
static const struct {
    const char *file;
    const char *caps;
    const char *times;
    const char *first_text;
} samples[] = {
    {"sample.srt", SUBRIP_CAPS, "1000+2500 4000+2000 7250+1750", "Hello, <span style=\"italic\">world</span>!"},
    {"sample.sub", SUBRIP_CAPS, "1000+2000 4000+2000 7000+2000", "<span style=\"italic\">Hello\nworld</span>"},
    /* The &nbsp; entry at 3 s clears the screen and sends no text; the last
     * entry has no end and lasts last-duration (5 s). */
    {"sample.smi", "application/x-subtitle-sami", "1000+2000 4000+5000", "Hello\nworld"},
    {"sample.ssa", "application/x-ssa", "1000+2000 3500+2500 6500+2500",
     "<span foreground=\"#FFFF00\" style=\"italic\" font_family=\"Times New Roman\" size=\"32768\">THE QUIET "
     "ORCHARD</span>"},
    /* The sign over the dialogue goes out with it, span by span. */
    {"sample.ass", "application/x-ass", "1000+1000 2000+2000 4000+500 4500+1500 6000+1000 8000+4000 12000+4000 16500+2500",
     "<span font_family=\"DejaVu Sans\" size=\"49152\">The lamp has not gone out in forty years.</span>"},
    {"karaoke.ass", "application/x-ass", "1000+4000 6000+4000 11000+3000",
     "<span foreground=\"#FFD0A0\" weight=\"bold\" font_family=\"Serif\" size=\"30720\">Karaoke</span>"},
};

GST_START_TEST(test_samples)
{
    for (guint i = 0; i < G_N_ELEMENTS(samples); i++) {
        gchar *path = sample_path(samples[i].file);
        const ElementRunOptions options = {samples[i].caps, NULL, NULL, NO_SEEK};
        ElementRun *run = element_run_file(path, &options);
        fail_unless(run->error == NULL, "%s: %s", samples[i].file, run->error);
        fail_unless_equals_string(run->times->str, samples[i].times);
        fail_unless(run->texts->len > 0, "%s: no buffer", samples[i].file);
        fail_unless_equals_string(g_ptr_array_index(run->texts, 0), samples[i].first_text);
        assert_all_markup_valid(run);
        element_run_free(run);
        g_free(path);
    }
}
GST_END_TEST;

/* Without caps the format comes from the content; the format property wins over the caps. */
GST_START_TEST(test_format_choice)
{
    static const struct {
        const char *file;
        const char *caps;
        const char *properties;
        const char *times;
    } cases[] = {
        {"sample.ass", NULL, NULL, "1000+1000 2000+2000 4000+500 4500+1500 6000+1000 8000+4000 12000+4000 16500+2500"},
        {"sample.smi", NULL, NULL, "1000+2000 4000+5000"},
        {"sample.sub", NULL, "format=microdvd video-fps=50/1", "500+1000 2000+1000 3500+1000"},
        {"sample.srt", "application/x-ass", "format=srt", "1000+2500 4000+2000 7250+1750"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        gchar *path = sample_path(cases[i].file);
        const ElementRunOptions options = {cases[i].caps, cases[i].properties, NULL, NO_SEEK};
        ElementRun *run = element_run_file(path, &options);
        fail_unless(run->error == NULL, "%s: %s", cases[i].file, run->error);
        fail_unless_equals_string(run->times->str, cases[i].times);
        element_run_free(run);
        g_free(path);
    }
}
GST_END_TEST;

/* The MicroDVD frame rate: the file's rate line (which is no subtitle and
 * never sent, even when its frames give it a duration), the property, a
 * framerate in the caps, else 25/1. */
GST_START_TEST(test_microdvd_rate)
{
    static const struct {
        const char *text;
        const char *caps;
        const char *properties;
        const char *times;
    } cases[] = {
        {"{25}{75}x\n", SUBRIP_CAPS, NULL, "1000+2000"},
        {"{25}{75}x\n", SUBRIP_CAPS, "video-fps=50/1", "500+1000"},
        {"{1}{1}50\n{25}{75}x\n", SUBRIP_CAPS, NULL, "500+1000"},
        {"\xEF\xBB\xBF{1}{1}23.976\n{24}{48}x\n", SUBRIP_CAPS, NULL, "1001+1001"},
        {"{0}{1}50\r\n{25}{75}x\n", SUBRIP_CAPS, NULL, "500+1000"},
        {"{1}{1}50\n{25}{75}x\n", SUBRIP_CAPS, "video-fps=25/1", "500+1000"},
        {"{25}{75}x\n", SUBRIP_CAPS ", framerate=(fraction)50/1", NULL, "500+1000"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const ElementRunOptions options = {cases[i].caps, cases[i].properties, NULL, NO_SEEK};
        ElementRun *run = element_run((const guint8 *)cases[i].text, strlen(cases[i].text), &options);
        fail_unless(run->error == NULL, "case %u: %s", i, run->error);
        fail_unless_equals_string(run->times->str, cases[i].times);
        element_run_free(run);
    }
}
GST_END_TEST;

/* Pango markup when downstream takes it, plain UTF-8 when it takes only that. */
GST_START_TEST(test_negotiation)
{
    static const struct {
        const char *sink_caps;
        const char *format;
        const char *second_text;
    } cases[] = {
        {NULL, "pango-markup", "<span weight=\"bold\">Two</span> lines\nof <span foreground=\"#FF8000\">text</span>"},
        {"text/x-raw,format=pango-markup", "pango-markup",
         "<span weight=\"bold\">Two</span> lines\nof <span foreground=\"#FF8000\">text</span>"},
        {"text/x-raw,format=utf8", "utf8", "Two lines\nof text"},
    };
    gchar *path = sample_path("sample.srt");
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const ElementRunOptions options = {SUBRIP_CAPS, NULL, cases[i].sink_caps, NO_SEEK};
        ElementRun *run = element_run_file(path, &options);
        fail_unless(run->error == NULL, "%s", run->error);
        fail_unless_equals_string(run->output_format, cases[i].format);
        fail_unless_equals_int(run->texts->len, 3);
        fail_unless_equals_string(g_ptr_array_index(run->texts, 1), cases[i].second_text);
        element_run_free(run);
    }
    g_free(path);
}
GST_END_TEST;

/* A flushing seek resumes with the entry on screen at the target, clipped;
 * the position and duration queries answer in time. */
GST_START_TEST(test_flushing_seek)
{
    static const struct {
        gint64 seek_ms;
        const char *times;
    } cases[] = {
        {0, "1000+2500 4000+2000 7250+1750"},
        {2000, "2000+1500 4000+2000 7250+1750"},
        {4500, "4500+1500 7250+1750"},
        {3700, "4000+2000 7250+1750"}, /* between entries: nothing on screen */
        {8000, "8000+1000"},           /* past every start: the last entry */
    };
    gchar *path = sample_path("sample.srt");
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const ElementRunOptions options = {SUBRIP_CAPS, NULL, NULL, cases[i].seek_ms};
        ElementRun *run = element_run_file(path, &options);
        fail_unless(run->error == NULL, "%s", run->error);
        fail_unless_equals_string(run->times->str, cases[i].times);
        fail_unless_equals_int64(run->duration_ms, 9000);
        fail_unless(run->position_ms >= cases[i].seek_ms, "position %" G_GINT64_FORMAT, run->position_ms);
        element_run_free(run);
    }
    g_free(path);
}
GST_END_TEST;

/* The texts of a run's buffers joined with '|'. */
static gchar *joined_texts(const ElementRun *run)
{
    GString *joined = g_string_new(NULL);
    for (guint i = 0; i < run->texts->len; i++)
        g_string_append_printf(joined, "%s%s", i ? "|" : "", (const char *)g_ptr_array_index(run->texts, i));
    return g_string_free(joined, FALSE);
}

/* Entries that overlap go out as what is on screen: a buffer from every
 * start or end to the next, with the text of each entry shown then on
 * lines of its own, in start order (file order among equal starts); a seek
 * into a span sends it clipped, with the entries that started before. */
GST_START_TEST(test_overlapping_entries)
{
    static const struct {
        const char *label;
        const char *srt; /* after the cue "1\n"; entries a, b, c */
        gint64 seek_ms;
        const char *times;
        const char *texts;
    } cases[] = {
        {"nested", "00:00:01,000 --> 00:00:05,000\na\n\n2\n00:00:02,000 --> 00:00:03,000\nb\n", NO_SEEK,
         "1000+1000 2000+1000 3000+2000", "a|a\nb|a"},
        {"chained",
         "00:00:01,000 --> 00:00:03,000\na\n\n2\n00:00:02,000 --> 00:00:04,000\nb\n\n"
         "3\n00:00:03,000 --> 00:00:05,000\nc\n",
         NO_SEEK, "1000+1000 2000+1000 3000+1000 4000+1000", "a|a\nb|b\nc|c"},
        {"equal starts", "00:00:01,000 --> 00:00:03,000\na\n\n2\n00:00:01,000 --> 00:00:02,000\nb\n", NO_SEEK,
         "1000+1000 2000+1000", "a\nb|a"},
        {"equal ends", "00:00:01,000 --> 00:00:03,000\na\n\n2\n00:00:02,000 --> 00:00:03,000\nb\n", NO_SEEK,
         "1000+1000 2000+1000", "a|a\nb"},
        {"one ends as the next starts",
         "00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:02,000 --> 00:00:03,000\nb\n", NO_SEEK,
         "1000+1000 2000+1000", "a|b"},
        {"seek into a span", "00:00:01,000 --> 00:00:05,000\na\n\n2\n00:00:02,000 --> 00:00:03,000\nb\n", 2500,
         "2500+500 3000+2000", "a\nb|a"},
        {"seek past a nested entry",
         "00:00:01,000 --> 00:00:05,000\na\n\n2\n00:00:02,000 --> 00:00:03,000\nb\n", 4000, "4000+1000", "a"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        gchar *file = g_strconcat("1\n", cases[i].srt, NULL);
        const ElementRunOptions options = {SUBRIP_CAPS, NULL, "text/x-raw,format=utf8", cases[i].seek_ms};
        ElementRun *run = element_run((const guint8 *)file, strlen(file), &options);
        fail_unless(run->error == NULL, "%s: %s", cases[i].label, run->error);
        gchar *texts = joined_texts(run);
        fail_unless(strcmp(run->times->str, cases[i].times) == 0, "%s: times %s", cases[i].label, run->times->str);
        fail_unless(strcmp(texts, cases[i].texts) == 0, "%s: texts %s", cases[i].label, texts);
        g_free(texts);
        element_run_free(run);
        g_free(file);
    }
}
GST_END_TEST;

/* At most TEXTSUBS_GST_MAX_ON_SCREEN entries show at once: one more that
 * starts with them is left out. */
GST_START_TEST(test_entries_on_screen_limit)
{
    GString *file = g_string_new(NULL);
    GString *expected = g_string_new(NULL);
    for (guint i = 0; i <= TEXTSUBS_GST_MAX_ON_SCREEN; i++) {
        g_string_append_printf(file, "%u\n00:00:01,000 --> 00:00:02,000\nline %u\n\n", i + 1, i);
        if (i < TEXTSUBS_GST_MAX_ON_SCREEN)
            g_string_append_printf(expected, "%sline %u", i ? "\n" : "", i);
    }
    const ElementRunOptions options = {SUBRIP_CAPS, NULL, "text/x-raw,format=utf8", NO_SEEK};
    ElementRun *run = element_run((const guint8 *)file->str, file->len, &options);
    fail_unless(run->error == NULL, "%s", run->error);
    fail_unless_equals_string(run->times->str, "1000+1000");
    fail_unless_equals_string(g_ptr_array_index(run->texts, 0), expected->str);
    element_run_free(run);
    g_string_free(expected, TRUE);
    g_string_free(file, TRUE);
}
GST_END_TEST;

/* A file of exactly max-size bytes is read; one byte more is an error. */
GST_START_TEST(test_size_limit)
{
    static const char file[] = "1\n00:00:01,000 --> 00:00:02,000\nx\n";
    const gsize size = sizeof file - 1;
    static const struct {
        gsize excess; /* bytes of the file past the limit */
        guint buffers;
    } cases[] = {{0, 1}, {1, 0}};
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const gsize limit = size - cases[i].excess;
        gchar *properties = g_strdup_printf("max-size=%" G_GSIZE_FORMAT, limit);
        const ElementRunOptions options = {SUBRIP_CAPS, properties, NULL, NO_SEEK};
        ElementRun *run = element_run((const guint8 *)file, size, &options);
        gchar *error = cases[i].excess
                           ? g_strdup_printf("The subtitle file is larger than %" G_GSIZE_FORMAT
                                             " bytes (the max-size property)",
                                             limit)
                           : NULL;
        fail_unless_equals_string(run->error, error);
        fail_unless_equals_int(run->texts->len, cases[i].buffers);
        g_free(error);
        element_run_free(run);
        g_free(properties);
    }
}
GST_END_TEST;

/* A file that gives no entry: the error names the format and the shared
 * explanation of the likely cause. */
GST_START_TEST(test_unreadable_file)
{
    static const struct {
        const char *text;
        const char *caps;
        guint32 format;
        ZNstatus open_status; /* the library opens without an entry, or fails */
        const char *form;     /* NULL: as written, else UTF-16LE/BE with a mark */
    } cases[] = {
        {"1\n00:00:01.000 -> 00:00:02.000\nno entry\n", SUBRIP_CAPS, TEXTSUBS_FORMAT_SRT, ZN_OK, NULL},
        {"not a subtitle file at all\n", SUBRIP_CAPS, TEXTSUBS_FORMAT_SRT, ZN_OK, NULL},
        {"[Script Info]\nScriptType: v4.00+\n", "application/x-ass", TEXTSUBS_FORMAT_ASS, ZN_ERROR, NULL},
        /* Diagnosed on the text decoded, and the reason says so. */
        {"1\n00:00:01.000 -> 00:00:02.000\nno entry\n", SUBRIP_CAPS, TEXTSUBS_FORMAT_SRT, ZN_OK, "UTF-16LE"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const ElementRunOptions options = {cases[i].caps, NULL, NULL, NO_SEEK};
        GBytes *bytes = encoded(cases[i].text, cases[i].form);
        gsize size = 0;
        const guint8 *data = g_bytes_get_data(bytes, &size);
        ElementRun *run = element_run(data, size, &options);
        gchar *reason = textsubs_gst_explain_failure((const guint8 *)cases[i].text, strlen(cases[i].text),
                                                      cases[i].format, cases[i].open_status);
        gchar *expected = g_strdup_printf("Cannot read the subtitles as %s: %s%s%s%s",
                                          cases[i].format == TEXTSUBS_FORMAT_SRT ? "srt" : "ass",
                                          cases[i].form ? "in the text decoded from " : "",
                                          cases[i].form ? cases[i].form : "", cases[i].form ? ", " : "", reason);
        fail_unless_equals_string(run->error, expected);
        g_free(expected);
        g_free(reason);
        element_run_free(run);
        g_bytes_unref(bytes);
    }
}
GST_END_TEST;

/* Subtitle text is escaped as text, in markup and in font names. */
GST_START_TEST(test_escaping)
{
    static const struct {
        const char *text;
        const char *caps;
        const char *markup;
    } cases[] = {
        {"1\n00:00:01,000 --> 00:00:02,000\n1 & \"3\" 'four' > 2\n", SUBRIP_CAPS,
         "1 &amp; &quot;3&quot; &apos;four&apos; &gt; 2"},
        {"1\n00:00:01,000 --> 00:00:02,000\nx < y & z\n", SUBRIP_CAPS, "x &lt; y &amp; z"},
        {"1\n00:00:01,000 --> 00:00:02,000\n{\\fnA&\"B}q\n", SUBRIP_CAPS, "<span font_family=\"A&amp;&quot;B\">q</span>"},
        {"{1}{50}<i>&\n", SUBRIP_CAPS, "&lt;i&gt;&amp;"}, /* MicroDVD has no angle-bracket tags */
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const ElementRunOptions options = {cases[i].caps, NULL, NULL, NO_SEEK};
        ElementRun *run = element_run((const guint8 *)cases[i].text, strlen(cases[i].text), &options);
        fail_unless(run->error == NULL, "case %u: %s", i, run->error);
        fail_unless_equals_int(run->texts->len, 1);
        fail_unless_equals_string(g_ptr_array_index(run->texts, 0), cases[i].markup);
        assert_all_markup_valid(run);
        element_run_free(run);
    }
}
GST_END_TEST;

#define WESTERN_SRT "1\n00:00:01,000 --> 00:00:02,000\nCaf\xE9 cr\xE8me \x93q\x94\n"
#define LATIN_SRT "1\n00:00:01,000 --> 00:00:02,000\nCaf\xE9 cr\xE8me\n"
#define UTF8_SRT "1\n00:00:01,000 --> 00:00:02,000\nCaf\xC3\xA9 cr\xC3\xA8me\n"
#define CAFE_CREME "Caf\xC3\xA9 cr\xC3\xA8me"
#define CAFE_CREME_QUOTED CAFE_CREME " \xE2\x80\x9Cq\xE2\x80\x9D"
/* ISO-8859-5 reads 0xE9 and 0xE8 as Cyrillic shcha and sha. */
#define CAFE_CREME_CYRILLIC "Caf\xD1\x89 cr\xD1\x88me"
#define U_FFFD "\xEF\xBF\xBD"

/* Which charset the file is read as: detected with no option (marks, valid
 * UTF-8, the detector); the encoding property forces one for every file;
 * subtitle-encoding, else GST_SUBTITLE_ENCODING, applies to files neither
 * marked nor UTF-8; UTF-16 SubRip and MicroDVD under the caps type finding
 * gives them. Replaced bytes are a warning, an unknown charset an error. */
GST_START_TEST(test_charsets)
{
    static const struct {
        const char *file;
        const char *form; /* NULL: as written, else UTF-16LE/BE with a mark */
        const char *properties;
        const char *variable; /* GST_SUBTITLE_ENCODING, or NULL */
        const char *text;
        const char *warning;
        const char *error;
    } cases[] = {
        {WESTERN_SRT, NULL, NULL, NULL, CAFE_CREME_QUOTED, NULL, NULL},
        {WESTERN_SRT, NULL, "encoding=single-byte", NULL, CAFE_CREME_QUOTED, NULL, NULL},
        {WESTERN_SRT, NULL, "encoding=utf-8", NULL, "Caf" U_FFFD " cr" U_FFFD "me " U_FFFD "q" U_FFFD,
         "4 bytes could not be read as UTF-8 and became U+FFFD: line 3", NULL},
        {LATIN_SRT, NULL, "subtitle-encoding=ISO-8859-5", NULL, CAFE_CREME_CYRILLIC, NULL, NULL},
        {LATIN_SRT, NULL, NULL, "ISO-8859-5", CAFE_CREME_CYRILLIC, NULL, NULL},
        {LATIN_SRT, NULL, "subtitle-encoding=WINDOWS-1252", "ISO-8859-5", CAFE_CREME, NULL, NULL},
        {LATIN_SRT, NULL, "encoding=single-byte subtitle-encoding=ISO-8859-5", NULL, CAFE_CREME, NULL, NULL},
        {UTF8_SRT, NULL, "subtitle-encoding=ISO-8859-5", NULL, CAFE_CREME, NULL, NULL},
        {UTF8_SRT, "UTF-16LE", "subtitle-encoding=ISO-8859-5", NULL, CAFE_CREME, NULL, NULL},
        {UTF8_SRT, "UTF-16BE", NULL, NULL, CAFE_CREME, NULL, NULL},
        {"{25}{50}Caf\xC3\xA9|cr\xC3\xA8me\n", "UTF-16LE", NULL, NULL, "Caf\xC3\xA9\ncr\xC3\xA8me", NULL, NULL},
        {LATIN_SRT, NULL, "subtitle-encoding=NO-SUCH-CHARSET", NULL, NULL, NULL,
         "Cannot read the subtitles: iconv cannot convert from the charset 'NO-SUCH-CHARSET'"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        if (cases[i].variable)
            g_setenv("GST_SUBTITLE_ENCODING", cases[i].variable, TRUE);
        else
            g_unsetenv("GST_SUBTITLE_ENCODING");
        GBytes *bytes = encoded(cases[i].file, cases[i].form);
        const ElementRunOptions options = {SUBRIP_CAPS, cases[i].properties, NULL, NO_SEEK};
        gsize size = 0;
        const guint8 *data = g_bytes_get_data(bytes, &size);
        ElementRun *run = element_run(data, size, &options);
        g_unsetenv("GST_SUBTITLE_ENCODING");
        fail_unless_equals_string(run->error, cases[i].error);
        fail_unless_equals_string(run->warning, cases[i].warning);
        fail_unless_equals_int(run->texts->len, cases[i].text ? 1 : 0);
        if (cases[i].text)
            fail_unless_equals_string(g_ptr_array_index(run->texts, 0), cases[i].text);
        element_run_free(run);
        g_bytes_unref(bytes);
    }
}
GST_END_TEST;

/* UTF-16 text grows by half when made into UTF-8: a file within max-size
 * whose text then is not is refused, naming the limit. */
GST_START_TEST(test_decoded_size_limit)
{
    GString *text = g_string_new("1\n00:00:01,000 --> 00:00:02,000\n");
    for (guint i = 0; i < 100; i++)
        g_string_append(text, "\xE5\xAD\x97"); /* a CJK character: 2 bytes in UTF-16, 3 in UTF-8 */
    g_string_append_c(text, '\n');
    GBytes *bytes = encoded(text->str, "UTF-16LE");
    gsize size = 0;
    const guint8 *data = g_bytes_get_data(bytes, &size);
    /* At the file's size, and with room for the text. */
    const struct {
        gsize limit_past_file; /* max-size minus the file's size */
        guint buffers;
    } cases[] = {{0, 0}, {text->len, 1}};
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        const gsize limit = size + cases[i].limit_past_file;
        gchar *properties = g_strdup_printf("max-size=%" G_GSIZE_FORMAT, limit);
        const ElementRunOptions options = {SUBRIP_CAPS, properties, NULL, NO_SEEK};
        ElementRun *run = element_run(data, size, &options);
        gchar *error = cases[i].buffers ? NULL
                                        : g_strdup_printf("Cannot read the subtitles: the text decoded from UTF-16LE "
                                                          "would be larger than %" G_GSIZE_FORMAT " bytes",
                                                          limit);
        fail_unless_equals_string(run->error, error);
        fail_unless_equals_int(run->texts->len, cases[i].buffers);
        g_free(error);
        element_run_free(run);
        g_free(properties);
    }
    g_bytes_unref(bytes);
    g_string_free(text, TRUE);
}
GST_END_TEST;

static void read_seed_as_track(const gchar *path);

/* Every bundled fuzz seed, read as every format: no crash, only valid
 * markup out, and an error message for what gives no entry; and as a
 * track, the seed its header and its lines its events. */
static void read_seed(const gchar *path, gpointer user_data)
{
    (void)user_data;
    static const char *const formats[] = {"srt", "ssa", "ass", "microdvd", "sami"};
    for (guint f = 0; f < G_N_ELEMENTS(formats); f++) {
        gchar *properties = g_strdup_printf("format=%s encoding=%s", formats[f], f % 2 ? "single-byte" : "utf-8");
        const ElementRunOptions options = {NULL, properties, NULL, NO_SEEK};
        ElementRun *run = element_run_file(path, &options);
        fail_unless(run->texts->len > 0 || run->error != NULL, "%s as %s: neither text nor error", path,
                    formats[f]);
        assert_all_markup_valid(run);
        element_run_free(run);
        g_free(properties);
    }
    read_seed_as_track(path);
}

GST_START_TEST(test_fuzz_seeds)
{
    fail_unless(fuzz_seeds_each(read_seed, NULL) > 0);
}
GST_END_TEST;

/* The factory decodebin plugs for a SubStation stream with caps_text: our
 * element, for a file and for a demuxed track (codec_data in the caps). */
static gchar *plugged_parser(const char *caps_text)
{
    static const char line[] = "0,0,Default,,0,0,0,,Hello";
    gchar *description = g_strdup_printf("appsrc name=src format=time caps=\"%s\" ! decodebin ! fakesink", caps_text);
    GstElement *pipeline = gst_parse_launch(description, NULL);
    g_free(description);
    fail_unless(pipeline != NULL);
    GstElement *src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstBuffer *buffer = gst_buffer_new_memdup(line, sizeof line - 1);
    GST_BUFFER_PTS(buffer) = GST_SECOND;
    GST_BUFFER_DURATION(buffer) = GST_SECOND;
    gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    gst_object_unref(src);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *message = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND, GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    gchar *parser = NULL;
    GstIterator *children = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue child = G_VALUE_INIT;
    while (gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
        GstElementFactory *factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&child)));
        const gchar *name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
        if (g_str_equal(name, "ssaparse") || g_str_equal(name, "textsubsparse"))
            parser = g_strdup(name);
        g_value_reset(&child);
    }
    g_value_unset(&child);
    gst_iterator_free(children);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return parser;
}

GST_START_TEST(test_demuxed_substation)
{
    static const struct {
        const char *caps;
        const char *parser;
    } cases[] = {
        {"application/x-ass", "textsubsparse"},
        {"application/x-ass, codec_data=(buffer)5b53637269707420496e666f5d0a", "textsubsparse"},
        {"application/x-ssa, codec_data=(buffer)5b53637269707420496e666f5d0a", "textsubsparse"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        gchar *parser = plugged_parser(cases[i].caps);
        fail_unless_equals_string(parser, cases[i].parser);
        g_free(parser);
    }
}
GST_END_TEST;

/* ---- Events, in a harness ------------------------------------------------ */

/* What upstream does after the file's bytes: the element must open the file
 * on each, without waiting for an EOS. */
typedef enum { AFTER_DATA_GAP, AFTER_DATA_SIZE_KNOWN, AFTER_DATA_GROUP_DONE, AFTER_DATA_EOS } AfterData;

static gint64 upstream_size;

/* Upstream answers the duration query in bytes with the file's size. */
static gboolean answer_size(GstPad *pad, GstObject *parent, GstQuery *query)
{
    GstFormat format;
    if (GST_QUERY_TYPE(query) == GST_QUERY_DURATION) {
        gst_query_parse_duration(query, &format, NULL);
        if (format == GST_FORMAT_BYTES) {
            gst_query_set_duration(query, GST_FORMAT_BYTES, upstream_size);
            return TRUE;
        }
    }
    return gst_pad_query_default(pad, parent, query);
}

typedef struct {
    GString *buffers; /* "START+DURATION" in ms */
    GString *gaps;    /* the same for each gap; "none" for a duration without end */
    gchar *codec;
    gchar *language;
} HarnessOutput;

static void append_time(GString *list, GstClockTime start, GstClockTime duration)
{
    g_string_append_printf(list, "%s%" G_GUINT64_FORMAT "+", list->len ? " " : "", start / GST_MSECOND);
    if (GST_CLOCK_TIME_IS_VALID(duration))
        g_string_append_printf(list, "%" G_GUINT64_FORMAT, duration / GST_MSECOND);
    else
        g_string_append(list, "none");
}

/* Everything the element sends up to its EOS. */
static void pull_output(GstHarness *h, HarnessOutput *out)
{
    GstEvent *event;
    while ((event = gst_harness_pull_event(h)) != NULL && GST_EVENT_TYPE(event) != GST_EVENT_EOS) {
        GstClockTime start, duration;
        GstTagList *tags;
        if (GST_EVENT_TYPE(event) == GST_EVENT_GAP) {
            gst_event_parse_gap(event, &start, &duration);
            append_time(out->gaps, start, duration);
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_TAG) {
            gst_event_parse_tag(event, &tags);
            gst_tag_list_get_string(tags, GST_TAG_SUBTITLE_CODEC, &out->codec);
            gst_tag_list_get_string(tags, GST_TAG_LANGUAGE_CODE, &out->language);
        }
        gst_event_unref(event);
    }
    fail_unless(event != NULL, "no EOS from the element");
    gst_event_unref(event);
    GstBuffer *buffer;
    while ((buffer = gst_harness_try_pull(h)) != NULL) {
        append_time(out->buffers, GST_BUFFER_PTS(buffer), GST_BUFFER_DURATION(buffer));
        gst_buffer_unref(buffer);
    }
}

static HarnessOutput run_harness(const char *file, const char *caps, AfterData after)
{
    gchar *path = sample_path(file);
    gchar *data = NULL;
    gsize size = 0;
    fail_unless(g_file_get_contents(path, &data, &size, NULL));
    GstHarness *h = gst_harness_new("textsubsparse");
    gst_pad_set_query_function(h->srcpad, answer_size);
    upstream_size = after == AFTER_DATA_SIZE_KNOWN ? (gint64)size : -1;
    gst_harness_set_src_caps_str(h, caps);
    GstSegment bytes;
    gst_segment_init(&bytes, GST_FORMAT_BYTES);
    gst_harness_push_event(h, gst_event_new_segment(&bytes));
    gst_harness_push_event(h, gst_event_new_gap(0, GST_CLOCK_TIME_NONE)); /* before data: nothing to open */
    fail_unless_equals_int(gst_harness_push(h, gst_buffer_new_wrapped(data, size)), GST_FLOW_OK);
    if (after == AFTER_DATA_GAP)
        gst_harness_push_event(h, gst_event_new_gap(0, GST_CLOCK_TIME_NONE));
    else if (after == AFTER_DATA_GROUP_DONE)
        gst_harness_push_event(h, gst_event_new_stream_group_done(1));
    else if (after == AFTER_DATA_EOS)
        gst_harness_push_event(h, gst_event_new_eos());
    HarnessOutput out = {g_string_new(NULL), g_string_new(NULL), NULL, NULL};
    pull_output(h, &out);
    gst_harness_teardown(h);
    g_free(path);
    return out;
}

static void free_output(HarnessOutput *out)
{
    g_string_free(out->buffers, TRUE);
    g_string_free(out->gaps, TRUE);
    g_free(out->codec);
    g_free(out->language);
}

/* The file opens on whatever tells that its bytes are all there; the
 * element's own gaps cover the time without text, upstream's stop here. */
GST_START_TEST(test_open_without_eos)
{
    static const AfterData afters[] = {AFTER_DATA_GAP, AFTER_DATA_SIZE_KNOWN, AFTER_DATA_GROUP_DONE, AFTER_DATA_EOS};
    for (guint i = 0; i < G_N_ELEMENTS(afters); i++) {
        HarnessOutput out = run_harness("sample.srt", SUBRIP_CAPS, afters[i]);
        fail_unless_equals_string(out.buffers->str, "1000+2500 4000+2000 7250+1750");
        fail_unless_equals_string(out.gaps->str, "0+1000 3500+500 6000+1250");
        free_output(&out);
    }
}
GST_END_TEST;

/* subtitle-codec as GStreamer's parsers name the format; the language when
 * the file declares one. An entry without text (SAMI's clear) is a gap. */
GST_START_TEST(test_tags_and_gaps)
{
    static const struct {
        const char *file;
        const char *caps;
        const char *codec;
        const char *language;
        const char *gaps;
    } cases[] = {
        {"sample.srt", SUBRIP_CAPS, "SubRip", NULL, "0+1000 3500+500 6000+1250"},
        {"sample.sub", SUBRIP_CAPS, "MicroDVD", NULL, "0+1000 3000+1000 6000+1000"},
        {"sample.smi", "application/x-subtitle-sami", "SAMI", "en", "0+1000 3000+1000"},
        {"sample.ssa", "application/x-ssa", "SubStation Alpha", NULL, "0+1000 3000+500 6000+500"},
        {"karaoke.ass", "application/x-ass", "Advanced SubStation Alpha", NULL, "0+1000 5000+1000 10000+1000"},
    };
    for (guint i = 0; i < G_N_ELEMENTS(cases); i++) {
        HarnessOutput out = run_harness(cases[i].file, cases[i].caps, AFTER_DATA_EOS);
        fail_unless_equals_string(out.codec, cases[i].codec);
        fail_unless_equals_string(out.language, cases[i].language);
        fail_unless_equals_string(out.gaps->str, cases[i].gaps);
        free_output(&out);
    }
}
GST_END_TEST;

/* ---- Demuxed tracks, in a harness ---------------------------------------- */

/* One event as a demuxer sends it: the line without its times. */
typedef struct {
    GstClockTime start, duration;
    gchar *line;
    gchar *dialogue; /* the script's line it was split from, or NULL */
} TrackEvent;

/* The harness with a track's caps: the media type with the header as
 * codec_data; sink_caps, when set, what downstream takes. */
static GstHarness *track_harness(const char *media_type, const char *header, gsize size, const char *sink_caps)
{
    GstHarness *h = gst_harness_new("textsubsparse");
    if (sink_caps)
        gst_harness_set_sink_caps_str(h, sink_caps);
    GstBuffer *codec_data = gst_buffer_new_memdup(header, MAX(size, 1)); /* the NUL of an empty header */
    GstCaps *caps = gst_caps_new_simple(media_type, "codec_data", GST_TYPE_BUFFER, codec_data, NULL);
    gst_harness_set_src_caps(h, caps);
    gst_buffer_unref(codec_data);
    return h;
}

/* The text of a buffer the element sent (taken). */
static gchar *buffer_text(GstBuffer *buffer)
{
    GstMapInfo map;
    fail_unless(gst_buffer_map(buffer, &map, GST_MAP_READ));
    gchar *text = g_strndup((const gchar *)map.data, map.size);
    gst_buffer_unmap(buffer, &map);
    gst_buffer_unref(buffer);
    return text;
}

static void push_track_event(GstHarness *h, const TrackEvent *event)
{
    const gsize size = strlen(event->line);
    GstBuffer *buffer = size ? gst_buffer_new_memdup(event->line, size) : gst_buffer_new();
    GST_BUFFER_PTS(buffer) = event->start;
    GST_BUFFER_DURATION(buffer) = event->duration;
    fail_unless_equals_int(gst_harness_push(h, buffer), GST_FLOW_OK);
}

/* A SubStation time, "H:MM:SS.CC". */
static GstClockTime script_time(const char *field)
{
    guint hours, minutes, seconds, centiseconds;
    fail_unless(sscanf(field, "%u:%u:%u.%u", &hours, &minutes, &seconds, &centiseconds) == 4, "%s", field);
    return ((hours * 60 + minutes) * 60 + seconds) * GST_SECOND + centiseconds * 10 * GST_MSECOND;
}

/* A script split as a demuxer splits it: the header (all before the first
 * Dialogue line) and each Dialogue line as an event "ReadOrder, Layer,
 * Style, ..." with its times, in order of start. */
static gchar *split_script(const char *script, GArray *events)
{
    const char *first = strstr(script, "\nDialogue:");
    fail_unless(first != NULL);
    gchar **lines = g_strsplit(first + 1, "\n", -1);
    for (guint i = 0; lines[i]; i++) {
        g_strchomp(lines[i]);
        if (!g_str_has_prefix(lines[i], "Dialogue:"))
            continue;
        gchar **fields = g_strsplit(lines[i] + strlen("Dialogue:"), ",", 4);
        fail_unless(g_strv_length(fields) == 4, "%s", lines[i]);
        const GstClockTime start = script_time(fields[1]), end = script_time(fields[2]);
        TrackEvent event = {start, end - start, g_strdup_printf("%u,%s,%s", events->len, g_strstrip(fields[0]), fields[3]),
                            g_strdup(lines[i])};
        guint at = events->len;
        while (at > 0 && g_array_index(events, TrackEvent, at - 1).start > start)
            at--;
        g_array_insert_val(events, at, event);
        g_strfreev(fields);
    }
    g_strfreev(lines);
    return g_strndup(script, (gsize)(first + 1 - script));
}

/* At most this many lines of a seed go in as events. */
#define SEED_EVENTS 64

static void read_seed_as_track(const gchar *path)
{
    gchar *data = NULL;
    gsize size = 0;
    fail_unless(g_file_get_contents(path, &data, &size, NULL));
    GstHarness *h = track_harness("application/x-ass", data, size, NULL);
    gchar **lines = g_strsplit(data, "\n", SEED_EVENTS);
    for (guint l = 0; lines[l]; l++) {
        const TrackEvent event = {l * GST_SECOND / 4, GST_SECOND, lines[l], NULL};
        push_track_event(h, &event);
    }
    g_strfreev(lines);
    GstBuffer *buffer;
    while ((buffer = gst_harness_try_pull(h)) != NULL) {
        gchar *text = buffer_text(buffer);
        fail_unless(element_run_markup_is_valid(text), "%s as a track: not valid markup: %s", path, text);
        g_free(text);
    }
    gst_harness_teardown(h);
    g_free(data);
}

static void clear_track_event(gpointer event)
{
    g_free(((TrackEvent *)event)->line);
    g_free(((TrackEvent *)event)->dialogue);
}

/* Each Dialogue line of a script, as a Matroska track's event, comes out at
 * once with the event's own times and the text the element sends for a
 * file of the header and that line alone (a whole file sends overlapping
 * lines together); pango markup or plain text as downstream takes it. */
GST_START_TEST(test_track_events)
{
    static const struct {
        const char *file;
        const char *media_type;
        const char *sink_caps;
    } cases[] = {
        {"sample.ass", "application/x-ass", NULL},
        {"karaoke.ass", "application/x-ass", NULL},
        {"sample.ssa", "application/x-ssa", NULL},
        {"sample.ass", "application/x-ass", "text/x-raw,format=utf8"},
    };
    for (guint c = 0; c < G_N_ELEMENTS(cases); c++) {
        gchar *path = sample_path(cases[c].file);
        gchar *script = NULL;
        fail_unless(g_file_get_contents(path, &script, NULL, NULL));
        const ElementRunOptions options = {cases[c].media_type, NULL, cases[c].sink_caps, NO_SEEK};
        GArray *events = g_array_new(FALSE, FALSE, sizeof(TrackEvent));
        g_array_set_clear_func(events, clear_track_event);
        gchar *header = split_script(script, events);
        GstHarness *h = track_harness(cases[c].media_type, header, strlen(header), cases[c].sink_caps);
        for (guint e = 0; e < events->len; e++) {
            const TrackEvent *event = &g_array_index(events, TrackEvent, e);
            gchar *alone = g_strconcat(header, event->dialogue, "\n", NULL);
            ElementRun *file = element_run((const guint8 *)alone, strlen(alone), &options);
            fail_unless(file->texts->len == 1, "%s: %s", path, event->dialogue);
            push_track_event(h, event);
            GstBuffer *buffer = gst_harness_pull(h);
            GString *times = g_string_new(NULL);
            append_time(times, GST_BUFFER_PTS(buffer), GST_BUFFER_DURATION(buffer));
            fail_unless_equals_string(times->str, file->times->str);
            gchar *text = buffer_text(buffer);
            fail_unless_equals_string(text, g_ptr_array_index(file->texts, 0));
            g_free(text);
            g_string_free(times, TRUE);
            element_run_free(file);
            g_free(alone);
        }
        gst_harness_teardown(h);
        g_free(header);
        g_array_unref(events);
        g_free(script);
        g_free(path);
    }
}
GST_END_TEST;

/* A track's stream passes through as upstream sends it: its segments, gaps,
 * flushes and EOS downstream, and seeks up to the demuxer; after a flush
 * the header still holds. An event without text is a gap. */
GST_START_TEST(test_track_stream)
{
    static const char header[] = "[Script Info]\nScriptType: v4.00+\n";
    GstHarness *h = track_harness("application/x-ass", header, sizeof header - 1, NULL);
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    segment.start = segment.time = segment.position = 3 * GST_SECOND;
    segment.base = GST_SECOND;
    gst_harness_push_event(h, gst_event_new_segment(&segment));
    const TrackEvent shown = {4 * GST_SECOND, 2 * GST_SECOND, (gchar *)"0,0,Default,,0,0,0,,Shown", NULL};
    const TrackEvent empty = {7 * GST_SECOND, GST_SECOND, (gchar *)"1,0,Default,,0,0,0,,{\\i1}", NULL};
    push_track_event(h, &shown);
    push_track_event(h, &empty);
    gst_harness_push_event(h, gst_event_new_gap(9 * GST_SECOND, GST_SECOND));
    gst_harness_push_event(h, gst_event_new_flush_start());
    gst_harness_push_event(h, gst_event_new_flush_stop(TRUE));
    gst_harness_push_event(h, gst_event_new_segment(&segment));
    push_track_event(h, &shown);
    gst_harness_push_event(h, gst_event_new_eos());

    GString *events = g_string_new(NULL);
    GstEvent *event;
    while ((event = gst_harness_try_pull_event(h)) != NULL) {
        g_string_append_printf(events, "%s%s", events->len ? " " : "", GST_EVENT_TYPE_NAME(event));
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment *sent;
            gst_event_parse_segment(event, &sent);
            g_string_append_printf(events, "%" G_GUINT64_FORMAT "/%" G_GUINT64_FORMAT, sent->start / GST_MSECOND,
                                   sent->base / GST_MSECOND);
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_GAP) {
            GstClockTime start, duration;
            gst_event_parse_gap(event, &start, &duration);
            append_time(events, start, duration);
        }
        gst_event_unref(event);
    }
    /* The harness's own segment first, then upstream's (start/base). */
    fail_unless_equals_string(events->str, "stream-start caps segment0/0 segment3000/1000 gap 7000+1000 gap 9000+1000 "
                                           "flush-start flush-stop segment3000/1000 eos");
    fail_unless_equals_int(gst_harness_buffers_received(h), 2);
    for (guint i = 0; i < 2; i++) {
        GstBuffer *buffer = gst_harness_pull(h);
        fail_unless_equals_uint64(GST_BUFFER_PTS(buffer), shown.start);
        fail_unless_equals_uint64(GST_BUFFER_DURATION(buffer), shown.duration);
        gst_buffer_unref(buffer);
    }

    GstEvent *seek = gst_event_new_seek(1.0, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, 5 * GST_SECOND,
                                        GST_SEEK_TYPE_NONE, 0);
    const guint32 seqnum = gst_event_get_seqnum(seek);
    fail_unless(gst_harness_push_upstream_event(h, seek));
    while ((event = gst_harness_try_pull_upstream_event(h)) != NULL && GST_EVENT_TYPE(event) != GST_EVENT_SEEK)
        gst_event_unref(event);
    fail_unless(event != NULL, "the seek did not reach upstream");
    fail_unless_equals_int(gst_event_get_seqnum(event), seqnum);
    gst_event_unref(event);
    g_string_free(events, TRUE);
    gst_harness_teardown(h);
}
GST_END_TEST;

static Suite *textsubsparse_suite(void)
{
    element_run_register();
    Suite *suite = suite_create("textsubsparse");
    TCase *tc = tcase_create("element");
    tcase_set_timeout(tc, 120);
    suite_add_tcase(suite, tc);
    tcase_add_test(tc, test_samples);
    tcase_add_test(tc, test_format_choice);
    tcase_add_test(tc, test_microdvd_rate);
    tcase_add_test(tc, test_negotiation);
    tcase_add_test(tc, test_flushing_seek);
    tcase_add_test(tc, test_overlapping_entries);
    tcase_add_test(tc, test_entries_on_screen_limit);
    tcase_add_test(tc, test_size_limit);
    tcase_add_test(tc, test_unreadable_file);
    tcase_add_test(tc, test_escaping);
    tcase_add_test(tc, test_charsets);
    tcase_add_test(tc, test_decoded_size_limit);
    tcase_add_test(tc, test_fuzz_seeds);
    tcase_add_test(tc, test_demuxed_substation);
    tcase_add_test(tc, test_open_without_eos);
    tcase_add_test(tc, test_tags_and_gaps);
    tcase_add_test(tc, test_track_events);
    tcase_add_test(tc, test_track_stream);
    return suite;
}

GST_CHECK_MAIN(textsubsparse);
