// SPDX-License-Identifier: MIT
// The header steps, and the column-table preparation of a new handle.
#include "ssa/header_steps.h"

#include "ssa/event_line.h"
#include "ssa/format_columns.h"
#include "ssa/script_block.h"

using namespace textsubs;

ZNstatus textsubs::parse_script_header(textsubs_context *handle, const char *text, uint32_t size)
{
    // The main pass must come first: it counts the fonts afresh, and the font pass returns at once
    // when that count is 0. A null handle ends here with ZN_BAD_ARGUMENT.
    const ZNstatus st = scan_script_header(handle, text, size, false);
    return st != ZN_OK ? st : scan_script_header(handle, text, size, true);
}

ZNstatus textsubs::parse_sami_header(textsubs_context *handle, const char *text, uint32_t)
{
    // With neither a buffer nor a file, the header stays as it was and the status is still ZN_OK.
    if (handle && (text || handle->file))
        handle->header = Default_header;
    return ZN_OK;
}

void textsubs::reset_script_columns(textsubs_context *handle)
{
    // The mark is -1 because 0 is a real column, the one with no comma before it.
    for (int32_t &column : handle->event_columns)
        column = COLUMN_ABSENT;
    script_block_of(handle)->prefixed_text_commas = USUAL_COMMAS_BEFORE_TEXT;
    for (int32_t &column : handle->style_columns)
        column = COLUMN_ABSENT;
    handle->default_style_index = COLUMN_ABSENT;
}

extern "C" {

TEXTSUBS_API void init_ssa(textsubs_context *handle)
{
    // reset_script_columns dereferences the handle untested, so null is turned away here.
    if (handle)
        reset_script_columns(handle);
}

TEXTSUBS_API void init_smi(textsubs_context *) {}

TEXTSUBS_API ZNstatus parse_smi_header(textsubs_context *handle, const char *text, uint32_t size)
{
    return parse_sami_header(handle, text, size);
}

} // extern "C"
