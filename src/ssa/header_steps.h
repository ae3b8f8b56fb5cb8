// SPDX-License-Identifier: MIT
// The header step of each format that has a header: what opening a file, and
// zntextsubs_parse_header, read before the timing scan.
#ifndef TEXTSUBS_SSA_HEADER_STEPS_H
#define TEXTSUBS_SSA_HEADER_STEPS_H

#include "core/library.h"

namespace textsubs {

// Reads a header from the handle's file (text null) or from the buffer.
typedef ZNstatus (*header_step)(textsubs_context *handle, const char *text, uint32_t size);

// SubStation: the main pass and, when it succeeds, the font pass.
ZNstatus parse_script_header(textsubs_context *handle, const char *text, uint32_t size);

} // namespace textsubs

#endif
