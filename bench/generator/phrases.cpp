// SPDX-License-Identifier: MIT
#include "phrases.h"

#include <iterator>

namespace benchgen {

namespace {

// Builds dialogue lines and sung syllables by drawing entries from fixed tables with the caller's
// generator. Each draw advances that generator, so changing a table's size or the number of draws
// changes the text that follows too.
const char *const WORDS[] = {
    "the",    "you",   "what",  "we",      "have",   "to",     "go",     "now",   "I",      "don't",
    "know",   "is",    "it",    "that",    "this",   "here",   "there",  "never", "always", "tell",
    "me",     "about", "your",  "father",  "night",  "before", "after",  "river", "city",   "train",
    "leave",  "stay",  "come",  "back",    "home",   "think",  "really", "maybe", "again",  "look",
    "listen", "wait",  "right", "nothing", "every",  "time",   "world",  "café",  "naïve",  "über",
    "señor",  "déjà",  "vu",    "captain", "doctor", "please", "sorry",  "thank", "sure",   "just",
};

const char *const SYLLABLES[] = {"ka", "ra", "o", "ke", "shi", "ro", "na", "mi", "ta", "yo", "ko", "ne", "su", "ki",
                                 "ha", "ru", "to", "mo", "u",  "ni", "a",  "i",  "wa", "sa", "ma", "da", "re", "n"};

const char END_MARKS[] = ".?!,";

template <typename T, size_t N> const T &pick(seeded_random &rng, const T (&items)[N])
{
    return items[rng.below(uint32_t(N))];
}

} // namespace

std::string phrase(seeded_random &rng, uint32_t length)
{
    std::string out;
    // The length is a lower limit in bytes: asked for 5, "The" is too short, "The you" reaches 7
    // and stops, and the mark makes 8.
    while (out.size() < length) {
        if (!out.empty())
            out += ' ';
        std::string word = pick(rng, WORDS);
        // Only ASCII letters are raised; a word like "über" begins with a UTF-8 lead byte and
        // stays unchanged.
        if (out.empty() && word[0] >= 'a' && word[0] <= 'z')
            word[0] = char(word[0] - 'a' + 'A');
        out += word;
    }
    // The minus one keeps the terminating NUL out of the draw.
    out += END_MARKS[rng.below(uint32_t(sizeof END_MARKS - 1))];
    return out;
}

std::string syllable(seeded_random &rng) { return pick(rng, SYLLABLES); }

} // namespace benchgen
