// SPDX-License-Identifier: MIT
// The event lines of a SubStation script, as the timing scan and the
// renderer read them.
#ifndef TEXTSUBS_SSA_EVENT_LINE_H
#define TEXTSUBS_SSA_EVENT_LINE_H

#include "core/library.h"

namespace textsubs {

// What an event line read from a script begins with.
inline constexpr char DIALOGUE_PREFIX[] = "Dialogue:";
inline constexpr uint32_t DIALOGUE_PREFIX_LENGTH = literal_length(DIALOGUE_PREFIX);
// The prefix without its colon.
inline constexpr uint32_t DIALOGUE_WORD_LENGTH = DIALOGUE_PREFIX_LENGTH - 1;

} // namespace textsubs

#endif
