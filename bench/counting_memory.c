/* SPDX-License-Identifier: MIT */
/* The count of the benchmarks' platform: the reference platform's memory.c,
 * built with ZN_PLATFORM_COUNTING, reports each block it hands out and takes
 * back. */
#include "counting_memory.h"

#include "count_points.h"

static zn_bench_memory memory;

void zn_count_allocated(uint32_t size)
{
    memory.live_bytes += size;
    if (memory.live_bytes > memory.peak_bytes)
        memory.peak_bytes = memory.live_bytes;
    memory.allocations++;
}

void zn_count_freed(uint32_t size) { memory.live_bytes -= size; }

zn_bench_memory zn_bench_memory_now(void) { return memory; }

void zn_bench_memory_reset_peak(void)
{
    memory.peak_bytes = memory.live_bytes;
    memory.allocations = 0;
}
