// SPDX-License-Identifier: MIT
// The statistical guess for bytes that are neither marked Unicode nor
// valid UTF-8, and the wider Windows pages that files labelled with an
// older name are nearly always written in.
#ifndef TEXTSUBS_CHARSET_STATISTICAL_H
#define TEXTSUBS_CHARSET_STATISTICAL_H

#include <cstddef>
#include <string>

namespace textsubs_charset {

// A name reduced to upper-case letters and digits: "iso_8859-1" and
// "ISO8859-1" are the same name.
std::string folded_name(const std::string &name);

// False in a build without the statistical detector, where every guess is "".
bool has_detector();

// The detector's answer for the bytes (their first part on a large file),
// or "" when it has none.
std::string guess_charset(const unsigned char *data, size_t size);

// The charset to read a file labelled `name` as: the Windows page that
// extends it where one does (ISO-8859-1 -> WINDOWS-1252, Shift_JIS ->
// CP932, EUC-KR -> CP949, ...), else name itself.
std::string widest_form(const std::string &name);

} // namespace textsubs_charset

#endif
