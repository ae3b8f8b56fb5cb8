// SPDX-License-Identifier: MIT
// The [Script Info] section: keys stored into the handle's header.
#ifndef TEXTSUBS_SSA_SCRIPT_INFO_H
#define TEXTSUBS_SSA_SCRIPT_INFO_H

#include "ssa/header_scanner.h"

namespace textsubs {

// Where a key's value starts in its line.
enum class value_start {
    after_blank, // one character after the colon, whatever it is
    after_colon, // right after the colon
    whole_line,  // the value is searched in the whole line
};

typedef void (*script_info_store)(textsubs_header &header, const char *value);

struct script_info_key {
    template <uint32_t N>
    constexpr script_info_key(const char (&key_text)[N], value_start where, script_info_store store_value)
        : key(key_text), length(N - 1), start(where), store(store_value)
    {
    }
    const char *key; // matched at the start of a line, letter case ignored
    uint32_t length;
    value_start start;
    script_info_store store;
};

extern const script_info_key SCRIPT_INFO_KEYS[];
extern const uint32_t SCRIPT_INFO_KEY_COUNT;

void script_info_line(header_scan &scan, char *line);

} // namespace textsubs

#endif
