// SPDX-License-Identifier: MIT
// Subtitle text in any charset, made into the UTF-8 the library reads, for
// the tool, its preview and the GStreamer element: the charset is given, or
// detected (a byte-order mark, the NUL pattern of UTF-16 and UTF-32, valid
// UTF-8, then a statistical detector with a western fallback), and iconv
// converts. A byte that cannot be converted becomes U+FFFD and is counted.
#ifndef TEXTSUBS_CHARSET_H
#define TEXTSUBS_CHARSET_H

#include <cstddef>
#include <string>
#include <vector>

#include "text_buffer.h"

namespace textsubs_charset {

// The charset name that asks for detection.
constexpr const char AUTO[] = "auto";
// What a file is read as when the detector has no answer: the western
// Windows page, whose bytes 0x80-0x9F are printable where ISO-8859-1 and
// -15 have control characters.
constexpr const char FALLBACK[] = "WINDOWS-1252";

enum class origin { detected, given, fallback };
const char *origin_name(origin how); // "detected", "given", "fallback"

// Where bytes became U+FFFD (one for each byte, or each unit of UTF-16 and
// UTF-32): how many bytes, on how many lines, the first few lines.
struct replacements {
    static constexpr size_t LINES_KEPT = 5;
    size_t count = 0;
    size_t line_count = 0;
    std::vector<size_t> lines; // 1 for the text's first line; at most LINES_KEPT
};

struct decoded_text {
    std::string charset; // the name the text was read as
    origin how = origin::detected;
    bool converted = false; // false: the bytes are valid UTF-8 and used as they are
    text_buffer text;       // when converted: the UTF-8 text, without a byte-order mark
    replacements replaced;
};

// False in a build without the statistical detector (a cross build without
// the target's uchardet): files that are neither marked Unicode nor UTF-8
// are then read as the fallback.
bool has_statistical_detector();

// False where iconv converts only between Unicode forms (a C library
// without its charset modules, as in a cross build's target tree): files
// that are neither Unicode nor UTF-8 are then read as UTF-8, each byte that
// is not becoming U+FFFD.
bool has_legacy_charsets();

// True for "auto" and every name iconv converts from.
bool known_charset(const std::string &name);

// Decodes size bytes at data as charset ("auto" or empty: detect). False
// with problem set when the name is unknown, or when the text would be
// larger than max_size bytes.
bool decode(const unsigned char *data, size_t size, const std::string &charset, size_t max_size,
            decoded_text &out, std::string &problem);

// "2 bytes could not be read as WINDOWS-1251 and became U+FFFD: line 4, line 9"
// (with the count of further lines), or "" when there were none.
std::string replacement_warning(const decoded_text &text);

} // namespace textsubs_charset

#endif
