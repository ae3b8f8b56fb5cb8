// SPDX-License-Identifier: MIT
// Whether bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing past U+10FFFF, no sequence cut off.
#ifndef TEXTSUBS_CHARSET_UTF8_CHECK_H
#define TEXTSUBS_CHARSET_UTF8_CHECK_H

#include <cstddef>

namespace textsubs_charset {

bool is_valid_utf8(const unsigned char *data, size_t size);

// The length of the well-formed sequence at data (of at most size bytes),
// or 0 when the byte there begins none or size is 0.
size_t sequence_length(const unsigned char *data, size_t size);

} // namespace textsubs_charset

#endif
