// SPDX-License-Identifier: MIT
// Text that should be UTF-8 made well-formed: each byte that begins no
// well-formed sequence becomes U+FFFD. iconv's own UTF-8 reader lets values
// past U+10FFFF through, so UTF-8 is never read through it, and its output
// from other charsets is checked here too.
#ifndef TEXTSUBS_CHARSET_UTF8_REPAIR_H
#define TEXTSUBS_CHARSET_UTF8_REPAIR_H

#include <cstddef>
#include <string>

#include "charset.h"
#include "text_buffer.h"

namespace textsubs_charset {

// Writes the repaired text into out; false as soon as it would pass
// max_size bytes.
bool repair_utf8(const unsigned char *data, size_t size, size_t max_size, text_buffer &out, replacements &replaced);

} // namespace textsubs_charset

#endif
