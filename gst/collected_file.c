/* SPDX-License-Identifier: MIT */
#include "collected_file.h"

#include "charset_c.h"
#include "diagnose_bridge.h"
#include "file_language.h"
#include "formats.h"
#include "textsubs.h"

GST_DEBUG_CATEGORY_STATIC(textsubs_collected_debug);
#define GST_CAT_DEFAULT textsubs_collected_debug

#define FALLBACK_RATE_NUM 25u
#define FALLBACK_RATE_DEN 1u
/* What subparse reads as well when its subtitle-encoding is unset. */
#define SUBTITLE_ENCODING_VARIABLE "GST_SUBTITLE_ENCODING"

static void init_debug(void)
{
    static gsize done = 0;
    if (g_once_init_enter(&done)) {
        GST_DEBUG_CATEGORY_INIT(textsubs_collected_debug, "textsubsfile", 0, "textsubs subtitle files");
        g_once_init_leave(&done, 1);
    }
}

/* ---- Collecting ---------------------------------------------------------- */

void textsubs_gst_collector_init(TextsubsGstCollector *collector)
{
    init_debug();
    collector->data = g_byte_array_new();
    collector->upstream_size = -1;
}

void textsubs_gst_collector_reset(TextsubsGstCollector *collector)
{
    g_byte_array_set_size(collector->data, 0);
    collector->upstream_size = -1;
}

void textsubs_gst_collector_clear(TextsubsGstCollector *collector)
{
    g_clear_pointer(&collector->data, g_byte_array_unref);
}

/* The file's size in bytes as upstream tells it (a file source does, through
 * any queue or synchroniser between), or -1. */
static gint64 query_upstream_size(GstPad *sinkpad)
{
    gint64 size = -1;
    if (!gst_pad_peer_query_duration(sinkpad, GST_FORMAT_BYTES, &size) || size <= 0)
        return -1;
    return size;
}

GstFlowReturn textsubs_gst_collector_add(TextsubsGstCollector *collector, GstElement *element, GstPad *sinkpad,
                                         GstBuffer *buffer, guint64 max_size, gboolean *complete)
{
    *complete = FALSE;
    const gsize size = gst_buffer_get_size(buffer);
    if ((guint64)collector->data->len + size > max_size) {
        gst_buffer_unref(buffer);
        GST_ELEMENT_ERROR(element, STREAM, TOO_LAZY,
                          ("The subtitle file is larger than %" G_GUINT64_FORMAT " bytes (the max-size property)",
                           max_size),
                          (NULL));
        return GST_FLOW_ERROR;
    }
    if (collector->data->len == 0)
        collector->upstream_size = query_upstream_size(sinkpad);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        g_byte_array_append(collector->data, map.data, (guint)map.size);
        gst_buffer_unmap(buffer, &map);
    }
    gst_buffer_unref(buffer);
    *complete = collector->upstream_size > 0 && (gint64)collector->data->len >= collector->upstream_size;
    return GST_FLOW_OK;
}

gboolean textsubs_gst_caps_are_whole_file(const GstCaps *caps)
{
    return gst_caps_get_size(caps) > 0 && !gst_structure_has_field(gst_caps_get_structure(caps, 0), "codec_data");
}

GParamSpec *textsubs_gst_subtitle_encoding_param(void)
{
    return g_param_spec_string("subtitle-encoding", "Subtitle encoding",
                               "Charset (any name iconv knows) to assume for files neither marked Unicode nor UTF-8; "
                               "unset: the GST_SUBTITLE_ENCODING environment variable, else detected",
                               NULL, (GParamFlags)(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
}

GParamSpec *textsubs_gst_max_size_param(void)
{
    return g_param_spec_uint64("max-size", "Maximum size", "Largest subtitle file read, in bytes", 0, G_MAXUINT32,
                               TEXTSUBS_GST_DEFAULT_MAX_SIZE,
                               (GParamFlags)(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
}

/* ---- Choosing how to read ------------------------------------------------ */

/* The format to open as: the forced one, else the caps', else the content's. */
static guint32 chosen_format(const TextsubsGstReadOptions *options, const guint8 *text, gsize size)
{
    if (options->forced_format)
        return options->forced_format;
    if (options->caps_format)
        return options->caps_format;
    const guint32 detected = textsubs_gst_detect_format(text, size);
    return detected ? detected : TEXTSUBS_FORMAT_SRT;
}

/* The MicroDVD rate: the file's rate line, else the setting, else the caps,
 * else 25/1. The file's own line wins because subtitleoverlay sets
 * video-fps to the video's rate, which says nothing about the rate the file
 * was written for. TRUE when the file has a rate line. */
static gboolean chosen_rate(const TextsubsGstReadOptions *options, const guint8 *text, gsize size,
                            textsubs_profile *profile)
{
    guint32 hint_num = 0, hint_den = 0;
    const gboolean rate_line = profile->format == TEXTSUBS_FORMAT_MICRODVD &&
                               textsubs_gst_rate_hint(text, size, &hint_num, &hint_den);
    profile->frame_rate_num = FALLBACK_RATE_NUM;
    profile->frame_rate_den = FALLBACK_RATE_DEN;
    if (rate_line) {
        profile->frame_rate_num = hint_num;
        profile->frame_rate_den = hint_den;
    } else if (options->fps_n > 0 && options->fps_d > 0) {
        profile->frame_rate_num = (guint32)options->fps_n;
        profile->frame_rate_den = (guint32)options->fps_d;
    } else if (options->caps_fps_n > 0 && options->caps_fps_d > 0) {
        profile->frame_rate_num = (guint32)options->caps_fps_n;
        profile->frame_rate_den = (guint32)options->caps_fps_d;
    }
    return rate_line;
}

/* The charset to read the bytes as, NULL to detect, and where the choice
 * comes from. A charset for every file wins. The assumed charset (else
 * GST_SUBTITLE_ENCODING) is for a file that is neither marked Unicode nor
 * valid UTF-8, as in subparse: a mark or valid UTF-8 wins over it. Else the
 * charset is detected. Free with g_free. */
static gchar *chosen_charset(const TextsubsGstReadOptions *options, const GByteArray *data, const char **source)
{
    if (options->charset) {
        *source = options->charset_source;
        return g_strdup(options->charset);
    }
    const gchar *assumed = options->assumed_charset;
    *source = "the subtitle-encoding property";
    if (!assumed || !*assumed) {
        assumed = g_getenv(SUBTITLE_ENCODING_VARIABLE);
        *source = SUBTITLE_ENCODING_VARIABLE;
    }
    if (!assumed || !*assumed || textsubs_gst_has_byte_order_mark(data->data, data->len) ||
        g_utf8_validate_len((const gchar *)data->data, data->len, NULL)) {
        *source = "detection";
        return NULL;
    }
    return g_strdup(assumed);
}

static const char *origin_name(int origin)
{
    switch (origin) {
    case TEXTSUBS_CHARSET_GIVEN: return "given";
    case TEXTSUBS_CHARSET_FALLBACK: return "the fallback";
    default: return "detected";
    }
}

/* ---- Opening ------------------------------------------------------------- */

/* Decodes the bytes to UTF-8 into *decoded; FALSE (with an error posted)
 * when the charset is unknown or the text would grow past max-size. Bytes
 * that became U+FFFD are a warning. */
static gboolean decode(GstElement *element, const GByteArray *data, const TextsubsGstReadOptions *options,
                       textsubs_decoded_text *decoded)
{
    const char *source = NULL;
    gchar *charset = chosen_charset(options, data, &source);
    const gboolean decoded_ok =
        textsubs_charset_decode(data->data, data->len, charset, (size_t)options->max_size, decoded);
    if (!decoded_ok)
        GST_ELEMENT_ERROR(element, STREAM, DECODE, ("Cannot read the subtitles: %s", decoded->message),
                          ("charset %s from %s; max-size %" G_GUINT64_FORMAT " bytes", charset ? charset : "auto",
                           source, options->max_size));
    g_free(charset);
    if (!decoded_ok)
        return FALSE;
    GST_INFO_OBJECT(element, "reading the file as %s (%s, from %s)", decoded->charset, origin_name(decoded->origin),
                    source);
    if (decoded->replaced_bytes > 0)
        GST_ELEMENT_WARNING(element, STREAM, DECODE, ("%s", decoded->message), (NULL));
    return TRUE;
}

/* The error for a file that gave no entry, with the likely reason found in
 * the text the library read; decoded_from names the charset it was
 * converted from, NULL when the bytes were used as they came. */
static void post_open_failure(GstElement *element, const guint8 *text, gsize size, const char *decoded_from,
                              guint32 format, ZNstatus status)
{
    gchar *reason = textsubs_gst_explain_failure(text, size, format, status);
    GST_ELEMENT_ERROR(element, STREAM, DECODE,
                      ("Cannot read the subtitles as %s: %s%s%s%s", textsubs_gst_format_name(format),
                       decoded_from ? "in the text decoded from " : "", decoded_from ? decoded_from : "",
                       decoded_from ? ", " : "", reason),
                      ("library status %u, %" G_GSIZE_FORMAT " bytes", (unsigned)status, size));
    g_free(reason);
}

/* Opens the text with the library; FALSE (with an error posted) when it
 * gives no entry. */
static gboolean open_text(GstElement *element, const guint8 *text, gsize size, const char *decoded_from,
                          const TextsubsGstReadOptions *options, guint32 start_ms, TextsubsGstOpenedFile *opened)
{
    textsubs_profile profile = {chosen_format(options, text, size), 0, 0, 0};
    const gboolean rate_line = chosen_rate(options, text, size, &profile);
    GST_DEBUG_OBJECT(element, "opening %" G_GSIZE_FORMAT " bytes as %s at %u/%u", size,
                     textsubs_gst_format_name(profile.format), profile.frame_rate_num, profile.frame_rate_den);
    TextsubsGstSource *source = NULL;
    const ZNstatus status = textsubs_gst_source_open(text, size, &profile, rate_line, &source);
    if (status == ZN_OK && textsubs_gst_source_entry_count(source) == 0) {
        textsubs_gst_source_free(source);
        source = NULL;
    }
    if (!source) {
        post_open_failure(element, text, size, decoded_from, profile.format, status);
        return FALSE;
    }
    gchar *warning = textsubs_gst_warn_skipped(text, size, profile.format);
    if (warning)
        GST_ELEMENT_WARNING(element, STREAM, DECODE, ("%s", warning), (NULL));
    g_free(warning);
    opened->source = source;
    opened->format = profile.format;
    opened->language = textsubs_gst_file_language(text, size, profile.format);
    textsubs_gst_source_seek(source, start_ms);
    return TRUE;
}

gboolean textsubs_gst_open_collected(GstElement *element, const TextsubsGstCollector *collector,
                                     const TextsubsGstReadOptions *options, guint32 start_ms,
                                     TextsubsGstOpenedFile *opened)
{
    opened->source = NULL;
    opened->format = 0;
    opened->language = NULL;
    if (collector->data->len == 0)
        return TRUE;
    textsubs_decoded_text decoded;
    if (!decode(element, collector->data, options, &decoded)) {
        textsubs_decoded_text_free(&decoded);
        return FALSE;
    }
    /* The library reads UTF-8: valid UTF-8 as it came, anything else converted. */
    const gboolean done =
        decoded.text ? open_text(element, (const guint8 *)decoded.text, decoded.size, decoded.charset, options,
                                 start_ms, opened)
                     : open_text(element, collector->data->data, collector->data->len, NULL, options, start_ms,
                                 opened);
    textsubs_decoded_text_free(&decoded);
    return done;
}

void textsubs_gst_opened_file_clear(TextsubsGstOpenedFile *opened)
{
    textsubs_gst_source_free(opened->source);
    opened->source = NULL;
    g_clear_pointer(&opened->language, g_free);
    opened->format = 0;
}
