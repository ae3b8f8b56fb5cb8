// SPDX-License-Identifier: MIT
// The header steps, and the column-table preparation of a new handle.
#include "ssa/header_steps.h"

using namespace textsubs;

ZNstatus textsubs::parse_script_header(textsubs_context *handle, const char *text, uint32_t size)
{
    const ZNstatus st = parse_ssa_header(handle, text, size, 0);
    return st != ZN_OK ? st : parse_ssa_header(handle, text, size, 1);
}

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

} // extern "C"
