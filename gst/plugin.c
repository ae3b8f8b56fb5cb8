/* SPDX-License-Identifier: MIT */
/* The textsubs plugin: the element textsubsparse and a type finder. */
#include <gst/gst.h>

#include "textsubsparse.h"
#include "typefind.h"

static gboolean plugin_init(GstPlugin *plugin)
{
    return gst_element_register(plugin, "textsubsparse", TEXTSUBS_PARSE_RANK, TEXTSUBS_TYPE_PARSE) &&
           textsubs_gst_register_typefind(plugin);
}

/* GStreamer spells the MIT licence "MIT/X11". */
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, textsubs, "External text subtitles read with textsubs",
                  plugin_init, TEXTSUBS_GST_VERSION, "MIT/X11", "textsubs", "textsubs")
