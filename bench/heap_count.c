/* SPDX-License-Identifier: MIT */
/* Replaces malloc, free and their kin with glibc's own entry points plus a
 * count; a block's size is what malloc_usable_size says, so nothing is
 * stored beside it. Single-threaded, as the benchmark is. */
#include "heap_count.h"

#include <errno.h>
#include <malloc.h>
#include <stddef.h>

void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *block);

static heap_count heap;

static void *counted(void *block)
{
    if (block) {
        heap.live_bytes += malloc_usable_size(block);
        if (heap.live_bytes > heap.peak_bytes)
            heap.peak_bytes = heap.live_bytes;
    }
    return block;
}

static void uncount(void *block)
{
    if (block)
        heap.live_bytes -= malloc_usable_size(block);
}

void *malloc(size_t size) { return counted(__libc_malloc(size)); }

void *calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }

void free(void *block)
{
    uncount(block);
    __libc_free(block);
}

void *realloc(void *block, size_t size)
{
    const size_t before = block ? malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    if (!moved) {
        if (block && size == 0)
            heap.live_bytes -= before; /* freed */
        return NULL;                   /* otherwise the old block stays, counted */
    }
    heap.live_bytes -= before;
    return counted(moved);
}

void *memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }

void *aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

heap_count heap_count_now(void) { return heap; }

void heap_count_reset_peak(void) { heap.peak_bytes = heap.live_bytes; }
