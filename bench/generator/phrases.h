// SPDX-License-Identifier: MIT
// Dialogue text made of common words, with a few accented ones in UTF-8.
#ifndef TEXTSUBS_BENCH_PHRASES_H
#define TEXTSUBS_BENCH_PHRASES_H

#include <string>

#include "seeded_random.h"

namespace benchgen {

// A sentence-like line of about `length` bytes: capitalised words and an end
// mark.
std::string phrase(seeded_random &rng, uint32_t length);

// One syllable of a sung line, for karaoke timing.
std::string syllable(seeded_random &rng);

} // namespace benchgen

#endif
