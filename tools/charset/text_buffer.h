// SPDX-License-Identifier: MIT
// Decoded text in a buffer of its own: allocated with malloc and not
// cleared first (a large file's text is written once, byte by byte), always
// ended by a NUL, and handed to a C caller without a copy.
#ifndef TEXTSUBS_CHARSET_TEXT_BUFFER_H
#define TEXTSUBS_CHARSET_TEXT_BUFFER_H

#include <cstddef>
#include <string_view>

namespace textsubs_charset {

class text_buffer {
  public:
    text_buffer() = default;
    ~text_buffer();
    text_buffer(const text_buffer &) = delete;
    text_buffer &operator=(const text_buffer &) = delete;
    text_buffer(text_buffer &&other) noexcept;
    text_buffer &operator=(text_buffer &&other) noexcept;

    const char *data() const { return data_ ? data_ : ""; }
    size_t size() const { return size_; }
    std::string_view view() const { return std::string_view(data(), size_); }

    // Room for at least `room` more bytes (and the NUL); false when there is no memory.
    bool make_room(size_t room);
    char *end() { return data_ + size_; }
    size_t room() const { return capacity_ ? capacity_ - 1 - size_ : 0; }
    // The bytes written at end() now belong to the text.
    void advance(size_t bytes) { size_ += bytes; }
    void append(const char *bytes, size_t count); // after make_room(count)
    void clear() { size_ = 0; }
    // Ends the text with its NUL (a buffer that was never given room gets one).
    bool terminate();
    // The malloc'd buffer, ended by a NUL, for the caller to free; the text is left empty.
    char *release();

  private:
    char *data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0; // bytes allocated, the NUL's included
};

} // namespace textsubs_charset

#endif
