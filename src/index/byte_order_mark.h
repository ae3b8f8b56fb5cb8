// SPDX-License-Identifier: MIT
// The UTF-8 byte-order mark that many subtitle files begin with. At offset 0
// of a file it is not part of the first line; anywhere else it is content.
#ifndef TEXTSUBS_INDEX_BYTE_ORDER_MARK_H
#define TEXTSUBS_INDEX_BYTE_ORDER_MARK_H

#include "base/line_facts.h"

namespace textsubs {

// The first differing byte ends the test, so none past line's terminator
// is read.
inline bool starts_with_utf8_bom(const char *line)
{
    return line[0] == UTF8_BOM[0] && line[1] == UTF8_BOM[1] && line[2] == UTF8_BOM[2];
}

} // namespace textsubs

#endif
