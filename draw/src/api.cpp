// SPDX-License-Identifier: MIT
// The context's public functions: making and freeing it, fonts, frame and
// cache settings.
#include <stdio.h>
#include <string.h>

#include "context.h"
#include "look.h"

using namespace tsdraw;

namespace {

// Reads a whole file into a block of ours, at most the font limit.
ZNstatus read_font_file(const char *path, uint8_t *&bytes, size_t &size)
{
    bytes = nullptr;
    size = 0;
    FILE *file = fopen(path, "rb");
    if (!file)
        return ZN_ERROR;
    ZNstatus status = ZN_ERROR;
    // If seeking or ftell fails, length is -1 and fails the range test below. An empty file fails
    // it too, so all three end as ZN_ERROR.
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    if (length > 0 && length <= long(TEXTSUBS_DRAW_MAX_FONT_BYTES) && fseek(file, 0, SEEK_SET) == 0) {
        bytes = static_cast<uint8_t *>(allocate(size_t(length)));
        // Set before the null check, so that a failed allocation leaves the loop of tests with
        // this status; a successful one overwrites it with the outcome of the read.
        status = ZN_OUT_OF_MEMORY;
        if (bytes) {
            status = fread(bytes, 1, size_t(length), file) == size_t(length) ? ZN_OK : ZN_ERROR;
            size = size_t(length);
        }
    }
    fclose(file);
    if (status != ZN_OK) {
        release(bytes);
        bytes = nullptr;
    }
    return status;
}

} // namespace

extern "C" {

// The caller's pointer is null until the context is complete, so a failed call never hands out a
// half-built one.
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_new(textsubs_draw **context_out)
{
    if (!context_out)
        return ZN_BAD_ARGUMENT;
    *context_out = nullptr;
    textsubs_draw *d = make_object<textsubs_draw>();
    if (!d)
        return ZN_OUT_OF_MEMORY;
    // The order matters: the stroker is made from the library that fonts.start() sets up, and the
    // || skips it when that fails. FT_Stroker_New returns nonzero on error.
    if (!d->fonts.start() || FT_Stroker_New(d->fonts.library(), &d->stroker)) {
        destroy_object(d);
        return ZN_ERROR;
    }
    // A cache starts with a limit of 0, under which trim() would drop everything the current frame
    // has not used.
    d->cache.set_limit(TEXTSUBS_DRAW_DEFAULT_CACHE_BYTES);
    // The scratch borrows pointers to members of this same context, so the context must stay at
    // its address for as long as it lives.
    d->scratch.shapes = &d->cache;
    d->scratch.key = &d->key;
    *context_out = d;
    return ZN_OK;
}

TEXTSUBS_DRAW_API void textsubs_draw_free(textsubs_draw *context) { destroy_object(context); }

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_add_font_file(textsubs_draw *context, const char *family, uint32_t flags,
                                                       const char *path)
{
    if (!context || !path)
        return ZN_BAD_ARGUMENT;
    uint8_t *bytes;
    size_t size;
    const ZNstatus status = read_font_file(path, bytes, size);
    if (status != ZN_OK)
        return status;
    // The block goes to the font list with its size; nothing here frees it afterwards.
    return context->fonts.add(bytes, size, family, flags, Origin::host);
}

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_add_font_memory(textsubs_draw *context, const char *family, uint32_t flags,
                                                         const uint8_t *data, uint32_t size)
{
    if (!context || !data || size == 0)
        return ZN_BAD_ARGUMENT;
    // Over the limit is ZN_ERROR, not ZN_BAD_ARGUMENT, to match what a file of that size gives.
    if (size > TEXTSUBS_DRAW_MAX_FONT_BYTES)
        return ZN_ERROR;
    uint8_t *bytes = static_cast<uint8_t *>(allocate(size));
    if (!bytes)
        return ZN_OUT_OF_MEMORY;
    // The font list gets this copy, so the caller may free or reuse data once the call returns.
    memcpy(bytes, data, size);
    return context->fonts.add(bytes, size, family, flags, Origin::host);
}

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_set_default_font(textsubs_draw *context, const char *family)
{
    if (!context)
        return ZN_BAD_ARGUMENT;
    context->fonts.set_default(family);
    return ZN_OK;
}

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_use_system_fonts(textsubs_draw *context, int on)
{
    if (!context)
        return ZN_BAD_ARGUMENT;
    return context->fonts.set_system(on != 0) ? ZN_OK : ZN_NOT_APPLICABLE;
}

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_set_frame(textsubs_draw *context, uint32_t width, uint32_t height)
{
    // Both sides are checked before either is stored, so a refused call leaves the former frame
    // size whole.
    if (!context || width < 1 || height < 1 || width > TEXTSUBS_DRAW_MAX_FRAME || height > TEXTSUBS_DRAW_MAX_FRAME)
        return ZN_BAD_ARGUMENT;
    context->width = width;
    context->height = height;
    return ZN_OK;
}

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_script_frame(const textsubs_context *handle, uint32_t *width_out,
                                                      uint32_t *height_out)
{
    if (!handle || !width_out || !height_out)
        return ZN_BAD_ARGUMENT;
    // Only the script's own size is read from the result. Adding 0.5 before the cast rounds to the
    // nearest whole pixel: 639.5 gives 640.
    const Frame frame = frame_for(*handle, 1, 1);
    *width_out = uint32_t(frame.script_width + 0.5);
    *height_out = uint32_t(frame.script_height + 0.5);
    return ZN_OK;
}

TEXTSUBS_DRAW_API ZNstatus textsubs_draw_set_cache_limit(textsubs_draw *context, uint64_t bytes)
{
    if (!context)
        return ZN_BAD_ARGUMENT;
    context->cache.set_limit(bytes);
    // set_limit() only stores the number, so trimming here makes a lower limit take effect at
    // once. Items used in the current frame stay, and the total may remain above the limit.
    context->cache.trim();
    return ZN_OK;
}

} // extern "C"
