// SPDX-License-Identifier: MIT
#include "charset_c.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "charset.h"

namespace {

// Copies text into a fixed field, cut to fit and always terminated.
template <size_t N>
void copy_field(char (&field)[N], const std::string &text)
{
    // Counted in bytes: a field of 8 keeps at most 7 and the terminator, so a cut can fall inside
    // a UTF-8 character.
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Expects out to be zeroed already, and may throw; the caller handles both.
int decode_into(const unsigned char *data, size_t size, const char *charset, size_t max_size,
                textsubs_decoded_text *out)
{
    textsubs_charset::decoded_text decoded;
    std::string problem;
    // A null charset becomes the empty name, which asks for detection.
    if (!textsubs_charset::decode(data, size, charset ? charset : "", max_size, decoded, problem)) {
        copy_field(out->message, problem);
        return 0;
    }
    copy_field(out->charset, decoded.charset);
    out->origin = decoded.how == textsubs_charset::origin::given      ? TEXTSUBS_CHARSET_GIVEN
                  : decoded.how == textsubs_charset::origin::fallback ? TEXTSUBS_CHARSET_FALLBACK
                                                                       : TEXTSUBS_CHARSET_DETECTED;
    out->replaced_bytes = decoded.replaced.count;
    // Lines count from 1, so 0 means nothing was replaced.
    out->first_replaced_line = decoded.replaced.lines.empty() ? 0 : decoded.replaced.lines.front();
    copy_field(out->message, textsubs_charset::replacement_warning(decoded));
    // For input that was already valid UTF-8, text stays null and size 0 although the result is 1:
    // the caller goes on using its own bytes.
    if (decoded.converted) {
        // The size is read before release() gives the buffer away; from then on out owns it.
        out->size = decoded.text.size();
        out->text = decoded.text.release();
        if (!out->text) {
            out->size = 0;
            copy_field(out->message, "no memory for the decoded text");
            return 0;
        }
    }
    return 1;
}

} // namespace

extern "C" int textsubs_charset_decode(const unsigned char *data, size_t size, const char *charset,
                                       size_t max_size, textsubs_decoded_text *out)
{
    if (!out)
        return 0;
    // Clears without freeing, so text from an earlier call must be freed first. The null pointer
    // also lets the handlers below free out at any point.
    std::memset(out, 0, sizeof *out);
    if (!data && size > 0) {
        copy_field(out->message, "no data");
        return 0;
    }
    // No exception may pass through to a C caller.
    try {
        return decode_into(data, size, charset, max_size, out);
    } catch (const std::bad_alloc &) {
        textsubs_decoded_text_free(out);
        copy_field(out->message, "no memory for the decoded text");
    } catch (...) {
        textsubs_decoded_text_free(out);
        copy_field(out->message, "the text could not be decoded");
    }
    return 0;
}

extern "C" int textsubs_charset_has_detector(void) { return textsubs_charset::has_statistical_detector() ? 1 : 0; }

extern "C" int textsubs_charset_has_legacy_charsets(void)
{
    try {
        return textsubs_charset::has_legacy_charsets() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" void textsubs_decoded_text_free(textsubs_decoded_text *decoded)
{
    if (!decoded)
        return;
    // Resetting the pointer makes a second call harmless; the other fields, message included, are
    // kept.
    std::free(decoded->text);
    decoded->text = nullptr;
    decoded->size = 0;
}
