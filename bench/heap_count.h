/* SPDX-License-Identifier: MIT */
/* The C library's heap, counted: malloc and its kin replaced in the program
 * (the shared libraries' calls land here too) with a count of the bytes
 * live and their peak, so that renderers that allocate in different places
 * (libass, FreeType, HarfBuzz, the platform) are measured alike. */
#ifndef TEXTSUBS_BENCH_HEAP_COUNT_H
#define TEXTSUBS_BENCH_HEAP_COUNT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct heap_count {
    uint64_t live_bytes; /* usable bytes of the blocks not yet freed */
    uint64_t peak_bytes; /* highest live_bytes since the last reset */
} heap_count;

heap_count heap_count_now(void);

/* Starts a new peak at the bytes live now. */
void heap_count_reset_peak(void);

#ifdef __cplusplus
}
#endif

#endif
