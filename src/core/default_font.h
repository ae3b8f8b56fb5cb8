// SPDX-License-Identifier: MIT
// The built-in font name, and the atomic store and copy of Default_style
// that carry it.
#ifndef TEXTSUBS_CORE_DEFAULT_FONT_H
#define TEXTSUBS_CORE_DEFAULT_FONT_H

#include "textsubs.h"

namespace textsubs {

// The built-in font name every open stores into Default_style.
extern const char DEFAULT_FONT_NAME[];

// Opens on other threads store DEFAULT_FONT_NAME into Default_style while
// one copies it, so that field is only stored and read atomically.
void store_default_font_name();
void copy_default_style(textsubs_style *to);

} // namespace textsubs

#endif
