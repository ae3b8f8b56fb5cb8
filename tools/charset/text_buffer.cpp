// SPDX-License-Identifier: MIT
#include "text_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace textsubs_charset {

// Holds text in one block that realloc grows, with a byte of the capacity kept back for the NUL.
// Callers make room, write at the end and advance or append, then terminate or release; advance
// and append check no bounds themselves.
text_buffer::~text_buffer() { std::free(data_); }

text_buffer::text_buffer(text_buffer &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

text_buffer &text_buffer::operator=(text_buffer &&other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

bool text_buffer::make_room(size_t room)
{
    // Testing the capacity too makes a request for 0 bytes allocate on an untouched buffer, so
    // terminate has a byte to write.
    if (room <= this->room() && capacity_)
        return true;
    if (room > SIZE_MAX - size_ - 1)
        return false;
    const size_t needed = size_ + room + 1;
    // Doubling keeps repeated small requests cheap: capacity 100, size 90 and room 20 need 111
    // bytes and get 200.
    size_t capacity = capacity_ > SIZE_MAX / 2 ? SIZE_MAX : capacity_ * 2;
    if (capacity < needed)
        capacity = needed;
    char *grown = static_cast<char *>(std::realloc(data_, capacity));
    // A failed realloc leaves the old block valid, so data_ still owns it.
    if (!grown)
        return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
}

void text_buffer::append(const char *bytes, size_t count)
{
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

bool text_buffer::terminate()
{
    if (!make_room(0))
        return false;
    data_[size_] = '\0';
    return true;
}

char *text_buffer::release()
{
    if (!terminate())
        return nullptr;
    size_ = capacity_ = 0;
    return std::exchange(data_, nullptr);
}

} // namespace textsubs_charset
