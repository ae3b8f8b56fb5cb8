// SPDX-License-Identifier: MIT
// The entry points whose work depends on the handle's format: each takes its
// step from the format's descriptor.
#include "core/formats.h"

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
