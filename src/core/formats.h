// SPDX-License-Identifier: MIT
// One descriptor per format code: every fact that differs between formats,
// read by the open, the timing scan, the entry reader, the header parser and
// the renderer.
#ifndef TEXTSUBS_CORE_FORMATS_H
#define TEXTSUBS_CORE_FORMATS_H

#include "index/timing_index.h"
#include "render/line_driver.h"
#include "ssa/header_steps.h"

namespace textsubs {

struct format_descriptor {
    uint32_t code;      // TEXTSUBS_FORMAT_*
    entry_format entry; // timing rule, entry start, sorting, gatherer
    header_step header; // null: the format has no header to read
    bool script_header; // zntextsubs_get_parsed_header gives the handle's own header
    bool frame_rate;    // times are frame numbers: zntextsubs_force_framerate applies
    line_format line;   // line parameters, event line, walk
};

// The descriptor of a format code; a code of no format gets one under which
// no line is an entry and every character renders as it is.
const format_descriptor &format_for(uint32_t code);

// A pass of the timing scan by the handle's format (see scan_timing_index).
ZNstatus build_timing_index(textsubs_context *handle, uint32_t *counter);

// zntextsubs_parse_header: the header step of the handle's format, if any.
ZNstatus read_header(textsubs_context *handle, const char *buffer, uint32_t size);

} // namespace textsubs

#endif
