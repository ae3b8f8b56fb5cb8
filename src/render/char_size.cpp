// SPDX-License-Identifier: MIT
// How many bytes the character that begins with a byte occupies.
#include "render/char_size.h"

extern "C" TEXTSUBS_API uint32_t zntextsubs_get_char_size(textsubs_context *handle, uint8_t byte)
{
    if (!handle)
        return ZN_BAD_ARGUMENT; // the value of the status stands in for a count
    return textsubs::char_size(handle, byte);
}
