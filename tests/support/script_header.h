// Helpers for SubStation header tests: a handle opened without a file whose
// header is parsed from memory, each buffer allocated at exactly the text's
// byte count with no terminator after it, so that a read past it is caught.
#ifndef TEXTSUBS_TEST_SCRIPT_HEADER_H
#define TEXTSUBS_TEST_SCRIPT_HEADER_H

#include <memory>
#include <string>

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

} // namespace testsupport

#endif
