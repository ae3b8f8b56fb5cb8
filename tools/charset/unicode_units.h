// SPDX-License-Identifier: MIT
// UTF-16 and UTF-32 of either byte order to UTF-8, without iconv (a C
// library may carry no converters at all): a unit that is no character (an
// unpaired surrogate, a value past U+10FFFF, bytes cut off at the end)
// becomes U+FFFD.
#ifndef TEXTSUBS_CHARSET_UNICODE_UNITS_H
#define TEXTSUBS_CHARSET_UNICODE_UNITS_H

#include <cstddef>
#include <string>

#include "charset.h"
#include "iconv_convert.h"
#include "text_buffer.h"

namespace textsubs_charset {

struct unit_form {
    size_t unit_size = 0; // 2 or 4; 0: not a UTF-16 or UTF-32 name
    bool big_endian = false;
    bool mark_decides = false; // "UTF-16" or "UTF-32": a mark gives the order, else big-endian
};

// The form a charset name stands for ("UTF-16LE", "utf32", ...).
unit_form unit_form_of(const std::string &name);

convert_status convert_units(const unsigned char *data, size_t size, unit_form form, size_t max_size,
                             text_buffer &out, replacements &replaced);

} // namespace textsubs_charset

#endif
