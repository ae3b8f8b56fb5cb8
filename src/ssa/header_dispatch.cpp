// SPDX-License-Identifier: MIT
// Header parsing by format, and the column-table preparation of a new handle.
#include "core/library.h"

using namespace textsubs;

extern "C" {

TEXTSUBS_API void init_ssa(textsubs_context *handle)
{
    if (!handle)
        return;
    for (int32_t &column : handle->event_columns)
        column = COLUMN_ABSENT;
    for (int32_t &column : handle->style_columns)
        column = COLUMN_ABSENT;
    handle->default_style_index = COLUMN_ABSENT;
}

TEXTSUBS_API void init_smi(textsubs_context *) {}

// SAMI files carry no header of their own: they get the default header.
TEXTSUBS_API ZNstatus parse_smi_header(textsubs_context *handle, const char *text, uint32_t)
{
    if (handle && (text || handle->file))
        handle->header = Default_header;
    return ZN_OK;
}

TEXTSUBS_API ZNstatus zntextsubs_parse_header(textsubs_context *handle, const char *buffer, uint32_t size)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    if (is_substation(handle->format)) {
        ZNstatus st = parse_ssa_header(handle, buffer, size, 0);
        return st != ZN_OK ? st : parse_ssa_header(handle, buffer, size, 1);
    }
    if (handle->format == TEXTSUBS_FORMAT_SAMI)
        return parse_smi_header(handle, buffer, size);
    return ZN_OK;
}

} // extern "C"
