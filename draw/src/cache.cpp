// SPDX-License-Identifier: MIT
#include "cache.h"

#include <string.h>

#include "memory.h"

namespace tsdraw {

void Key::add(const void *data, size_t n)
{
    // Once a field does not fit, later ones are ignored too until clear(). Since size_ never
    // exceeds CAPACITY, the subtraction cannot wrap, as size_ + n could.
    if (overflow_ || n > CAPACITY - size_) {
        overflow_ = true;
        return;
    }
    memcpy(bytes_ + size_, data, n);
    size_ += n;
}

void Key::put_string(const char *text)
{
    const size_t n = text ? strlen(text) : 0;
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" give different keys. A null string gives the same key as an empty one.
    put(static_cast<uint32_t>(n));
    add(text, n);
}

uint64_t Key::hash() const
{
    // FNV-1a over 8-byte words, then the tail.
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= size_; i += 8) {
        uint64_t w;
        memcpy(&w, bytes_ + i, 8);
        h = (h ^ w) * 1099511628211ull;
        // A multiplication carries bits only upwards, so the high ones are folded back down; the
        // bucket is chosen from the low bits.
        h ^= h >> 29;
    }
    for (; i < size_; i++)
        h = (h ^ bytes_[i]) * 1099511628211ull;
    return h ^ (h >> 32);
}

Cache::~Cache()
{
    // Must come before the table is released, because drop() walks the bucket chains.
    clear();
    release(buckets_);
}

void Cache::clear()
{
    while (oldest_)
        drop(oldest_);
}

void *Cache::find(const Key &key)
{
    if (!bucket_count_)
        return nullptr;
    const uint64_t h = key.hash();
    // The mask works as a remainder because the bucket count is a power of two: 1024, then
    // doubled.
    for (Item *item = buckets_[h & (bucket_count_ - 1)]; item; item = item->chain) {
        if (item->hash == h && item->key_size == key.size() && memcmp(item->key, key.data(), key.size()) == 0) {
            // Moved up once a frame: trim keeps whatever this frame used.
            if (item->frame != frame_)
                to_front(item);
            item->frame = frame_;
            return item->value;
        }
    }
    return nullptr;
}

bool Cache::grow_table()
{
    const size_t count = bucket_count_ ? bucket_count_ * 2 : 1024;
    Item **fresh = static_cast<Item **>(allocate(array_bytes(count, sizeof(Item *))));
    if (!fresh)
        return false;
    memset(fresh, 0, count * sizeof(Item *));
    // Every item is on the recency list, so walking it rehashes them all from their stored hashes.
    // The old table is untouched until the new one is allocated, so a failure leaves the cache
    // usable.
    for (Item *item = newest_; item; item = item->older) {
        Item **slot = &fresh[item->hash & (count - 1)];
        item->chain = *slot;
        *slot = item;
    }
    release(buckets_);
    buckets_ = fresh;
    bucket_count_ = count;
    return true;
}

bool Cache::insert(const Key &key, void *value, size_t bytes, Destroy destroy)
{
    // Failing to grow is fatal only when there is no table yet; otherwise the chains just get
    // longer.
    if (key.overflow() || (item_count_ >= bucket_count_ && !grow_table() && !bucket_count_)) {
        destroy(value);
        return false;
    }
    Item *item = static_cast<Item *>(allocate(sizeof(Item)));
    uint8_t *key_bytes = static_cast<uint8_t *>(allocate(key.size()));
    if (!item || !key_bytes) {
        release(item);
        release(key_bytes);
        destroy(value);
        return false;
    }
    memcpy(key_bytes, key.data(), key.size());
    *item = Item{key.hash(), key_bytes, key.size(), value, bytes + key.size() + sizeof(Item), destroy, frame_,
                 nullptr, nullptr, nullptr};
    Item **slot = &buckets_[item->hash & (bucket_count_ - 1)];
    // No search for an equal key is made; the newer item heads the chain, so find() meets it
    // first.
    item->chain = *slot;
    *slot = item;
    item->older = newest_;
    if (newest_)
        newest_->newer = item;
    newest_ = item;
    if (!oldest_)
        oldest_ = item;
    item_count_++;
    bytes_ += item->bytes;
    return true;
}

// Takes the item off the recency list only. Its bucket chain stays intact, which to_front() relies
// on.
void Cache::unlink(Item *item)
{
    if (item->newer)
        item->newer->older = item->older;
    else
        newest_ = item->older;
    if (item->older)
        item->older->newer = item->newer;
    else
        oldest_ = item->newer;
    item->older = item->newer = nullptr;
}

void Cache::to_front(Item *item)
{
    if (newest_ == item)
        return;
    unlink(item);
    item->older = newest_;
    if (newest_)
        newest_->newer = item;
    newest_ = item;
    if (!oldest_)
        oldest_ = item;
}

void Cache::drop(Item *item)
{
    unlink(item);
    Item **slot = &buckets_[item->hash & (bucket_count_ - 1)];
    // Following the links themselves lets the head of the chain be removed like any other item.
    // The item must be in the table, or the walk runs off the end.
    while (*slot != item)
        slot = &(*slot)->chain;
    *slot = item->chain;
    item_count_--;
    bytes_ -= item->bytes;
    item->destroy(item->value);
    release(item->key);
    release(item);
}

void Cache::trim()
{
    Item *item = oldest_;
    while (item && bytes_ > limit_) {
        // Read before drop() frees the item. With limit 100 and items of 30, 40 (used in this
        // frame) and 80, oldest first, the total goes 150, 120, stays for the 40, then 40.
        Item *newer = item->newer;
        if (item->frame != frame_)
            drop(item);
        item = newer;
    }
}

} // namespace tsdraw
