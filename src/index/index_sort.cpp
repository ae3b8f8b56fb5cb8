// Sorting SubStation entries by start time. The result must be the stable
// order (equal starts keep file order); entries are filled in file order, so
// their file offsets rise and (start, offset) is a unique key. A heap sort on
// that key gives the stable result in O(n log n) without allocating.
#include "index/timing_rules.h"

namespace textsubs {

namespace {

bool before(const textsubs_index_entry &a, const textsubs_index_entry &b)
{
    return a.start_ms != b.start_ms ? a.start_ms < b.start_ms : a.file_offset < b.file_offset;
}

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
        if (child + 1 < count && before(e[child], e[child + 1]))
            child++;
        if (!before(e[root], e[child]))
            return;
        swap_entries(e[root], e[child]);
        root = uint32_t(child);
    }
}

bool ascending(const textsubs_index_entry *e, uint32_t count)
{
    for (uint32_t i = 1; i < count; i++) {
        if (before(e[i], e[i - 1]))
            return false;
    }
    return true;
}

} // namespace

void sort_timing_index(textsubs_index_entry *entries, uint32_t count)
{
    if (count < 2 || ascending(entries, count))
        return;
    for (uint32_t i = count / 2; i-- > 0;)
        sift_down(entries, i, count);
    for (uint32_t end = count - 1; end > 0; end--) {
        swap_entries(entries[0], entries[end]);
        sift_down(entries, 0, end);
    }
}

} // namespace textsubs
