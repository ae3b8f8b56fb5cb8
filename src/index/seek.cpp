// Moving the current-entry position: by time, and one entry on.
#include "core/library.h"

extern "C" {

TEXTSUBS_API ZNstatus zntextsubs_seek(textsubs_context *handle, uint32_t time_ms)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    handle->index_position = textsubs::POSITION_BEFORE_FIRST;
    // The entry before the first one that starts at or after the time; none
    // when that is the first entry or when no entry starts that late.
    for (uint32_t i = 0; i < handle->index_count; i++) {
        if (handle->index[i].start_ms >= time_ms) {
            if (i > 0)
                handle->index_position = int32_t(i - 1);
            break;
        }
    }
    return ZN_OK;
}

TEXTSUBS_API ZNstatus zntextsubs_next_entry(textsubs_context *handle, uint32_t *end_out)
{
    if (!handle || !end_out)
        return ZN_BAD_ARGUMENT;
    if (int64_t(handle->index_position) < int64_t(handle->index_count) - 1) {
        handle->index_position++;
        *end_out = handle->index[handle->index_position].end_ms;
        return ZN_OK;
    }
    return ZN_END_OF_DATA;
}

} // extern "C"
