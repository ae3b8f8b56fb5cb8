// SPDX-License-Identifier: MIT
// Making any bytes printable: subtitle text comes in any encoding, and a
// byte that is not part of valid UTF-8 is shown as \xHH, never dropped.
#ifndef TEXTSUBS_DUMP_TEXT_ESCAPE_H
#define TEXTSUBS_DUMP_TEXT_ESCAPE_H

#include <cstddef>
#include <string>

namespace dump {

// For a terminal: in double quotes, with \n \r \t \" \\ and \xHH for other
// control bytes and for bytes that are not valid UTF-8.
std::string quoted(const char *text, size_t size);
std::string quoted(const char *text);

// For a JSON string: valid UTF-8 as it is (the JSON writer escapes control
// characters), every other byte as the four characters \xHH.
std::string utf8_or_escaped(const char *text, size_t size);
std::string utf8_or_escaped(const char *text);

} // namespace dump

#endif
