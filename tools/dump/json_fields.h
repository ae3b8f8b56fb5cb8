// SPDX-License-Identifier: MIT
// The library's records as JSON values: every field under its record name,
// coded fields by name, colours as "#AARRGGBB", and the fields where one
// record differs from another.
#ifndef TEXTSUBS_DUMP_JSON_FIELDS_H
#define TEXTSUBS_DUMP_JSON_FIELDS_H

#include <nlohmann/json.hpp>

#include "textsubs.h"

namespace dump {

// Keys stay in the order of the records.
using json = nlohmann::ordered_json;

// Text as a JSON string (UTF-8, other bytes as \xHH); null for no text.
json text_value(const char *text);

json style_value(const textsubs_style &style);
json header_value(const textsubs_header &header);

// The fields of `to` that differ from `from`, as in style_value; an empty
// object when none do.
json style_changes(const textsubs_style &from, const textsubs_style &to);
// A run state's fields, without the transform times t1 and t2.
json run_state_value(const textsubs_run_state &state);
// The same for run states, leaving out the transform times t1 and t2.
json run_state_changes(const textsubs_run_state &from, const textsubs_run_state &to);

// The state the renderer gives a run before any tag, from the line's
// style: flags, colours, font and scales as in the style, border from its
// outline, shadow from its shadow; spacing, rotations and t1/t2 are 0.
textsubs_run_state run_defaults(const textsubs_style &style);

} // namespace dump

#endif
