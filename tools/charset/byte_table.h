// SPDX-License-Identifier: MIT
// A single-byte charset as a table of each byte's UTF-8 form, built from
// iconv once per file: a large legacy file converts at a few bytes of work
// a byte, where iconv's own loop costs several times its open.
#ifndef TEXTSUBS_CHARSET_BYTE_TABLE_H
#define TEXTSUBS_CHARSET_BYTE_TABLE_H

#include <cstddef>
#include <cstdint>

#include "charset.h"
#include "iconv_convert.h"
#include "text_buffer.h"

namespace textsubs_charset {

class byte_table {
  public:
    // False when iconv does not know the charset or it is not a stateless
    // charset of one byte a character (multi-byte and shifting charsets).
    bool build(const char *charset);
    // A byte the charset does not assign becomes U+FFFD.
    convert_status convert(const unsigned char *data, size_t size, size_t max_size, text_buffer &out,
                           replacements &replaced) const;

  private:
    // Writes the forms of data up to stop (the store of four bytes for each
    // byte of input, only the form's length kept); returns where it ended.
    // `seen` gathers the lengths written, UNASSIGNED among them.
    char *write_forms(const unsigned char *data, size_t size, char *to, const char *stop, uint8_t &seen) const;
    // The same with ASCII runs copied eight bytes at a time (no stop).
    char *write_runs(const unsigned char *data, size_t size, char *to, uint8_t &seen) const;

    static constexpr uint8_t UNASSIGNED = 0x80; // in length_: the byte is written as U+FFFD
    unsigned char utf8_[256][4] = {}; // the UTF-8 bytes
    uint8_t length_[256] = {}; // their count, with UNASSIGNED
    uint8_t longest_ = 1;
    bool ascii_kept_ = true; // every ASCII byte stands for itself
    bool has_unassigned_ = false;
};

} // namespace textsubs_charset

#endif
