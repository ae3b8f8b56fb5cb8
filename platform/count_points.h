/* SPDX-License-Identifier: MIT */
/* Internal: where the platform tells a counting build what it hands out.
 * The benchmarks' build (ZN_PLATFORM_COUNTING) keeps each block's size in a
 * header ahead of it, so that ZNFree can take the block off the count; the
 * count itself lives with the benchmarks. Other builds add nothing. */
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

void zn_count_allocated(uint32_t size);
void zn_count_freed(uint32_t size);
#define ZN_COUNT_HEADER_SIZE sizeof(zn_count_header)
#else
#define ZN_COUNT_HEADER_SIZE 0
#endif

#endif
