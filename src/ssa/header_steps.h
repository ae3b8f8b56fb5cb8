// SPDX-License-Identifier: MIT
// The header step of each format that has a header: what opening a file, and
// zntextsubs_parse_header, read before the timing scan.
#ifndef TEXTSUBS_SSA_HEADER_STEPS_H
#define TEXTSUBS_SSA_HEADER_STEPS_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// Reads a header from the handle's file (text null) or from the buffer.
typedef ZNstatus (*header_step)(textsubs_context *handle, const char *text, uint32_t size);

// SubStation: the main pass and, when it succeeds, the font pass.
ZNstatus parse_script_header(textsubs_context *handle, const char *text, uint32_t size);

// One pass of the SubStation header scanner (parse_ssa_header): the main
// pass, or the font pass that decodes the fonts the main pass counted.
ZNstatus scan_script_header(textsubs_context *handle, const char *text, uint32_t size, bool font_pass);

// SAMI files carry no header of their own: they get the default header
// (parse_smi_header).
ZNstatus parse_sami_header(textsubs_context *handle, const char *text, uint32_t size);

// Marks every style and event column, and the default style, as not given
// (init_ssa); a new handle starts so.
void reset_script_columns(textsubs_context *handle);

} // namespace textsubs

#endif
