// SPDX-License-Identifier: MIT
// Any bytes through the charset decoding, detected or as a charset chosen
// by the first byte, under a size limit chosen by the second: the decoding
// succeeds unless the text is too large, and its text is valid UTF-8 within
// the limit, with no more replaced bytes than there were bytes. The C entry
// point must give the same answer.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "charset.h"
#include "charset_c.h"
#include "utf8_check.h"

#define FUZZ_CHECK(cond)                                                                                          \
    do {                                                                                                          \
        if (!(cond))                                                                                              \
            __builtin_trap();                                                                                     \
    } while (0)

namespace {

// Detection, and charsets of each kind: wide, multi-byte with trail bytes
// in ASCII, stateful, single-byte, and UTF-8 itself.
const char *const CHARSETS[] = {"auto",  "UTF-8",       "UTF-16",  "UTF-16LE",  "UTF-32",       "SHIFT_JIS",
                                "BIG5",  "GB18030",     "EUC-JP",  "ISO-2022-JP", "WINDOWS-1251", "UTF-7",
                                "CP949", "WINDOWS-1258"};
constexpr size_t CHARSET_COUNT = sizeof CHARSETS / sizeof CHARSETS[0];

// The limit as a share of four times the input (0: none): UTF-8 from any
// of these charsets is at most that large.
size_t limit_for(uint8_t control, size_t size)
{
    const unsigned quarters = control % 8;
    return quarters == 0 ? size_t(-1) : size * quarters / 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const char *charset = CHARSETS[data[0] % CHARSET_COUNT];
    const size_t bytes = size - 2;
    const size_t limit = limit_for(data[1], bytes);
    const unsigned char *text = data + 2;

    textsubs_charset::decoded_text decoded;
    std::string problem;
    const bool ok = textsubs_charset::decode(text, bytes, charset, limit, decoded, problem);
    // A charset of the table may be missing where iconv converts Unicode forms only.
    const bool known = textsubs_charset::known_charset(charset);
    FUZZ_CHECK(ok || !known || (limit != size_t(-1) && problem.find("would be larger than") != std::string::npos));
    if (ok) {
        const unsigned char *out =
            decoded.converted ? reinterpret_cast<const unsigned char *>(decoded.text.data()) : text;
        const size_t out_size = decoded.converted ? decoded.text.size() : bytes;
        FUZZ_CHECK(textsubs_charset::is_valid_utf8(out, out_size));
        FUZZ_CHECK(!decoded.converted || (out_size <= limit && decoded.text.data()[out_size] == '\0'));
        FUZZ_CHECK(decoded.replaced.count <= bytes);
        FUZZ_CHECK(decoded.replaced.lines.size() <= decoded.replaced.line_count);
        FUZZ_CHECK((decoded.replaced.count == 0) == textsubs_charset::replacement_warning(decoded).empty());
    }

    textsubs_decoded_text c_decoded;
    const int c_ok = textsubs_charset_decode(text, bytes, charset, limit, &c_decoded);
    FUZZ_CHECK(c_ok == (ok ? 1 : 0));
    if (ok) {
        FUZZ_CHECK((c_decoded.text != nullptr) == decoded.converted);
        FUZZ_CHECK(!c_decoded.text || (c_decoded.size == decoded.text.size() &&
                                       memcmp(c_decoded.text, decoded.text.data(), c_decoded.size) == 0 &&
                                       c_decoded.text[c_decoded.size] == '\0'));
        FUZZ_CHECK(strcmp(c_decoded.charset, decoded.charset.c_str()) == 0);
    }
    textsubs_decoded_text_free(&c_decoded);
    return 0;
}
