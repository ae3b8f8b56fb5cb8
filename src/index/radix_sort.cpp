// SPDX-License-Identifier: MIT
// An in-place radix sort of the index on the start time (American flag
// sort). A pass deals a range into buckets by a digit of the start: the
// buckets are counted, then every entry is moved into its bucket along the
// cycles of the permutation, with no memory beyond the counts. Digits are
// taken from the highest bit in which the starts differ downwards, wide
// enough that a bucket holds a few entries. A bucket shorter than a pass
// pays for, or one whose starts agree, is finished by the comparison sort.
#include "index/index_sort.h"

namespace textsubs {

namespace {

// At most this many buckets a pass (two counts of each on the stack), and
// at least this many, so that a pass always splits a range (see next_digit).
constexpr uint32_t MAX_DIGIT_BITS = 11;
constexpr uint32_t MAX_BUCKETS = 1u << MAX_DIGIT_BITS;
constexpr uint32_t MIN_DIGIT_BITS = 2;
// A pass aims at about this many entries a bucket.
constexpr uint32_t ENTRIES_PER_BUCKET = 2;
// Shorter ranges are sorted by comparison, up to SHORT_RANGE entries by
// insertion.
constexpr uint32_t MIN_RADIX_ENTRIES = 32;
constexpr uint32_t SHORT_RANGE = 16;

constexpr uint32_t FRACTION_BITS = 32;

uint32_t bit_width(uint32_t value) { return value == 0 ? 0 : 32 - uint32_t(__builtin_clz(value)); }

// The digit of a start spreads the range's starts evenly over the buckets:
// (start - lowest) * scale / 2^32, which never falls as the start rises.
struct start_digit {
    uint32_t lowest;
    uint64_t scale;
    uint32_t buckets;
};

uint32_t digit_of(const textsubs_index_entry &e, const start_digit &d)
{
    return uint32_t((uint64_t(e.start_ms - d.lowest) * d.scale) >> FRACTION_BITS);
}

void swap_entries(textsubs_index_entry &a, textsubs_index_entry &b)
{
    const textsubs_index_entry t = a;
    a = b;
    b = t;
}

// Moves every entry of e[0..count) into its bucket, the buckets in the
// order of their digit; returns the entries of the largest bucket. Kept out
// of line so that its counts are not on the stack while buckets are sorted.
__attribute__((noinline)) uint32_t deal(textsubs_index_entry *e, uint32_t count, const start_digit &d)
{
    uint32_t next[MAX_BUCKETS]; // where the bucket's next entry goes
    uint32_t end[MAX_BUCKETS];  // where the bucket ends
    for (uint32_t b = 0; b < d.buckets; b++)
        end[b] = 0;
    for (uint32_t i = 0; i < count; i++)
        end[digit_of(e[i], d)]++;
    uint32_t position = 0, largest = 0;
    for (uint32_t b = 0; b < d.buckets; b++) {
        largest = end[b] > largest ? end[b] : largest;
        next[b] = position;
        position += end[b];
        end[b] = position;
    }
    for (uint32_t b = 0; b < d.buckets; b++) {
        while (next[b] < end[b]) {
            // The entry at the bucket's next place goes where its digit says,
            // and the one it displaces is placed in turn, until one belongs here.
            textsubs_index_entry moving = e[next[b]];
            for (uint32_t to = digit_of(moving, d); to != b; to = digit_of(moving, d))
                swap_entries(moving, e[next[to]++]);
            e[next[b]++] = moving;
        }
    }
    return largest;
}

// The digit for count entries whose starts run from lowest to highest
// (highest above lowest). The scale is rounded down, so the highest start's
// digit stays below the bucket count; with at least four buckets it is at
// least 1, so lowest and highest part and every pass narrows the range to
// a quarter or less.
start_digit next_digit(uint32_t count, uint32_t lowest, uint32_t highest)
{
    uint32_t bits = bit_width(count / ENTRIES_PER_BUCKET);
    bits = bits > MAX_DIGIT_BITS ? MAX_DIGIT_BITS : bits < MIN_DIGIT_BITS ? MIN_DIGIT_BITS : bits;
    const uint32_t buckets = 1u << bits;
    const uint64_t span = uint64_t(highest - lowest) + 1;
    return {lowest, (uint64_t(buckets) << FRACTION_BITS) / span, buckets};
}

// The lowest start that has digit b or a higher one, as an offset from
// the range's lowest start: the smallest x with x * scale >= b * 2^32.
uint64_t first_of_bucket(const start_digit &d, uint32_t b)
{
    return ((uint64_t(b) << FRACTION_BITS) + d.scale - 1) / d.scale;
}

// Where the bucket that begins at first ends, in a range dealt by d (its
// digits never fall): steps that double find an entry past it, then halving
// finds its end, so a long bucket costs few digits.
uint32_t bucket_end(const textsubs_index_entry *e, uint32_t first, uint32_t count, const start_digit &d)
{
    const uint32_t digit = digit_of(e[first], d);
    uint32_t inside = first, step = 1;
    while (count - inside > step && digit_of(e[inside + step], d) == digit) {
        inside += step;
        step *= 2;
    }
    uint32_t past = count - inside > step ? inside + step : count;
    while (past - inside > 1) {
        const uint32_t middle = inside + (past - inside) / 2;
        if (digit_of(e[middle], d) == digit)
            inside = middle;
        else
            past = middle;
    }
    return past;
}

// Puts e[0..count), whose starts lie from lowest to highest, in order up to
// ranges of at most SHORT_RANGE entries whose places are right but whose
// entries are not yet in order.
void deal_range(textsubs_index_entry *e, uint32_t count, uint32_t lowest, uint32_t highest)
{
    if (count <= SHORT_RANGE)
        return;
    if (count < MIN_RADIX_ENTRIES || lowest == highest) {
        comparison_sort(e, count); // equal starts are put in file order
        return;
    }
    const start_digit d = next_digit(count, lowest, highest);
    if (deal(e, count, d) <= SHORT_RANGE)
        return;
    // Each bucket is a run of entries with the same digit, whose starts lie
    // between the first start of its digit and that of the next.
    for (uint32_t first = 0; first < count;) {
        const uint32_t digit = digit_of(e[first], d);
        const uint32_t last = bucket_end(e, first, count, d);
        const uint64_t next_bucket = first_of_bucket(d, digit + 1);
        const uint32_t bucket_highest =
            next_bucket > uint64_t(highest - lowest) ? highest : lowest + uint32_t(next_bucket - 1);
        deal_range(e + first, last - first, lowest + uint32_t(first_of_bucket(d, digit)), bucket_highest);
        first = last;
    }
}

} // namespace

// One insertion sort over the whole index finishes every short range: no
// entry moves out of its own.
void radix_sort(textsubs_index_entry *entries, uint32_t count)
{
    if (count < 2)
        return;
    uint32_t lowest = entries[0].start_ms, highest = lowest;
    for (uint32_t i = 1; i < count; i++) {
        const uint32_t start = entries[i].start_ms;
        lowest = start < lowest ? start : lowest;
        highest = start > highest ? start : highest;
    }
    deal_range(entries, count, lowest, highest);
    insertion_sort(entries, count);
}

} // namespace textsubs
