/* SPDX-License-Identifier: MIT */
#include "formats.h"

#include "textsubs.h"

/* One row per property value, in the enum's order: the library's code, the
 * name GStreamer's parsers give the format in the subtitle-codec tag, and
 * the media type GStreamer's type finding gives its files (SubRip and
 * MicroDVD share one). A value's nick is the format's short name from the
 * library's header. */
static const struct {
    TextsubsGstFormat value;
    const char *description;
    guint32 code;
    const char *media_type;
} formats[] = {
    {TEXTSUBS_GST_FORMAT_AUTO, "From the caps, else from the content", 0, NULL},
    {TEXTSUBS_GST_FORMAT_SRT, "SubRip", TEXTSUBS_FORMAT_SRT, "application/x-subtitle"},
    {TEXTSUBS_GST_FORMAT_SSA, "SubStation Alpha", TEXTSUBS_FORMAT_SSA, "application/x-ssa"},
    {TEXTSUBS_GST_FORMAT_ASS, "Advanced SubStation Alpha", TEXTSUBS_FORMAT_ASS, "application/x-ass"},
    {TEXTSUBS_GST_FORMAT_MICRODVD, "MicroDVD", TEXTSUBS_FORMAT_MICRODVD, "application/x-subtitle"},
    {TEXTSUBS_GST_FORMAT_SAMI, "SAMI", TEXTSUBS_FORMAT_SAMI, "application/x-subtitle-sami"},
};
#define FORMAT_COUNT (sizeof formats / sizeof formats[0])
#define AUTO_NICK "auto"

GType textsubs_gst_format_get_type(void)
{
    /* The once guard lets one thread fill the table and register the type, while others calling at
       the same time wait until g_once_init_leave stores a nonzero type. Later calls skip the block
       and return the stored value. */
    static gsize type = 0;
    /* GObject keeps a pointer to this table instead of copying it, so it has to be static. The
       loop leaves the extra last element zeroed, and that is the terminator GEnum tables need. */
    static GEnumValue values[FORMAT_COUNT + 1];
    if (g_once_init_enter(&type)) {
        for (gsize i = 0; i < FORMAT_COUNT; i++) {
            values[i].value = formats[i].value;
            values[i].value_name = formats[i].description;
            values[i].value_nick = formats[i].code ? textsubs_format_name(formats[i].code) : AUTO_NICK;
        }
        g_once_init_leave(&type, g_enum_register_static("TextsubsGstFormat", values));
    }
    return type;
}

guint32 textsubs_gst_format_code(TextsubsGstFormat format)
{
    for (gsize i = 0; i < FORMAT_COUNT; i++) {
        if (formats[i].value == format)
            return formats[i].code;
    }
    return 0;
}

guint32 textsubs_gst_format_from_caps(const GstCaps *caps)
{
    if (!caps || gst_caps_get_size(caps) == 0)
        return 0;
    /* Only the first structure counts; the size check above ensures that there is one. */
    const char *name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    guint32 found = 0;
    for (gsize i = 0; i < FORMAT_COUNT; i++) {
        if (formats[i].media_type && g_strcmp0(formats[i].media_type, name) == 0) {
            /* A second row with the same media type makes the caps ambiguous. For
               "application/x-subtitle" the SubRip row sets found, then the MicroDVD row ends the
               search with 0. */
            if (found)
                return 0;
            found = formats[i].code;
        }
    }
    return found;
}

/* The search starts at row 1, so the AUTO row, whose code is 0, is never a match. Row 0 can
   therefore mean "no such code", which the callers below turn into NULL. */
static gsize row_of_code(guint32 code)
{
    for (gsize i = 1; i < FORMAT_COUNT; i++) {
        if (formats[i].code == code)
            return i;
    }
    return 0;
}

const char *textsubs_gst_format_name(guint32 code)
{
    const char *name = textsubs_format_name(code);
    return name ? name : "unknown";
}

const char *textsubs_gst_format_description(guint32 code)
{
    const gsize row = row_of_code(code);
    return row ? formats[row].description : NULL;
}

const char *textsubs_gst_format_media_type(guint32 code)
{
    const gsize row = row_of_code(code);
    return row ? formats[row].media_type : NULL;
}
