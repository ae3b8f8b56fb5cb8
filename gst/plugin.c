/* SPDX-License-Identifier: MIT */
/* The textsubs plugin: one element, textsubsparse. */
#include <gst/gst.h>

#include "textsubsparse.h"

static gboolean plugin_init(GstPlugin *plugin)
{
    return gst_element_register(plugin, "textsubsparse", TEXTSUBS_PARSE_RANK, TEXTSUBS_TYPE_PARSE);
}

/* GStreamer spells the MIT licence "MIT/X11". */
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, textsubs, "External text subtitles read with textsubs",
                  plugin_init, TEXTSUBS_GST_VERSION, "MIT/X11", "textsubs", "textsubs")
