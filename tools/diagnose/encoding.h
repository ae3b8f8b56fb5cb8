// SPDX-License-Identifier: MIT
// Bytes the library cannot read as lines of text: UTF-16 and UTF-32, binary
// content, and lines that end with CR alone.
#ifndef TEXTSUBS_DIAGNOSE_ENCODING_H
#define TEXTSUBS_DIAGNOSE_ENCODING_H

#include <string>
#include <string_view>

namespace textsubs_diagnose {

// Why data is not text in lines the library reads, or "" when it is.
std::string encoding_problem(std::string_view data);

} // namespace textsubs_diagnose

#endif
