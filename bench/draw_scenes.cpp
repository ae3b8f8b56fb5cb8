// SPDX-License-Identifier: MIT
#include "draw_scenes.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_set>

#include "generator/seeded_random.h"

namespace bench {

const draw_scene_row DRAW_SCENES[3] = {
    {draw_scene::two_lines, "two-line subtitle"},
    {draw_scene::karaoke, "karaoke mid-sweep"},
    {draw_scene::ten_moving, "ten lines moving"},
};

namespace {

using benchgen::seeded_random;

// The text ends right after the Format line of [Events], so event() can append Dialogue lines
// directly, with their fields in that order.
constexpr const char HEADER[] =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\nWrapStyle: 0\nScaledBorderAndShadow: yes\n\n"
    "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Sans,48,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,2,2,40,40,40,1\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

constexpr uint32_t VOCABULARY = 6000;
constexpr double ZIPF_OFFSET = 2.7;
constexpr uint32_t LINE_WORDS = 6;
constexpr uint32_t KARAOKE_WORDS = 6; // two syllables each
constexpr uint32_t MOVING_LINES = 10;
constexpr uint32_t MOVING_WORDS = 4;
constexpr uint64_t SEED = 22;

// Made-up words of English-like letters: one to four syllables of onset,
// vowel and coda.
constexpr const char *ONSETS[] = {"",  "",  "b",  "c",  "d",  "f",  "g",  "h",  "j",  "k",  "l",  "m",
                                  "n", "p", "r",  "s",  "t",  "v",  "w",  "y",  "z",  "th", "sh", "ch",
                                  "st", "tr", "br", "pl", "gr", "wh", "qu", "fl", "cr", "sp"};
// Repeating an item raises its odds, since pick() draws evenly over the slots: a, e, i and o come
// up twice as often as u, and three of the sixteen codas are empty.
constexpr const char *VOWELS[] = {"a", "e", "i", "o", "u", "a", "e", "i", "o", "ea", "ou", "ai", "ee", "oo", "y"};
constexpr const char *CODAS[] = {"", "", "", "n", "t", "r", "s", "l", "d", "ng", "st", "ck", "m", "nd", "rt", "x"};
// Three of the five marks are full stops, so about three sentences in five end in one.
constexpr const char END_MARKS[] = "...?!";

template <typename T, size_t N> const T &pick(seeded_random &rng, const T (&items)[N]) { return items[rng.below(N)]; }

// A fixed word list, the same in every run, from which draw() takes words with low ranks far more
// often than high ones.
class vocabulary {
  public:
    vocabulary()
    {
        seeded_random rng(SEED);
        std::unordered_set<std::string> seen;
        // The size counts distinct words only, so a repeat costs another try. The first 1500 words
        // have one syllable, the next 1500 one or two, and those from 4500 on one to four.
        while (words_.size() < VOCABULARY) {
            // Common words are short: length grows with rank.
            const uint32_t syllables = 1 + rng.below(1 + uint32_t(words_.size() * 4 / VOCABULARY));
            std::string w;
            for (uint32_t s = 0; s < syllables; s++)
                w = w + pick(rng, ONSETS) + pick(rng, VOWELS) + pick(rng, CODAS);
            if (seen.insert(w).second)
                words_.push_back(w);
        }
        // Running sums of the weights 1 / (rank + 2.7), ranks counted from 1: the first word
        // weighs about 0.27, the tenth about 0.08. They ascend, as the binary search in draw()
        // requires.
        double total = 0;
        for (uint32_t r = 0; r < VOCABULARY; r++)
            cumulative_.push_back(total += 1 / (r + 1 + ZIPF_OFFSET));
    }

    const std::string &draw(seeded_random &rng) const
    {
        // The top 53 bits, as many as a double holds exactly, give a fraction from 0 up to but not
        // including 1, scaled to the sum of all weights.
        const double u = double(rng.next() >> 11) / double(1ull << 53) * cumulative_.back();
        // Finds the first rank whose running sum reaches u. The sums begin 0.27, 0.48, so u = 0.3
        // gives the second word. The clamp on the next line keeps the index in range.
        const size_t r = size_t(std::lower_bound(cumulative_.begin(), cumulative_.end(), u) - cumulative_.begin());
        return words_[std::min(r, words_.size() - 1)];
    }

  private:
    std::vector<std::string> words_;
    std::vector<double> cumulative_;
};

// Words of dialogue: the first capitalised, now and then a comma, a mark at the end.
std::vector<std::string> sentence(const vocabulary &v, seeded_random &rng, uint32_t count)
{
    std::vector<std::string> out;
    for (uint32_t k = 0; k < count; k++) {
        std::string w = v.draw(rng);
        // Plain letter arithmetic is enough: words are lower-case ASCII and, as each syllable has
        // a vowel, not empty.
        if (k == 0)
            w[0] = char(w[0] - 'a' + 'A');
        if (k + 1 == count)
            w += END_MARKS[rng.below(sizeof END_MARKS - 1)];
        else if (rng.percent(10))
            w += ',';
        out.push_back(w);
    }
    return out;
}

std::string joined(const std::vector<std::string> &words)
{
    std::string s;
    for (const std::string &w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// Centiseconds are cut, not rounded: 65439 ms becomes 0:01:05.43.
std::string clock_time(uint32_t ms)
{
    char t[32];
    std::snprintf(t, sizeof t, "%u:%02u:%02u.%02u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms / 10 % 100);
    return t;
}

// The text is the last field, so commas in it do not split the event.
void event(std::string &out, uint32_t start, uint32_t end, const std::string &text)
{
    out += "Dialogue: 0," + clock_time(start) + "," + clock_time(end) + ",Default,,0,0,0,," + text + "\n";
}

// Each word cut in two syllables of cs centiseconds each.
std::string karaoke_text(const std::vector<std::string> &words, uint32_t cs)
{
    std::string s;
    const std::string tag = "{\\kf" + std::to_string(cs) + "}";
    for (size_t k = 0; k < words.size(); k++) {
        const std::string &w = words[k];
        // The first half takes the odd letter: "storm" becomes "sto" and "rm". A one-letter word
        // leaves its second half empty but keeps both tags, so the count of timed syllables stays
        // two per word.
        const size_t cut = (w.size() + 1) / 2;
        s += tag + w.substr(0, cut) + tag + w.substr(cut) + (k + 1 < words.size() ? " " : "");
    }
    return s;
}

std::string moving_text(const std::string &words, uint32_t row, uint32_t t1)
{
    // Rows are 64 apart, so row 9 lies at y = 616, within the script's height of 720. Each row
    // starts 20 further right and ends 20 further left than the one above; a row over 20 would
    // wrap the unsigned end position.
    const uint32_t y = 40 + row * 64;
    return "{\\an7\\move(" + std::to_string(40 + row * 20) + "," + std::to_string(y) + "," +
           std::to_string(400 - row * 20) + "," + std::to_string(y) + ",0," + std::to_string(t1) + ")}" + words;
}

// Texts no earlier line of the script had.
class fresh_texts {
  public:
    // Only a reference is kept, so the vocabulary must outlive this object. The seed differs from
    // the one that built the words.
    fresh_texts(const vocabulary &v) : vocabulary_(v), rng_(SEED + 1) {}
    std::vector<std::string> words(uint32_t count)
    {
        // Draws again until the whole sentence, punctuation included, is new to this object.
        for (;;) {
            std::vector<std::string> w = sentence(vocabulary_, rng_, count);
            if (seen_.insert(joined(w)).second)
                return w;
        }
    }

  private:
    const vocabulary &vocabulary_;
    seeded_random rng_;
    std::unordered_set<std::string> seen_;
};

} // namespace

draw_script make_draw_script(draw_scene scene, draw_mode mode, uint32_t frames)
{
    // Built on the first call and kept for later ones. The texts start afresh in each call, so
    // equal arguments give an equal script.
    static const vocabulary words;
    fresh_texts texts(words);
    draw_script s{HEADER, {}};
    const bool playback = mode == draw_mode::playback;
    const uint32_t lines = playback ? 1 : frames;
    // Playback: one line (or set of lines) on screen for the whole run;
    // otherwise a line for each frame, on screen for that frame only.
    const uint32_t span = playback ? frames * FRAME_STEP_MS : FRAME_STEP_MS;
    // Each line ends where the next one starts, so one line or set is on screen at a time.
    for (uint32_t i = 0; i < lines; i++) {
        const uint32_t start = i * FRAME_STEP_MS, end = start + span;
        switch (scene) {
        case draw_scene::two_lines:
            event(s.text, start, end, joined(texts.words(LINE_WORDS)) + "\\N" + joined(texts.words(LINE_WORDS)));
            break;
        // The span in centiseconds, times four, is shared among 12 syllables: 3000 ms gives 1200 /
        // 12 + 1 = 101 each. The added 1 keeps very short spans from giving a zero duration.
        case draw_scene::karaoke:
            // The sweep lasts about four times the line's span: every frame shows a syllable part swept.
            event(s.text, start, end, karaoke_text(texts.words(KARAOKE_WORDS), 4 * span / 10 / (2 * KARAOKE_WORDS) + 1));
            break;
        // The ten rows share one start and end, and the move lasts the whole span.
        case draw_scene::ten_moving:
            for (uint32_t row = 0; row < MOVING_LINES; row++)
                event(s.text, start, end, moving_text(joined(texts.words(MOVING_WORDS)), row, span));
            break;
        }
    }
    // Playback frames step through the line; the others are a quarter into each line's own frame.
    for (uint32_t f = 0; f < frames; f++)
        s.times_ms.push_back(f * FRAME_STEP_MS + (playback ? 0 : FRAME_STEP_MS / 4));
    return s;
}

} // namespace bench
