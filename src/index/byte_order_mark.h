// SPDX-License-Identifier: MIT
// The UTF-8 byte-order mark that many subtitle files begin with. At offset 0
// of a file it is not part of the first line; anywhere else it is content.
#ifndef TEXTSUBS_INDEX_BYTE_ORDER_MARK_H
#define TEXTSUBS_INDEX_BYTE_ORDER_MARK_H

#include <stdint.h>

namespace textsubs {

constexpr uint32_t UTF8_BOM_LENGTH = 3;

inline bool starts_with_utf8_bom(const char *line)
{
    return static_cast<unsigned char>(line[0]) == 0xEF && static_cast<unsigned char>(line[1]) == 0xBB &&
           static_cast<unsigned char>(line[2]) == 0xBF;
}

} // namespace textsubs

#endif
