// SPDX-License-Identifier: MIT
// A small seeded generator (splitmix64) whose output is the same on every
// machine and standard library, unlike the distributions of <random>.
#ifndef TEXTSUBS_BENCH_SEEDED_RANDOM_H
#define TEXTSUBS_BENCH_SEEDED_RANDOM_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace benchgen {

class seeded_random {
  public:
    explicit seeded_random(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A value in [0, bound); bound must be positive.
    uint32_t below(uint32_t bound) { return uint32_t(next() % bound); }

    // A value in [low, high].
    uint32_t between(uint32_t low, uint32_t high) { return low + below(high - low + 1); }

    bool percent(uint32_t chance) { return below(100) < chance; }

    template <typename T> void shuffle(std::vector<T> &items)
    {
        for (size_t i = items.size(); i > 1; i--) {
            const size_t j = size_t(next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

  private:
    uint64_t state_;
};

} // namespace benchgen

#endif
