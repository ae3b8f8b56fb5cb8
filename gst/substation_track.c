/* SPDX-License-Identifier: MIT */
#include "substation_track.h"

#include <string.h>

/* Read before the track's own header: the library reads a header without a
 * ScriptType line as legacy SSA, and an ASS track's caps already say which
 * it is; a ScriptType line of the track's own still overrides it. */
static const char ASS_SCRIPT_TYPE[] = "[Script Info]\nScriptType: v4.00+\n";
/* The frame rate a handle is opened with; SubStation does not use it. */
#define UNUSED_RATE_NUM 25u
#define UNUSED_RATE_DEN 1u

textsubs_context *textsubs_gst_track_open(guint32 format, const guint8 *header, gsize size)
{
    const textsubs_profile profile = {format, 0, UNUSED_RATE_NUM, UNUSED_RATE_DEN};
    textsubs_context *handle = NULL;
    if (zntextsubs_open(0, &profile, &handle) != ZN_OK) {
        if (handle)
            zntextsubs_close(handle);
        return NULL;
    }
    if (format == TEXTSUBS_FORMAT_ASS)
        (void)zntextsubs_parse_header(handle, ASS_SCRIPT_TYPE, (uint32_t)(sizeof ASS_SCRIPT_TYPE - 1));
    if (!header || size == 0 || size >= G_MAXUINT32)
        return handle;
    /* The library leaves a last line without its line end unread. */
    gchar *text = g_malloc(size + 1);
    memcpy(text, header, size);
    text[size] = '\n';
    (void)zntextsubs_parse_header(handle, text, (uint32_t)(size + 1));
    g_free(text);
    return handle;
}

gchar *textsubs_gst_track_event_line(const guint8 *data, gsize size)
{
    if (!data)
        return g_strdup("");
    gsize length = strnlen((const char *)data, MIN(size, (gsize)TEXTSUBS_MAX_ENTRY_CHARS));
    while (length > 0 && (data[length - 1] == '\n' || data[length - 1] == '\r'))
        length--;
    return g_strndup((const char *)data, length);
}
