// SPDX-License-Identifier: MIT
// The table of format descriptors (adding or changing a format is one row),
// and the entry points that take their steps from it. They share this file so
// that the lookup is inlined into each of them.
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

constexpr uint32_t FIRST_CODE = TEXTSUBS_FORMAT_SRT;
constexpr uint32_t FORMAT_COUNT = sizeof FORMATS / sizeof FORMATS[0];

// The rows stand in code order without gaps, so a code finds its row by
// subtraction.
constexpr bool rows_in_code_order()
{
    for (uint32_t i = 0; i < FORMAT_COUNT; i++) {
        if (FORMATS[i].code != FIRST_CODE + i)
            return false;
    }
    return true;
}
static_assert(rows_in_code_order(), "row i holds format code FIRST_CODE + i");

constexpr format_descriptor OTHER_FORMAT = {
    0, {nullptr, false, false, nullptr}, nullptr, false, false, {nullptr, false, copy_character},
};

} // namespace

const format_descriptor &format_for(uint32_t code)
{
    const uint32_t row = code - FIRST_CODE; // codes below the first wrap past the count
    return row < FORMAT_COUNT ? FORMATS[row] : OTHER_FORMAT;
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

using namespace textsubs;

extern "C" {

TEXTSUBS_API ZNstatus zntextsubs_parse_header(textsubs_context *handle, const char *buffer, uint32_t size)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    return read_header(handle, buffer, size);
}

TEXTSUBS_API ZNstatus zntextsubs_get_current_entry(textsubs_context *handle, textsubs_raw_entry *raw_entry_out)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    return read_current_entry(handle, raw_entry_out, format_for(handle->format).entry.gather);
}

TEXTSUBS_API ZNstatus zntextsubs_process_line(textsubs_context *handle, char *text, char *out, uint32_t out_size,
                                              textsubs_line *line, uint32_t encoding, uint32_t start_ms,
                                              uint32_t end_ms)
{
    if (!handle)
        return ZN_ERROR;
    return render_line(handle, format_for(handle->format).line, text, out, out_size, line, encoding, start_ms,
                       end_ms);
}

} // extern "C"
