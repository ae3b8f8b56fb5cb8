// SPDX-License-Identifier: MIT
// The built-in font name.
#ifndef TEXTSUBS_CORE_DEFAULT_FONT_H
#define TEXTSUBS_CORE_DEFAULT_FONT_H

namespace textsubs {

// The built-in font name every open stores into Default_style.
extern const char DEFAULT_FONT_NAME[];

} // namespace textsubs

#endif
