/* SPDX-License-Identifier: MIT */
/* The textsubs plugin: the elements textsubsparse and (with the drawing
 * library) textsubsoverlay, and a type finder. */
#include <gst/gst.h>

#include "textsubsparse.h"
#include "typefind.h"
#ifdef TEXTSUBS_GST_OVERLAY
#include "textsubsoverlay.h"
#endif

static gboolean plugin_init(GstPlugin *plugin)
{
#ifdef TEXTSUBS_GST_OVERLAY
    if (!gst_element_register(plugin, "textsubsoverlay", TEXTSUBS_OVERLAY_RANK, TEXTSUBS_TYPE_OVERLAY))
        return FALSE;
#endif
    return gst_element_register(plugin, "textsubsparse", TEXTSUBS_PARSE_RANK, TEXTSUBS_TYPE_PARSE) &&
           textsubs_gst_register_typefind(plugin);
}

/* GStreamer spells the MIT licence "MIT/X11". */
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, textsubs, "External text subtitles read with textsubs",
                  plugin_init, TEXTSUBS_GST_VERSION, "MIT/X11", "textsubs", "textsubs")
