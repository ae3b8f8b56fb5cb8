// SPDX-License-Identifier: MIT
// Times as people write them: H:MM:SS.mmm.
#ifndef TEXTSUBS_DUMP_TIME_TEXT_H
#define TEXTSUBS_DUMP_TIME_TEXT_H

#include <cstdint>
#include <string>

namespace dump {

// The end time of SAMI entries, which end only where the next one starts.
constexpr uint32_t OPEN_END = 0xFFFFFFFFu;

// "1:02:03.450".
std::string format_time(uint32_t ms);

// Milliseconds ("1500") or [H:]MM:SS[.mmm] with '.' or ',' before the
// fraction; false for anything else or a time past 32 bits.
bool parse_time(const char *text, uint32_t &ms);

} // namespace dump

#endif
