// SPDX-License-Identifier: MIT
// Helpers for SubStation header tests: a handle opened without a file whose
// header is parsed from memory, each buffer allocated at exactly the text's
// byte count with no terminator after it, so that a read past it is caught.
#ifndef TEXTSUBS_TEST_SCRIPT_HEADER_H
#define TEXTSUBS_TEST_SCRIPT_HEADER_H

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace testsupport {

// The text in a block of exactly its size (new[] of a non-zero size, so the
// pointer is never null).
inline std::unique_ptr<char[]> exact_copy(const std::string &text)
{
    std::unique_ptr<char[]> bytes(new char[text.size() ? text.size() : 1]);
    if (!text.empty())
        text.copy(bytes.get(), text.size());
    return bytes;
}

// The embedded-file encoding that [Fonts] sections use: six bits per
// character from 33 up, four characters for three bytes, and a last one or
// two bytes as two or three characters.
inline std::string encode_font_bytes(const std::vector<uint8_t> &data)
{
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        const size_t n = std::min<size_t>(3, data.size() - i);
        uint32_t v = 0;
        for (size_t j = 0; j < 3; j++)
            v = (v << 8) | (j < n ? data[i + j] : 0);
        for (size_t j = 0; j < n + 1; j++)
            out += char(((v >> (18 - 6 * j)) & 0x3F) + 33);
    }
    return out;
}

// The data lines of a font as an encoder writes them: 80 characters each,
// the last one shorter, each ended by the given line end.
inline std::string font_data_lines(const std::vector<uint8_t> &data, const std::string &line_end = "\r\n")
{
    const std::string text = encode_font_bytes(data);
    std::string out;
    for (size_t i = 0; i < text.size(); i += 80)
        out += text.substr(i, 80) + line_end;
    return out;
}

class ParsedHeader {
  public:
    explicit ParsedHeader(const std::string &text, uint32_t format = TEXTSUBS_FORMAT_ASS)
    {
        textsubs_profile profile = {format, 0, 0, 0};
        EXPECT_EQ(zntextsubs_open(nullptr, &profile, &handle_), ZN_OK);
        status_ = parse(text);
    }
    ~ParsedHeader()
    {
        if (handle_)
            zntextsubs_close(handle_);
    }
    ParsedHeader(const ParsedHeader &) = delete;
    ParsedHeader &operator=(const ParsedHeader &) = delete;

    // Parses one more buffer into the same handle.
    ZNstatus parse(const std::string &text)
    {
        std::unique_ptr<char[]> bytes = exact_copy(text);
        return zntextsubs_parse_header(handle_, bytes.get(), uint32_t(text.size()));
    }
    ZNstatus status() const { return status_; }
    textsubs_context *handle() const { return handle_; }
    textsubs_context *operator->() const { return handle_; }
    const textsubs_header &header() const { return handle_->header; }

  private:
    textsubs_context *handle_ = nullptr;
    ZNstatus status_ = ZN_ERROR;
};

// One timing-index entry, comparable and printable, and the index of a
// handle as a list of them.
struct Entry {
    uint32_t start, end, offset;
    bool operator==(const Entry &o) const { return start == o.start && end == o.end && offset == o.offset; }
};

inline std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{" << e.start << ", " << e.end << ", @" << e.offset << "}";
}

inline std::vector<Entry> entries_of(const textsubs_context *h)
{
    std::vector<Entry> out;
    for (uint32_t i = 0; i < h->index_count; i++)
        out.push_back({h->index[i].start_ms, h->index[i].end_ms, h->index[i].file_offset});
    return out;
}

// Where a line begins in a script text.
inline uint32_t offset_of(const std::string &text, const std::string &line) { return uint32_t(text.find(line)); }

} // namespace testsupport

#endif
