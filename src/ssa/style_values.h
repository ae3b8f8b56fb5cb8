// SPDX-License-Identifier: MIT
// Conversions of style values as scripts write them into the codes and
// colours of textsubs_style.
#ifndef TEXTSUBS_SSA_STYLE_VALUES_H
#define TEXTSUBS_SSA_STYLE_VALUES_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// A script colour, "&HAABBGGRR" or "0x..." in hexadecimal, else decimal,
// with AA the transparency, as 0xAARRGGBB with AA the opacity.
uint32_t script_colour(const char *field);
uint32_t colour_from_script_layout(uint32_t aabbggrr);

// Sets halign and valign from an Alignment value: the numeric keypad layout
// of v4+ scripts (script_version not 0), or the bit layout of legacy ones.
void store_alignment(textsubs_style &style, uint8_t value, int32_t script_version);

// BorderStyle 1 and 3 have codes; any other value leaves the field as it is.
void store_border_style(textsubs_style &style, uint8_t value);

} // namespace textsubs

#endif
