// SPDX-License-Identifier: MIT
// The Layer field of a SubStation event line ("Dialogue: 1,..."), which the
// records do not carry; 0 for anything else. The drawn frame and the page
// both order and move apart lines by it.
#ifndef TEXTSUBS_DUMP_EVENT_LAYER_H
#define TEXTSUBS_DUMP_EVENT_LAYER_H

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace dump {

constexpr long LAYER_FIELD_REACH = 16; // the colon lies this near the start of an event line

inline int32_t layer_of(const char *raw)
{
    const char *colon = raw ? std::strchr(raw, ':') : nullptr;
    if (!colon || colon - raw > LAYER_FIELD_REACH)
        return 0;
    return int32_t(std::strtol(colon + 1, nullptr, 10));
}

} // namespace dump

#endif
