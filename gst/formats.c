/* SPDX-License-Identifier: MIT */
#include "formats.h"

#include "textsubs.h"

/* One row per property value, in the enum's order. */
static const struct {
    TextsubsGstFormat value;
    const char *nick;
    const char *description;
    /* Zero only in the AUTO row, where it means that no format is fixed; the lookups below also
       return it for no match. */
    guint32 code;
    const char *caps_name; /* the media type that names only this format, or NULL */
} formats[] = {
    {TEXTSUBS_GST_FORMAT_AUTO, "auto", "From the caps, else from the content", 0, NULL},
    {TEXTSUBS_GST_FORMAT_SRT, "srt", "SubRip", TEXTSUBS_FORMAT_SRT, NULL},
    {TEXTSUBS_GST_FORMAT_SSA, "ssa", "SubStation Alpha", TEXTSUBS_FORMAT_SSA, "application/x-ssa"},
    {TEXTSUBS_GST_FORMAT_ASS, "ass", "Advanced SubStation Alpha", TEXTSUBS_FORMAT_ASS, "application/x-ass"},
    {TEXTSUBS_GST_FORMAT_MICRODVD, "microdvd", "MicroDVD", TEXTSUBS_FORMAT_MICRODVD, NULL},
    {TEXTSUBS_GST_FORMAT_SAMI, "sami", "SAMI", TEXTSUBS_FORMAT_SAMI, "application/x-subtitle-sami"},
};
#define FORMAT_COUNT (sizeof formats / sizeof formats[0])

GType textsubs_gst_format_get_type(void)
{
    static gsize type = 0;
    /* Static because GLib keeps a pointer to this array instead of copying it. The extra element
       stays zeroed and ends the list. */
    static GEnumValue values[FORMAT_COUNT + 1];
    /* One thread fills the table and registers the type; others arriving meanwhile wait until the
       leave call publishes a non-zero type. */
    if (g_once_init_enter(&type)) {
        for (gsize i = 0; i < FORMAT_COUNT; i++) {
            values[i].value = formats[i].value;
            values[i].value_name = formats[i].description;
            values[i].value_nick = formats[i].nick;
        }
        g_once_init_leave(&type, g_enum_register_static("TextsubsGstFormat", values));
    }
    return type;
}

guint32 textsubs_gst_format_code(TextsubsGstFormat format)
{
    /* Rows are found by value, not by index, so a number outside the enum gives 0, just as AUTO
       does. */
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
    /* Only the first structure counts, so caps that list several media types are judged by the
       first. */
    const char *name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    for (gsize i = 0; i < FORMAT_COUNT; i++) {
        if (formats[i].caps_name && g_strcmp0(formats[i].caps_name, name) == 0)
            return formats[i].code;
    }
    return 0;
}

const char *textsubs_gst_format_name(guint32 code)
{
    for (gsize i = 0; i < FORMAT_COUNT; i++) {
        /* Without the test for 0, that code would match the AUTO row and return "auto" instead of
           "unknown". */
        if (formats[i].code == code && code != 0)
            return formats[i].nick;
    }
    return "unknown";
}
