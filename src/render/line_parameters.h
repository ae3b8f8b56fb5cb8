// SPDX-License-Identifier: MIT
// The line-parameter steps: the style and margins of one subtitle line.
#ifndef TEXTSUBS_RENDER_LINE_PARAMETERS_H
#define TEXTSUBS_RENDER_LINE_PARAMETERS_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// A SubStation event line names its style and may override the style's
// margins (parse_ssa_line_parameters). Only the first 512 characters are read.
ZNstatus read_ssa_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style);

// SAMI lines take the built-in default style (parse_smi_line_parameters).
ZNstatus read_sami_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style);

} // namespace textsubs

#endif
