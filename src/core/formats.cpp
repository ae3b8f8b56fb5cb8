// SPDX-License-Identifier: MIT
// The table of format descriptors: adding or changing a format is one row.
#include "core/formats.h"

#include "render/line_parameters.h"

namespace textsubs {

namespace {

// Each row: the code;
//   {timing rule, entry starts at its timing line, index sorted, entry gatherer};
//   header step, parsed header is the script's, frame rate applies;
//   {line-parameter step, event line, walk step}.
constexpr format_descriptor FORMATS[] = {
    {TEXTSUBS_FORMAT_SRT,
     {srt_timing_line, false, false, gather_srt},
     nullptr, false, false,
     {nullptr, false, step_tagged_text}},
    {TEXTSUBS_FORMAT_SSA,
     {ssa_timing_line, true, true, gather_one_line},
     parse_script_header, true, false,
     {read_ssa_line_parameters, true, step_tagged_text}},
    {TEXTSUBS_FORMAT_ASS,
     {ssa_timing_line, true, true, gather_one_line},
     parse_script_header, true, false,
     {read_ssa_line_parameters, true, step_tagged_text}},
    {TEXTSUBS_FORMAT_MICRODVD,
     {microdvd_timing_line, true, false, gather_one_line},
     nullptr, false, true,
     {nullptr, false, step_microdvd}},
    {TEXTSUBS_FORMAT_SAMI,
     {sami_timing_line, true, false, gather_sami},
     parse_sami_header, false, false,
     {read_sami_line_parameters, false, step_sami}},
};

constexpr format_descriptor OTHER_FORMAT = {
    0, {nullptr, false, false, nullptr}, nullptr, false, false, {nullptr, false, copy_character},
};

} // namespace

const format_descriptor &format_for(uint32_t code)
{
    for (const format_descriptor &format : FORMATS) {
        if (format.code == code)
            return format;
    }
    return OTHER_FORMAT;
}

ZNstatus build_timing_index(textsubs_context *handle, uint32_t *counter)
{
    return scan_timing_index(handle, format_for(handle->format).entry, counter);
}

ZNstatus read_header(textsubs_context *handle, const char *buffer, uint32_t size)
{
    const header_step parse = format_for(handle->format).header;
    return parse ? parse(handle, buffer, size) : ZN_OK;
}

} // namespace textsubs
