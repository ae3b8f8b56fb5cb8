/* SPDX-License-Identifier: MIT */
/*
 * Ranks and probabilities decide who wins. GStreamer's subtitle type finder
 * (subparse's) has rank marginal and suggests with the maximum probability,
 * which ends the search; ours runs just before it (marginal + 1), after
 * every finder of higher rank, which a maximum of theirs ends before ours
 * runs. Ours suggests the maximum only when the file's first non-blank line
 * alone tells the format (a SubRip timing line, "[Script Info]", "<SAMI>",
 * "{1}{25}"): such a file is none of the other text formats, so it is not
 * left to a finder that would guess otherwise (subparse takes a SubRip file
 * without indexes for TMPlayer). When only a later line tells (a SubRip
 * timing line after an index, as in WebVTT after its header too), it
 * suggests the minimum, which any later finder's suggestion replaces: ours
 * decides then only where GStreamer's own find nothing.
 *
 * The peeked bytes are decoded to UTF-8 first, as the element decodes the
 * file, so that UTF-16 and legacy-encoded files are told by their lines
 * too. GStreamer's finders take UTF-16 SubStation scripts for text/utf-16
 * (with a mark; probability 40) or LRC (without one): the "[Script Info]"
 * line then ends the search with the maximum before theirs wins.
 */
#include "typefind.h"

#include <string.h>

#include "charset_c.h"
#include "diagnose_bridge.h"
#include "formats.h"

#define TYPEFIND_RANK (GST_RANK_MARGINAL + 1)
/* Detection needs a telling line, which comes early in any subtitle file. */
#define PEEK_SIZE 4096u
#define MIN_PEEK_SIZE 16u
/* UTF-8 from the peek grows at most threefold (a single-byte page's
 * characters, UTF-16's CJK); more is not subtitle text. */
#define DECODED_PEEK_MAX (3u * PEEK_SIZE)
/* Tab, line feed, form feed, carriage return, escape, and DOS's end of file. */
#define TEXT_CONTROLS "\t\n\f\r\x1b\x1a"
#define UTF8_BOM "\xEF\xBB\xBF"
#define UTF8_BOM_SIZE 3u
#define EXTENSIONS "srt,sub,ssa,ass,smi,sami"

/* The end of the first line with anything but blanks on it, after a byte
 * order mark; size when it runs to the end of the data. */
static gsize first_line_end(const guint8 *data, gsize size)
{
    gsize i = size >= UTF8_BOM_SIZE && memcmp(data, UTF8_BOM, UTF8_BOM_SIZE) == 0 ? UTF8_BOM_SIZE : 0;
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        i++;
    while (i < size && data[i] != '\r' && data[i] != '\n')
        i++;
    return i;
}

/* Text in a single-byte or multibyte charset has no C0 control bytes
 * but these; the bytes of UTF-16 and UTF-32 are told apart before. */
static gboolean has_binary_controls(const guint8 *data, gsize size)
{
    for (gsize i = 0; i < size; i++) {
        if (data[i] < 0x20 && !memchr(TEXT_CONTROLS, data[i], sizeof TEXT_CONTROLS - 1))
            return TRUE;
    }
    return FALSE;
}

/* The format of the peeked bytes (TEXTSUBS_FORMAT_*, 0 for none) once
 * decoded, and whether the first line alone tells it. The peek may end
 * inside a character: that one becomes U+FFFD, which tells nothing. Binary
 * data (most files a player type-finds) is not decoded: the detector would
 * spend half a millisecond on it for nothing; its bytes are read as they
 * are. */
static guint32 detect_peeked(const guint8 *data, gsize size, gboolean *first_line_tells)
{
    textsubs_decoded_text decoded;
    memset(&decoded, 0, sizeof decoded);
    const gboolean text = textsubs_gst_is_wide_unicode(data, size) || !has_binary_controls(data, size);
    if (text && !textsubs_charset_decode(data, size, NULL, DECODED_PEEK_MAX, &decoded)) {
        textsubs_decoded_text_free(&decoded);
        *first_line_tells = FALSE;
        return 0;
    }
    if (decoded.text) {
        data = (const guint8 *)decoded.text;
        size = decoded.size;
    }
    const guint32 format = textsubs_gst_detect_format(data, size);
    *first_line_tells = format != 0 && textsubs_gst_detect_format(data, first_line_end(data, size)) == format;
    textsubs_decoded_text_free(&decoded);
    return format;
}

/* As much of the start as there is, up to PEEK_SIZE bytes. */
static const guint8 *peek_start(GstTypeFind *find, gsize *size)
{
    const guint64 length = gst_type_find_get_length(find);
    gsize want = length > 0 && length < PEEK_SIZE ? (gsize)length : PEEK_SIZE;
    for (; want >= MIN_PEEK_SIZE; want /= 2) {
        const guint8 *data = gst_type_find_peek(find, 0, (guint)want);
        if (data) {
            *size = want;
            return data;
        }
    }
    return NULL;
}

static void find_subtitles(GstTypeFind *find, gpointer user_data)
{
    (void)user_data;
    gsize size = 0;
    const guint8 *data = peek_start(find, &size);
    if (!data)
        return;
    gboolean first_line_tells = FALSE;
    const guint32 format = detect_peeked(data, size, &first_line_tells);
    const char *media_type = textsubs_gst_format_media_type(format);
    if (media_type)
        gst_type_find_suggest_empty_simple(find, first_line_tells ? GST_TYPE_FIND_MAXIMUM : GST_TYPE_FIND_MINIMUM,
                                           media_type);
}

gboolean textsubs_gst_register_typefind(GstPlugin *plugin)
{
    GstCaps *caps = gst_caps_from_string(TEXTSUBS_GST_SINK_CAPS);
    const gboolean registered =
        gst_type_find_register(plugin, "textsubs_typefind", TYPEFIND_RANK, find_subtitles, EXTENSIONS, caps, NULL, NULL);
    gst_caps_unref(caps);
    return registered;
}
