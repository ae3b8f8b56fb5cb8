// SPDX-License-Identifier: MIT
// Rendering one subtitle line by the rules of its format.
#ifndef TEXTSUBS_RENDER_LINE_DRIVER_H
#define TEXTSUBS_RENDER_LINE_DRIVER_H

#include "render/line_render.h"

namespace textsubs {

// Chooses the line's style from the line itself and may tell how far it
// walked over the line's fields; every pointer is valid.
typedef void (*line_parameter_step)(textsubs_context *handle, const char *line, textsubs_style *style,
                                    field_walk *walk);

// What the renderer knows of one format.
struct line_format {
    line_parameter_step parameters; // null: the line keeps the base style
    bool event_line;                // SubStation: fields skipped, the script's header applies
    walk_step walk;                 // handles the byte at the cursor
};

// zntextsubs_process_line by the rules of that format.
ZNstatus render_line(textsubs_context *handle, const line_format &format, char *text, char *out, uint32_t out_size,
                     textsubs_line *line, uint32_t encoding, uint32_t start_ms, uint32_t end_ms);

} // namespace textsubs

#endif
