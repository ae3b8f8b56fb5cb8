/* SPDX-License-Identifier: MIT */
#include "count_points.h"
#include "fault_points.h"

#include <stdlib.h>
#include <string.h>

/* Hands out and releases heap blocks on the C library. In a counting build a header precedes each
   block, so a block from ZNMalloc must go back through ZNFree, which steps back to the address
   malloc gave. */
enum { POISON_BYTE = 0xA5 };

void *ZNMalloc(uint32_t size)
{
    ZNstatus ignored = ZN_OK;
    if (ZN_FAULT_HIT(ZN_FAULT_MALLOC, &ignored))
        return NULL;
    /* malloc(0) may return null; every caller asks for at least one byte. */
    char *raw = (char *)malloc(ZN_COUNT_HEADER_SIZE + (size ? size : 1));
    if (!raw)
        return NULL;
    void *block = raw + ZN_COUNT_HEADER_SIZE;
#ifdef ZN_PLATFORM_COUNTING
    ((zn_count_header *)raw)->size = size;
    zn_count_allocated(size);
#endif
#ifdef ZN_PLATFORM_TESTING
    /* Reached only once malloc has succeeded, so the -1 in ZNFree, which skips null, balances it. */
    zn_alloc_count(1);
    if (zn_poison_allocations())
        memset(block, POISON_BYTE, size);
#endif
    return block;
}

void ZNFree(void *block)
{
    if (!block)
        return;
#ifdef ZN_PLATFORM_TESTING
    zn_alloc_count(-1);
#endif
    char *raw = (char *)block - ZN_COUNT_HEADER_SIZE;
#ifdef ZN_PLATFORM_COUNTING
    zn_count_freed((uint32_t)((zn_count_header *)raw)->size);
#endif
    free(raw);
}

void ZNMemset(void *dst, uint8_t byte, uint32_t size)
{
    if (size)
        memset(dst, byte, size);
}

void ZNMemcpy(void *dst, const void *src, uint32_t size)
{
    /* memmove allows the ranges to overlap; with size 0 neither pointer is used, so both may be
       null. */
    if (size)
        memmove(dst, src, size);
}
