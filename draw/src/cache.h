// SPDX-License-Identifier: MIT
// One cache for everything the drawing keeps between frames (glyph
// outlines, glyph bitmaps, drawn lines): items found by a key of bytes,
// counted in bytes, and dropped used-longest-ago-first past a cap. Items
// used in the current frame are never dropped, so that the image list of
// a frame stays valid whatever the cap.
#ifndef TEXTSUBS_DRAW_CACHE_H
#define TEXTSUBS_DRAW_CACHE_H

#include <stddef.h>
#include <stdint.h>

namespace tsdraw {

// Builds a cache key from fields appended one after the other.
class Key {
  public:
    static constexpr size_t CAPACITY = 16384;
    void clear() { size_ = 0, overflow_ = false; }
    void add(const void *data, size_t n);
    template <class T> void put(const T &value) { add(&value, sizeof value); }
    void put_string(const char *text);
    const uint8_t *data() const { return bytes_; }
    size_t size() const { return size_; }
    bool overflow() const { return overflow_; } // too long to cache
    uint64_t hash() const;

  private:
    uint8_t bytes_[CAPACITY];
    size_t size_ = 0;
    bool overflow_ = false;
};

class Cache {
  public:
    using Destroy = void (*)(void *value);

    Cache() = default;
    ~Cache();
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;

    // The value stored under key, marked used in this frame; null if none.
    void *find(const Key &key);
    // Stores value (bytes of memory, destroy frees it) under key, marked
    // used in this frame. On failure the value is destroyed and false
    // returned.
    bool insert(const Key &key, void *value, size_t bytes, Destroy destroy);
    // Starts a frame: items used from now on are kept by trim().
    void next_frame() { frame_++; }
    // Drops items not used in this frame until the total is within limit.
    void trim();
    void set_limit(uint64_t bytes) { limit_ = bytes; }
    void clear();
    size_t bytes() const { return bytes_; }

  private:
    struct Item {
        uint64_t hash;
        uint8_t *key;
        size_t key_size;
        void *value;
        size_t bytes;
        Destroy destroy;
        uint64_t frame;
        Item *older, *newer; // recency list
        Item *chain;         // bucket chain
    };
    bool grow_table();
    void unlink(Item *item);
    void drop(Item *item);
    void to_front(Item *item);

    Item **buckets_ = nullptr;
    size_t bucket_count_ = 0;
    size_t item_count_ = 0;
    Item *newest_ = nullptr, *oldest_ = nullptr;
    size_t bytes_ = 0;
    uint64_t limit_ = 0;
    uint64_t frame_ = 1;
};

} // namespace tsdraw

#endif
