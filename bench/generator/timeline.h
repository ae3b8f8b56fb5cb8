// SPDX-License-Identifier: MIT
// Start and end times of N subtitle entries in playing order, spread over at
// most nine and a half hours so that every format (SubStation included, with
// its one hour digit) can write them.
#ifndef TEXTSUBS_BENCH_TIMELINE_H
#define TEXTSUBS_BENCH_TIMELINE_H

#include <cstdint>
#include <vector>

#include "seeded_random.h"

namespace benchgen {

struct cue {
    uint32_t start_ms;
    uint32_t end_ms;
};

std::vector<cue> timeline(seeded_random &rng, uint32_t count);

} // namespace benchgen

#endif
