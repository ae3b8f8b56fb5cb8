// SPDX-License-Identifier: MIT
// Conversion to UTF-8 through iconv, with every unit that cannot be
// converted written as U+FFFD and counted by line.
#ifndef TEXTSUBS_CHARSET_ICONV_CONVERT_H
#define TEXTSUBS_CHARSET_ICONV_CONVERT_H

#include <cstddef>
#include <string>

#include "charset.h"

namespace textsubs_charset {

enum class convert_status { ok, unknown_charset, too_large };

// Converts size bytes at data from charset into out (UTF-8); a unit of
// unit_size bytes that iconv refuses becomes U+FFFD. too_large as soon as the
// text would pass max_size bytes.
convert_status convert_to_utf8(const unsigned char *data, size_t size, const char *charset, size_t unit_size,
                               size_t max_size, text_buffer &out, replacements &replaced);

// True when iconv converts from charset to UTF-8.
bool iconv_knows(const char *charset);

} // namespace textsubs_charset

#endif
