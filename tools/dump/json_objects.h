// SPDX-License-Identifier: MIT
// The objects of the JSON form as values, for the JSON Lines report and for
// pages that embed the same objects: a file object, then one entry object
// per entry. docs/json.md is their contract.
#ifndef TEXTSUBS_DUMP_JSON_OBJECTS_H
#define TEXTSUBS_DUMP_JSON_OBJECTS_H

#include "json_fields.h"
#include "report.h"

namespace dump {

// {"type":"file", "path", "format", "format_code", "entry_count", "charset"
// (its "name", "origin" and "replaced_bytes"), and by
// format "frame_rate", "header", "styles", "default_style_index"; always
// "default_style" and "run_defaults" (by "styles" and "default_style")}.
json file_object(const file_info &info);

// {"type":"entry", times, "read_status", "raw", and unless --raw
// "render_status", "text", "line", "runs"}. The line's style refers to one
// of the file's styles (the first with its name) or to the default style.
json entry_object(const textsubs::Subtitles &subtitles, const entry_info &info);

} // namespace dump

#endif
