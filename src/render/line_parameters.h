// SPDX-License-Identifier: MIT
// The line-parameter steps: the style and margins of one subtitle line.
#ifndef TEXTSUBS_RENDER_LINE_PARAMETERS_H
#define TEXTSUBS_RENDER_LINE_PARAMETERS_H

#include "ssa/event_line.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// A SubStation event line names its style and may override the style's
// margins (parse_ssa_line_parameters). Only its first 512 characters count.
// walk, when given, is set to where the walk over the fields stopped, so that
// the text can be found from there. Every other pointer must be valid.
void read_ssa_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style, field_walk *walk);

// SAMI lines take the built-in default style (parse_smi_line_parameters).
void read_sami_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style, field_walk *walk);

} // namespace textsubs

#endif
