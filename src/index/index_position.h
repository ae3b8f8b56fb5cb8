// SPDX-License-Identifier: MIT
// The handle's current-entry position.
#ifndef TEXTSUBS_INDEX_INDEX_POSITION_H
#define TEXTSUBS_INDEX_INDEX_POSITION_H

#include <stdint.h>

namespace textsubs {

// Before the first entry: the next read takes the first.
constexpr int32_t POSITION_BEFORE_FIRST = -1;

} // namespace textsubs

#endif
