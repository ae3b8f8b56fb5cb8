// SPDX-License-Identifier: MIT
// The system's font lookup (fontconfig when the library is built with it).
#ifndef TEXTSUBS_DRAW_SYSTEM_FONTS_H
#define TEXTSUBS_DRAW_SYSTEM_FONTS_H

#include <stddef.h>
#include <stdint.h>

namespace tsdraw {

// Whether this build has a system lookup.
bool system_fonts_available();

// The file of the system face best matching family (or, with a null
// family, having codepoint), bold and italic as asked; false when none
// does. A face whose family is not the one asked for is not taken when
// exact is true.
// The lookup's state, made on first use (*state null before) and freed by
// system_fonts_close().
void system_fonts_close(void *state);

bool system_font_file(void **state, const char *family, uint32_t codepoint, bool bold, bool italic, bool exact, char *path,
                      size_t path_size, int *index);

} // namespace tsdraw

#endif
