// SPDX-License-Identifier: MIT
#include "text_escape.h"

#include <cstdio>
#include <cstring>

namespace dump {

namespace {

// Turns arbitrary bytes into printable text. Both output functions walk the input by asking
// utf8_sequence_length at each position: a positive length is a whole character to take, and 0
// means one byte to write as \xHH before trying again at the next. quoted also escapes control
// characters, quotes and backslashes, which utf8_or_escaped passes through unchanged.
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE = 0x7F;
constexpr unsigned char FIRST_NON_ASCII = 0x80;

// The well-formed UTF-8 sequences: for each lead byte range, the number of
// bytes and the range of the second byte (later bytes are 80..BF).
struct utf8_rule {
    unsigned char lead_low, lead_high;
    size_t length;
    unsigned char second_low, second_high;
};

// The narrower second-byte ranges keep out overlong forms (after E0 and F0), surrogates (after ED)
// and values above U+10FFFF (after F4). C0, C1 and F5 to FF have no row, so they never start a
// sequence.
constexpr utf8_rule UTF8_RULES[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

void append_hex(std::string &out, unsigned char byte)
{
    // The sizeof counts the terminating zero, so the buffer holds the four characters exactly.
    char escape[sizeof "\\xHH"];
    std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
    out += escape;
}

} // namespace

size_t utf8_sequence_length(const unsigned char *text, size_t size)
{
    if (size == 0)
        return 0;
    if (text[0] < FIRST_NON_ASCII)
        return 1;
    for (const utf8_rule &rule : UTF8_RULES) {
        if (text[0] < rule.lead_low || text[0] > rule.lead_high)
            continue;
        // The size test comes first, so a sequence cut off by the end of the input gives 0 without
        // reading past it.
        if (size < rule.length || text[1] < rule.second_low || text[1] > rule.second_high)
            return 0;
        for (size_t i = 2; i < rule.length; i++) {
            if (!continuation(text[i]))
                return 0;
        }
        return rule.length;
    }
    return 0;
}

std::string quoted(const char *text, size_t size)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    std::string out = "\"";
    for (size_t i = 0; i < size;) {
        const unsigned char byte = bytes[i];
        const size_t length = utf8_sequence_length(bytes + i, size - i);
        if (length == 0) {
            append_hex(out, byte);
            // Only the lead byte is used up, so the bytes E2 41 give \xE2 and then a plain A.
            i++;
            continue;
        }
        if (length == 1) {
            switch (byte) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (byte < FIRST_PRINTABLE || byte == DELETE)
                    append_hex(out, byte);
                else
                    out += char(byte);
            }
        } else {
            out.append(text + i, length);
        }
        i += length;
    }
    return out + "\"";
}

// A null pointer becomes an empty pair of quotes.
std::string quoted(const char *text) { return quoted(text, text ? std::strlen(text) : 0); }

std::string utf8_or_escaped(const char *text, size_t size)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    std::string out;
    for (size_t i = 0; i < size;) {
        const size_t length = utf8_sequence_length(bytes + i, size - i);
        if (length == 0) {
            append_hex(out, bytes[i]);
            i++;
        } else {
            out.append(text + i, length);
            i += length;
        }
    }
    return out;
}

std::string utf8_or_escaped(const char *text) { return utf8_or_escaped(text, text ? std::strlen(text) : 0); }

} // namespace dump
