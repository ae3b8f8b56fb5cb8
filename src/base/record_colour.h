// SPDX-License-Identifier: MIT
// How a record holds a colour: 0xAARRGGBB, the top byte its opacity (0xFF
// opaque) and the three below it red, green and blue.
#ifndef TEXTSUBS_BASE_RECORD_COLOUR_H
#define TEXTSUBS_BASE_RECORD_COLOUR_H

#include <stdint.h>

namespace textsubs {

inline constexpr uint32_t RECORD_OPACITY_MASK = 0xFF000000u;
inline constexpr uint32_t RECORD_RGB_MASK = 0x00FFFFFFu;

} // namespace textsubs

#endif
