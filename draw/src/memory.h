// SPDX-License-Identifier: MIT
// Memory of the drawing library: the platform's allocator, a growable
// array whose growth reports failure instead of throwing, and an owned
// byte block.
#ifndef TEXTSUBS_DRAW_MEMORY_H
#define TEXTSUBS_DRAW_MEMORY_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>
#include <type_traits>

namespace tsdraw {

// A block from ZNMalloc, or null (also for sizes the platform cannot take).
void *allocate(size_t bytes);
void release(void *block);
// Bytes of n items of size each, or SIZE_MAX when that overflows.
inline size_t array_bytes(size_t n, size_t size) { return size && n > SIZE_MAX / size ? SIZE_MAX : n * size; }

// A growable array of plain items; every growth may fail and says so.
template <class T> class Array {
    static_assert(std::is_trivially_copyable<T>::value, "Array holds plain items");

  public:
    Array() = default;
    ~Array() { release(items_); }
    Array(const Array &) = delete;
    Array &operator=(const Array &) = delete;

    bool reserve(size_t n)
    {
        if (n <= capacity_)
            return true;
        size_t grown = capacity_ ? capacity_ * 2 : 8;
        if (grown < n)
            grown = n;
        T *fresh = static_cast<T *>(allocate(array_bytes(grown, sizeof(T))));
        if (!fresh)
            return false;
        if (size_)
            memcpy(static_cast<void *>(fresh), items_, size_ * sizeof(T));
        release(items_);
        items_ = fresh;
        capacity_ = grown;
        return true;
    }
    bool push(const T &item)
    {
        if (size_ == capacity_ && !reserve(size_ + 1))
            return false;
        items_[size_++] = item;
        return true;
    }
    // Grows to n items; new items are zero.
    bool resize(size_t n)
    {
        if (!reserve(n))
            return false;
        if (n > size_)
            memset(static_cast<void *>(items_ + size_), 0, (n - size_) * sizeof(T));
        size_ = n;
        return true;
    }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T *data() { return items_; }
    const T *data() const { return items_; }
    T &operator[](size_t i) { return items_[i]; }
    const T &operator[](size_t i) const { return items_[i]; }
    T &back() { return items_[size_ - 1]; }
    T *begin() { return items_; }
    T *end() { return items_ + size_; }
    const T *begin() const { return items_; }
    const T *end() const { return items_ + size_; }
    size_t bytes() const { return capacity_ * sizeof(T); }

  private:
    T *items_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Allocates one object of a class with a default constructor, or null.
template <class T> T *make_object()
{
    void *block = allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
}
template <class T> void destroy_object(T *object)
{
    if (!object)
        return;
    object->~T();
    release(object);
}

} // namespace tsdraw

#endif
