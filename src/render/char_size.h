// SPDX-License-Identifier: MIT
// How many bytes the character that begins with a byte occupies, by the
// handle's encoding.
#ifndef TEXTSUBS_RENDER_CHAR_SIZE_H
#define TEXTSUBS_RENDER_CHAR_SIZE_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

constexpr uint8_t LAST_ASCII_BYTE = 0x7F;
constexpr uint8_t LAST_TWO_BYTE_LEAD = 0xDF;
constexpr uint8_t LAST_THREE_BYTE_LEAD = 0xEF;

// UTF-8 lead bytes are not validated; a stray continuation byte counts as a
// two-byte lead.
inline uint32_t char_size(const textsubs_context *handle, uint8_t byte)
{
    if (handle->encoding == TEXTSUBS_ENCODING_SINGLE_BYTE || byte <= LAST_ASCII_BYTE)
        return 1;
    if (byte <= LAST_TWO_BYTE_LEAD)
        return 2;
    if (byte <= LAST_THREE_BYTE_LEAD)
        return 3;
    return 4;
}

} // namespace textsubs

#endif
