// SPDX-License-Identifier: MIT
// Built without a system font lookup: there is none.
#include "system_fonts.h"

namespace tsdraw {

bool system_fonts_available() { return false; }

void system_fonts_close(void *) {}

bool system_font_file(void **, const char *, uint32_t, bool, bool, bool, char *, size_t, int *) { return false; }

} // namespace tsdraw
