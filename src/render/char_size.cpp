// How many bytes the character that begins with a byte occupies.
#include "core/library.h"

extern "C" TEXTSUBS_API uint32_t zntextsubs_get_char_size(textsubs_context *handle, uint8_t byte)
{
    if (!handle)
        return ZN_BAD_ARGUMENT; // the value of the status stands in for a count
    if (handle->encoding == TEXTSUBS_ENCODING_SINGLE_BYTE)
        return 1;
    // UTF-8 lead byte, not validated; a stray continuation byte counts as a two-byte lead.
    if (byte <= 0x7F)
        return 1;
    if (byte <= 0xDF)
        return 2;
    if (byte <= 0xEF)
        return 3;
    return 4;
}
