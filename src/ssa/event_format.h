// SPDX-License-Identifier: MIT
// The [Events] section's "Format:" line: the columns of "Dialogue:" lines.
#ifndef TEXTSUBS_SSA_EVENT_FORMAT_H
#define TEXTSUBS_SSA_EVENT_FORMAT_H

#include "ssa/header_scanner.h"

namespace textsubs {

// Reads a "Format:" line of the section; the scanner hands over no other.
void events_line(header_scan &scan, char *line);

} // namespace textsubs

#endif
