/* SPDX-License-Identifier: MIT */
/*
 * Subtitle files read as a player's pipeline reads them (filesrc ! typefind
 * ! textsubsparse), printed as JSON lines of the shape textsubs-dump --json
 * prints, so that the charset corpus check reads the element as it reads
 * the tool:
 *
 *   textsubs_gst_read_files --json [--charset NAME] FILE...
 *   textsubs_gst_read_files --version
 *
 * --charset sets subtitle-encoding. Per file one object
 * {"type":"file","path":...,"charset":{"name":...}} with the charset the
 * element's debug log says it read, then {"type":"entry","text":...} per
 * buffer of plain UTF-8; an element error is {"type":"error","message":...}.
 */
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <stdio.h>
#include <string.h>

#include "charset_c.h"
#include "textsubsparse.h"
#include "typefind.h"

#define WAIT_LIMIT (20 * GST_SECOND)
/* The element's log line that names the charset: "reading the file as NAME (". */
#define CHARSET_LOG_PREFIX "reading the file as "

/* Owned here. Filled by remember_charset while play runs, cleared by read_file before each file
   and by main after the last. */
static gchar *logged_charset;

static void remember_charset(GstDebugCategory *category, GstDebugLevel level, const gchar *file,
                             const gchar *function, gint line, GObject *object, GstDebugMessage *message,
                             gpointer user_data)
{
    (void)level, (void)file, (void)function, (void)line, (void)object, (void)user_data;
    /* GStreamer hands a log function the messages of other categories too, so both the category
       and the prefix have to match. */
    if (strcmp(gst_debug_category_get_name(category), "textsubsparse") != 0)
        return;
    const gchar *text = gst_debug_message_get(message);
    if (!g_str_has_prefix(text, CHARSET_LOG_PREFIX))
        return;
    const gchar *name = text + strlen(CHARSET_LOG_PREFIX);
    /* The name ends at the first space: "reading the file as UTF-8 (" gives "UTF-8". Without a
       space the rest of the line is taken. A later matching line replaces an earlier one. */
    const gchar *end = strchr(name, ' ');
    g_free(logged_charset);
    logged_charset = end ? g_strndup(name, (gsize)(end - name)) : g_strdup(name);
}

static void print_json_string(const char *text, gsize size)
{
    putchar('"');
    for (gsize i = 0; i < size; i++) {
        const guchar c = (guchar)text[i];
        if (c == '"' || c == '\\')
            printf("\\%c", c);
        else if (c < 0x20)
            printf("\\u%04x", c);
        else
            putchar(c);
    }
    putchar('"');
}

static void print_entries(GstElement *pipeline)
{
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstSample *sample;
    /* With a timeout of 0 this takes just what is already queued, so play has to come first. */
    while ((sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0)) != NULL) {
        GstMapInfo map;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            printf("{\"type\":\"entry\",\"text\":");
            print_json_string((const char *)map.data, map.size);
            printf("}\n");
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    gst_object_unref(sink);
}

/* Plays the file to its end; the error message, or NULL. */
static gchar *play(GstElement *pipeline)
{
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *message = gst_bus_timed_pop_filtered(bus, WAIT_LIMIT, GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    gchar *problem = NULL;
    /* NULL means that neither message came within WAIT_LIMIT. */
    if (!message) {
        problem = g_strdup("no end of stream");
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = NULL;
        gst_message_parse_error(message, &error, NULL);
        problem = g_strdup(error->message);
        g_error_free(error);
    }
    if (message)
        gst_message_unref(message);
    return problem;
}

static void read_file(const char *path, const char *charset)
{
    gchar *location = g_strescape(path, NULL);
    /* Samples stay queued in appsink until play has returned. With wait-on-eos=false the end of
       stream is posted without waiting for them to be pulled; otherwise play would wait out its
       limit on a file that has entries. The location is escaped because it stands inside quotes in
       the description. Without a charset both strings are empty and the property keeps its
       default. */
    gchar *description = g_strdup_printf(
        "filesrc location=\"%s\" ! typefind ! textsubsparse %s%s ! text/x-raw,format=utf8 ! appsink name=sink "
        "sync=false wait-on-eos=false",
        location, charset ? "subtitle-encoding=" : "", charset ? charset : "");
    GError *error = NULL;
    GstElement *pipeline = gst_parse_launch(description, &error);
    g_free(description);
    g_free(location);
    /* Cleared so that a file whose charset is not logged prints "?" and not the name from the file
       before it. */
    g_clear_pointer(&logged_charset, g_free);
    if (!pipeline) {
        fprintf(stderr, "%s: %s\n", path, error->message);
        g_error_free(error);
        return;
    }
    gchar *problem = play(pipeline);
    /* Printed after play, since the charset is known only once the element has read the file. */
    printf("{\"type\":\"file\",\"path\":");
    print_json_string(path, strlen(path));
    printf(",\"charset\":{\"name\":");
    const char *name = logged_charset ? logged_charset : "?";
    print_json_string(name, strlen(name));
    printf("}}\n");
    /* Must come before the change to the NULL state, which empties appsink's queue. Entries that
       arrived before an error are printed too, ahead of the error line. */
    print_entries(pipeline);
    if (problem) {
        printf("{\"type\":\"error\",\"message\":");
        print_json_string(problem, strlen(problem));
        printf("}\n");
    }
    g_free(problem);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    /* Registered without a plugin, within this process; gst_parse_launch finds the element by this
       name, so this precedes any read_file. */
    gst_element_register(NULL, "textsubsparse", TEXTSUBS_PARSE_RANK, TEXTSUBS_TYPE_PARSE);
    textsubs_gst_register_typefind(NULL);
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("charset detection: %s%s\n", textsubs_charset_has_detector() ? "uchardet" : "none",
               textsubs_charset_has_legacy_charsets() ? "" : "; Unicode forms only");
        return 0;
    }
    int i = 1;
    const char *charset = NULL;
    /* Leaves i at the first file: for "--json --charset X a.srt" the charset step also consumes X,
       and i ends at 4. */
    for (; i < argc && g_str_has_prefix(argv[i], "--"); i++) {
        if (strcmp(argv[i], "--charset") == 0 && i + 1 < argc)
            charset = argv[++i];
        else if (strcmp(argv[i], "--json") != 0)
            break;
    }
    if (i == argc) {
        fprintf(stderr, "usage: %s --json [--charset NAME] FILE... | --version\n", argv[0]);
        return 2;
    }
    /* Takes the log away from stderr and gives it to remember_charset. Logging must be active and
       the category's threshold at INFO before the first file, or INFO messages never reach it. */
    gst_debug_remove_log_function(gst_debug_log_default);
    gst_debug_add_log_function(remember_charset, NULL, NULL);
    gst_debug_set_active(TRUE);
    gst_debug_set_threshold_for_name("textsubsparse", GST_LEVEL_INFO);
    for (; i < argc; i++)
        read_file(argv[i], charset);
    g_clear_pointer(&logged_charset, g_free);
    return 0;
}
