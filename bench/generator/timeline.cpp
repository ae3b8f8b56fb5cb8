// SPDX-License-Identifier: MIT
#include "timeline.h"

namespace benchgen {

namespace {

constexpr uint32_t LONGEST_SPAN_MS = 9 * 3600000 + 30 * 60000;
constexpr uint32_t USUAL_GAP_MS = 3000;
constexpr uint32_t SHORTEST_CUE_MS = 800;
constexpr uint32_t LONGEST_CUE_MS = 5000;

} // namespace

std::vector<cue> timeline(seeded_random &rng, uint32_t count)
{
    // A film's pace, or denser when that many entries would not fit.
    uint32_t mean_gap = count ? LONGEST_SPAN_MS / count : USUAL_GAP_MS;
    if (mean_gap > USUAL_GAP_MS)
        mean_gap = USUAL_GAP_MS;
    std::vector<cue> cues(count);
    uint32_t at = 1000;
    for (cue &c : cues) {
        at += rng.between(mean_gap / 2, mean_gap + mean_gap / 2) / 10 * 10;
        c.start_ms = at;
        c.end_ms = at + rng.between(SHORTEST_CUE_MS, LONGEST_CUE_MS) / 10 * 10;
    }
    return cues;
}

} // namespace benchgen
