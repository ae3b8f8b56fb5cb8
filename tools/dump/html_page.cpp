// SPDX-License-Identifier: MIT
// Fills the preview page's data marker with the records.
#include "html_page.h"

#include <cstring>

namespace dump {

namespace {

struct escape_rule {
    const char *bytes; // UTF-8 of the character
    const char *escape;
};

// '<', '>' and '&' can only stand inside JSON strings, and so can the two
// separators, which older script parsers take for line ends.
constexpr escape_rule SCRIPT_ESCAPES[] = {
    {"<", "\\u003c"}, {">", "\\u003e"}, {"&", "\\u0026"}, {"\xE2\x80\xA8", "\\u2028"}, {"\xE2\x80\xA9", "\\u2029"},
};

} // namespace

std::string script_safe_json(const nlohmann::ordered_json &records)
{
    const std::string json = records.dump();
    std::string safe;
    safe.reserve(json.size());
    for (size_t i = 0; i < json.size();) {
        const escape_rule *match = nullptr;
        for (const escape_rule &rule : SCRIPT_ESCAPES) {
            if (json.compare(i, std::strlen(rule.bytes), rule.bytes) == 0) {
                match = &rule;
                break;
            }
        }
        if (match) {
            safe += match->escape;
            i += std::strlen(match->bytes);
        } else {
            safe += json[i++];
        }
    }
    return safe;
}

bool write_page(std::FILE *out, const nlohmann::ordered_json &records)
{
    const std::string page(reinterpret_cast<const char *>(PREVIEW_PAGE), PREVIEW_PAGE_SIZE);
    const size_t marker = page.find(PREVIEW_DATA_MARKER);
    if (marker == std::string::npos)
        return false;
    const std::string data = script_safe_json(records);
    const size_t after = marker + std::strlen(PREVIEW_DATA_MARKER);
    bool ok = std::fwrite(page.data(), 1, marker, out) == marker;
    ok = ok && std::fwrite(data.data(), 1, data.size(), out) == data.size();
    ok = ok && std::fwrite(page.data() + after, 1, page.size() - after, out) == page.size() - after;
    return ok && std::fflush(out) == 0;
}

} // namespace dump
