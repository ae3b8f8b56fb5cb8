// SPDX-License-Identifier: MIT
#include "text_escape.h"

#include <cstdio>
#include <cstring>

#include "utf8_check.h"

namespace dump {

namespace {

// Makes arbitrary bytes printable by walking them one UTF-8 sequence at a time. Both walks take a
// sequence_length of 0 to mean an invalid byte, which is written as \xHH.
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE = 0x7F;

void append_hex(std::string &out, unsigned char byte)
{
    // sizeof counts the terminator, so the buffer holds the four characters and the final null.
    char escape[sizeof "\\xHH"];
    std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
    out += escape;
}

} // namespace

std::string quoted(const char *text, size_t size)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    std::string out = "\"";
    for (size_t i = 0; i < size;) {
        const unsigned char byte = bytes[i];
        const size_t length = textsubs_charset::sequence_length(bytes + i, size - i);
        if (length == 0) {
            append_hex(out, byte);
            // Skipping one byte lets the walk pick up again at once: FF 41 becomes \xFF followed
            // by A.
            i++;
            continue;
        }
        if (length == 1) {
            switch (byte) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            // Doubling the backslash keeps a literal \x41 in the text distinct from an escaped
            // byte.
            case '\\': out += "\\\\"; break;
            default:
                if (byte < FIRST_PRINTABLE || byte == DELETE)
                    append_hex(out, byte);
                else
                    out += char(byte);
            }
        } else {
            // Bytes of longer sequences are all above 0x7F, so none can be a quote, a backslash or
            // an ASCII control.
            out.append(text + i, length);
        }
        i += length;
    }
    return out + "\"";
}

// Null prints as an empty pair of quotes, since size 0 keeps the pointer from being read.
std::string quoted(const char *text) { return quoted(text, text ? std::strlen(text) : 0); }

std::string utf8_or_escaped(const char *text, size_t size)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    std::string out;
    for (size_t i = 0; i < size;) {
        const size_t length = textsubs_charset::sequence_length(bytes + i, size - i);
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
