/* SPDX-License-Identifier: MIT */
/* The count of the benchmarks' platform: the reference platform's memory.c,
 * built with ZN_PLATFORM_COUNTING, keeps it in zn_counted_memory. */
#include "counting_memory.h"

#include "count_points.h"

zn_memory_count zn_counted_memory;

zn_bench_memory zn_bench_memory_now(void)
{
    const zn_bench_memory now = {zn_counted_memory.live_bytes, zn_counted_memory.peak_bytes,
                                 zn_counted_memory.allocations};
    return now;
}

void zn_bench_memory_reset_peak(void)
{
    zn_counted_memory.peak_bytes = zn_counted_memory.live_bytes;
    zn_counted_memory.allocations = 0;
}
