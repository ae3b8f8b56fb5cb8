// SPDX-License-Identifier: MIT
// Which Unicode form a file's bytes are in, when its first bytes tell: a
// byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order), or for
// UTF-16 and UTF-32 without one the NUL bytes of their ASCII characters.
// The diagnosis and the charset decoding both ask it.
#ifndef TEXTSUBS_DIAGNOSE_UNICODE_FORM_H
#define TEXTSUBS_DIAGNOSE_UNICODE_FORM_H

#include <cstddef>
#include <string_view>

namespace textsubs_diagnose {

struct unicode_form {
    const char *charset = nullptr;     // the iconv name ("UTF-16LE"); null when nothing tells
    const char *description = nullptr; // for messages: "UTF-16 (little-endian)"
    size_t mark_size = 0;              // bytes of the byte-order mark; 0 when told by NULs
    size_t unit_size = 0;              // bytes of a code unit: 1, 2 or 4
    bool wide() const { return unit_size > 1; }
};

unicode_form find_unicode_form(std::string_view data);

} // namespace textsubs_diagnose

#endif
