// SPDX-License-Identifier: MIT
// The styles section: its "Format:" line names the columns, and each
// "Style:" line becomes one style of the handle.
#ifndef TEXTSUBS_SSA_STYLE_LINE_H
#define TEXTSUBS_SSA_STYLE_LINE_H

#include "ssa/header_scanner.h"
#include "ssa/style_columns.h"

namespace textsubs {

void styles_line(header_scan &scan, char *line);

} // namespace textsubs

#endif
