// SPDX-License-Identifier: MIT
// Handle lifecycle: open, close, and the profile, frame-rate and header queries.
#include "core/default_font.h"
#include "core/formats.h"
#include "index/handle_block.h"

using namespace textsubs;

namespace {

void store_profile(textsubs_context *h, ZNfile file, const textsubs_profile *profile)
{
    h->file = file;
    h->format = profile->format;
    h->encoding = profile->encoding;
    h->frame_rate_num = profile->frame_rate_num;
    h->frame_rate_den = profile->frame_rate_den;
}

// Counts the entries, allocates the index at that size and fills it.
ZNstatus build_index(textsubs_context *h)
{
    // The pass given a counter stores the number of entries in index_capacity; with none, the
    // index stays null.
    ZNstatus st = build_timing_index(h, &h->index_capacity);
    if (st != ZN_OK || h->index_capacity == 0)
        return st;
    const uint64_t bytes = uint64_t(h->index_capacity) * sizeof(textsubs_index_entry);
    // The product is formed in 64 bits because ZNMalloc gets a 32-bit size: were an entry 16
    // bytes, 268435456 of them would need 4294967296 bytes, which the cast would turn into 0.
    if (bytes > UINT32_MAX) {
        h->index_capacity = 0;
        return ZN_ERROR;
    }
    h->index = static_cast<textsubs_index_entry *>(ZNMalloc(uint32_t(bytes)));
    if (!h->index) {
        // Capacity must not claim room while index is null.
        h->index_capacity = 0;
        return ZN_ERROR;
    }
    return build_timing_index(h, nullptr);
}

} // namespace

extern "C" {

// If reading the index fails, *handle_out still holds the handle, and the caller must close it;
// only a failed allocation of the block stores null there.
TEXTSUBS_API ZNstatus zntextsubs_open(ZNfile file, const textsubs_profile *profile, textsubs_context **handle_out)
{
    if (!profile || !handle_out)
        return ZN_BAD_ARGUMENT;
    // The handle is the public record at the start of the library's block.
    handle_block *block = static_cast<handle_block *>(ZNMalloc(sizeof(handle_block)));
    textsubs_context *h = block ? &block->script.context : nullptr;
    *handle_out = h;
    if (!h)
        return ZN_OUT_OF_MEMORY;
    // Must precede copy_default_style, which could otherwise copy a null font name into
    // base_style.
    store_default_font_name();
    // Zeroing comes before any field is set; zntextsubs_close relies on it to find null pointers
    // for an index or font never allocated.
    ZNMemset(block, 0, sizeof *block);
    store_profile(h, file, profile);
    copy_default_style(&h->base_style);
    reset_script_columns(h);
    if (!file)
        return ZN_OK;
    (void)read_header(h, nullptr, 0); // a bad header does not fail the open
    return build_index(h);
}

TEXTSUBS_API ZNstatus zntextsubs_close(textsubs_context *handle)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    for (uint32_t i = 0; i < handle->header.font_count && i < TEXTSUBS_MAX_FONTS; i++) {
        if (handle->header.fonts[i].data)
            ZNFree(handle->header.fonts[i].data);
    }
    if (handle->index)
        ZNFree(handle->index);
    // The handle is the block's own address, so this frees the index order too. It goes last
    // because the fonts and index are reached through it. The file stays open, as it is the
    // caller's.
    ZNFree(handle);
    return ZN_OK;
}

TEXTSUBS_API ZNstatus zntextsubs_get_profile(textsubs_context *handle, textsubs_profile *profile_out)
{
    if (!handle || !profile_out)
        return ZN_BAD_ARGUMENT;
    // A forced rate does not show here, since zntextsubs_force_framerate keeps it in separate
    // fields.
    profile_out->format = handle->format;
    profile_out->encoding = handle->encoding;
    profile_out->frame_rate_num = handle->frame_rate_num;
    profile_out->frame_rate_den = handle->frame_rate_den;
    return ZN_OK;
}

TEXTSUBS_API ZNstatus zntextsubs_force_framerate(textsubs_context *handle, uint32_t num, uint32_t den)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    if (!format_for(handle->format).frame_rate)
        return ZN_NOT_APPLICABLE;
    // A zero in either number ends the forcing: 25 and 0 clears it and still returns ZN_OK.
    if (num != 0 && den != 0) {
        handle->rate_forced = 1;
        handle->forced_rate_num = num;
        handle->forced_rate_den = den;
    } else {
        handle->rate_forced = 0; // the stored values stay but are unused
    }
    return ZN_OK;
}

TEXTSUBS_API ZNstatus zntextsubs_get_parsed_header(textsubs_context *handle, textsubs_header **header_out)
{
    if (!handle || !header_out)
        return ZN_BAD_ARGUMENT;
    *header_out = format_for(handle->format).script_header ? &handle->header : &Default_header;
    return ZN_OK;
}

} // extern "C"
