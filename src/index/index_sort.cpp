// SPDX-License-Identifier: MIT
// Sorting SubStation entries by start time, equal starts in file order.
// Starts that already rise, and those of a script written latest first,
// are put in order in one walk; any other index goes to the radix sort.
// The comparison sort it finishes with is an introspective sort on the key
// of index/index_sort.h, which allocates nothing: quicksort with a
// median-of-three pivot, insertion sort for short ranges, and a heap sort
// for any range that partitions badly.
#include "index/index_sort.h"
#include "index/timing_rules.h"

namespace textsubs {

namespace {

// Ranges up to this length are finished by insertion sort.
constexpr int64_t SHORT_RANGE = 16;
// Halvings of the range that a range may take before it is heap sorted.
constexpr uint32_t DEPTH_PER_HALVING = 2;

void swap_entries(textsubs_index_entry &a, textsubs_index_entry &b)
{
    textsubs_index_entry t = a;
    a = b;
    b = t;
}

void sift_down(textsubs_index_entry *e, uint32_t root, uint32_t count)
{
    for (;;) {
        uint64_t child = uint64_t(root) * 2 + 1;
        if (child >= count)
            return;
        if (child + 1 < count && entry_before(e[child], e[child + 1]))
            child++;
        if (!entry_before(e[root], e[child]))
            return;
        swap_entries(e[root], e[child]);
        root = uint32_t(child);
    }
}

void heap_sort(textsubs_index_entry *e, uint32_t count)
{
    for (uint32_t i = count / 2; i-- > 0;)
        sift_down(e, i, count);
    for (uint32_t end = count - 1; end > 0; end--) {
        swap_entries(e[0], e[end]);
        sift_down(e, 0, end);
    }
}

// Splits e[first..last] (at least three entries) around the median of its
// first, middle and last entries; returns the split point: every entry up
// to it comes before every entry after it, and neither side is empty.
int64_t partition(textsubs_index_entry *e, int64_t first, int64_t last)
{
    const int64_t middle = first + (last - first) / 2;
    if (entry_before(e[middle], e[first]))
        swap_entries(e[middle], e[first]);
    if (entry_before(e[last], e[first]))
        swap_entries(e[last], e[first]);
    if (entry_before(e[last], e[middle]))
        swap_entries(e[last], e[middle]);
    const textsubs_index_entry pivot = e[middle];
    int64_t i = first - 1, j = last + 1;
    for (;;) {
        do
            i++;
        while (entry_before(e[i], pivot));
        do
            j--;
        while (entry_before(pivot, e[j]));
        if (i >= j)
            return j;
        swap_entries(e[i], e[j]);
    }
}

// The shorter side of each split is sorted by recursion, so the stack holds
// at most log2(n) frames; the longer side by the loop.
void introsort(textsubs_index_entry *e, int64_t first, int64_t last, uint32_t depth)
{
    while (last - first + 1 > SHORT_RANGE) {
        if (depth == 0) {
            heap_sort(e + first, uint32_t(last - first + 1));
            return;
        }
        depth--;
        const int64_t split = partition(e, first, last);
        if (split - first < last - split) {
            introsort(e, first, split, depth);
            first = split + 1;
        } else {
            introsort(e, split + 1, last, depth);
            last = split;
        }
    }
    insertion_sort(e + first, uint32_t(last - first + 1));
}

uint32_t depth_limit(uint32_t count)
{
    uint32_t halvings = 0;
    for (uint32_t n = count; n > 1; n /= 2)
        halvings++;
    return DEPTH_PER_HALVING * halvings;
}

bool ascending(const textsubs_index_entry *e, uint32_t count)
{
    for (uint32_t i = 1; i < count; i++) {
        if (entry_before(e[i], e[i - 1]))
            return false;
    }
    return true;
}

// Scripts written latest first: starts that never rise, and whether two
// neighbours share one.
enum class falling_shape { no, strict, with_equal_starts };

falling_shape shape_of_falling(const textsubs_index_entry *e, uint32_t count)
{
    const textsubs_index_entry *const end = e + count;
    const textsubs_index_entry *p = e + 1;
    while (p != end && p->start_ms < p[-1].start_ms)
        p++;
    if (p == end)
        return falling_shape::strict;
    for (; p != end; p++) {
        if (p->start_ms > p[-1].start_ms)
            return falling_shape::no;
    }
    return falling_shape::with_equal_starts;
}

// Reverses the entries from first to last, both included.
void reverse_range(textsubs_index_entry *first, textsubs_index_entry *last)
{
    for (; first < last; first++, last--)
        swap_entries(*first, *last);
}

// Sorts entries whose starts never rise: reversed, the starts rise, and each
// run of equal starts, whose offsets fell, is turned back to file order.
void sort_falling(textsubs_index_entry *e, uint32_t count, falling_shape shape)
{
    textsubs_index_entry *const end = e + count;
    reverse_range(e, end - 1);
    if (shape != falling_shape::with_equal_starts)
        return;
    textsubs_index_entry *run = e;
    for (textsubs_index_entry *p = e + 1; p != end; p++) {
        if (p->start_ms != p[-1].start_ms) {
            reverse_range(run, p - 1);
            run = p;
        }
    }
    reverse_range(run, end - 1);
}

} // namespace

void insertion_sort(textsubs_index_entry *e, uint32_t count)
{
    for (uint32_t i = 1; i < count; i++) {
        if (!entry_before(e[i], e[i - 1]))
            continue; // already after everything before it
        const textsubs_index_entry moving = e[i];
        uint32_t j = i;
        for (; j > 0 && entry_before(moving, e[j - 1]); j--)
            e[j] = e[j - 1];
        e[j] = moving;
    }
}

void comparison_sort(textsubs_index_entry *entries, uint32_t count)
{
    if (count >= 2)
        introsort(entries, 0, int64_t(count) - 1, depth_limit(count));
}

void sort_timing_index(textsubs_index_entry *entries, uint32_t count)
{
    if (count < 2 || ascending(entries, count))
        return;
    const falling_shape shape = shape_of_falling(entries, count);
    if (shape != falling_shape::no) {
        sort_falling(entries, count, shape);
        return;
    }
    radix_sort(entries, count);
}

} // namespace textsubs
