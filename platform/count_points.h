/* SPDX-License-Identifier: MIT */
/* Internal: what a counting build of the platform keeps of the blocks it
 * hands out. The benchmarks' build (ZN_PLATFORM_COUNTING) puts each block's
 * size in a header ahead of it, so that ZNFree can take the block off the
 * count, and counts in zn_counted_memory, which the benchmarks define and
 * read. Other builds add nothing. The count is inline so that counting adds
 * no call to an allocation. */
#ifndef ZN_COUNT_POINTS_H
#define ZN_COUNT_POINTS_H

#include <stdint.h>

#ifdef ZN_PLATFORM_COUNTING
/* Keeps the block that follows the header aligned for any type. */
typedef union zn_count_header {
    uint64_t size;
    long double align_long_double;
    void *align_pointer;
} zn_count_header;

typedef struct zn_memory_count {
    uint64_t live_bytes;  /* requested by ZNMalloc and not yet freed */
    uint64_t peak_bytes;  /* highest live_bytes since the last reset */
    uint64_t allocations; /* ZNMalloc calls that succeeded since the last reset */
} zn_memory_count;

extern zn_memory_count zn_counted_memory __attribute__((visibility("hidden")));

static inline void zn_count_allocated(uint32_t size)
{
    zn_counted_memory.live_bytes += size;
    if (zn_counted_memory.live_bytes > zn_counted_memory.peak_bytes)
        zn_counted_memory.peak_bytes = zn_counted_memory.live_bytes;
    zn_counted_memory.allocations++;
}

static inline void zn_count_freed(uint32_t size) { zn_counted_memory.live_bytes -= size; }

#define ZN_COUNT_HEADER_SIZE sizeof(zn_count_header)
#else
#define ZN_COUNT_HEADER_SIZE 0
#endif

#endif
