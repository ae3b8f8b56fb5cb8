/* SPDX-License-Identifier: MIT */
/* ZNMalloc and friends for the benchmarks: each block carries its size in a
 * header so that ZNFree can take it off the live count. */
#include "counting_memory.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "zn_platform.h"

/* Keeps the block that follows the header aligned for any type. */
typedef union block_header {
    uint64_t size;
    long double align_long_double;
    void *align_pointer;
} block_header;

static zn_bench_memory memory;

void *ZNMalloc(uint32_t size)
{
    block_header *h = (block_header *)malloc(sizeof(block_header) + (size ? size : 1));
    if (!h)
        return NULL;
    h->size = size;
    memory.live_bytes += size;
    if (memory.live_bytes > memory.peak_bytes)
        memory.peak_bytes = memory.live_bytes;
    memory.allocations++;
    return h + 1;
}

void ZNFree(void *block)
{
    if (!block)
        return;
    block_header *h = (block_header *)block - 1;
    memory.live_bytes -= h->size;
    free(h);
}

void ZNMemset(void *dst, uint8_t byte, uint32_t size)
{
    if (size)
        memset(dst, byte, size);
}

void ZNMemcpy(void *dst, const void *src, uint32_t size)
{
    if (size)
        memmove(dst, src, size);
}

zn_bench_memory zn_bench_memory_now(void) { return memory; }

void zn_bench_memory_reset_peak(void)
{
    memory.peak_bytes = memory.live_bytes;
    memory.allocations = 0;
}
