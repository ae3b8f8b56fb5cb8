// SPDX-License-Identifier: MIT
#include "core/default_font.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {
// Holds the built-in font name, given external linkage by its header.
const char DEFAULT_FONT_NAME[] = "___Default__";
}
