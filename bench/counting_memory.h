/* SPDX-License-Identifier: MIT */
/* Memory of the benchmarks' platform: the reference platform's allocation
 * functions with a count of the bytes and blocks the library holds, so that
 * a benchmark can read the peak of an operation. */
#ifndef TEXTSUBS_BENCH_COUNTING_MEMORY_H
#define TEXTSUBS_BENCH_COUNTING_MEMORY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zn_bench_memory {
    uint64_t live_bytes;  /* requested by ZNMalloc and not yet freed */
    uint64_t peak_bytes;  /* highest live_bytes since the last reset */
    uint64_t allocations; /* ZNMalloc calls that succeeded since the last reset */
} zn_bench_memory;

zn_bench_memory zn_bench_memory_now(void);

/* Starts a new peak at the bytes live now and clears the call count. */
void zn_bench_memory_reset_peak(void);

#ifdef __cplusplus
}
#endif

#endif
