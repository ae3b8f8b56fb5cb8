/* SPDX-License-Identifier: MIT */
#include "fault_points.h"

#include <stdlib.h>
#include <string.h>

/* Wraps the C library's allocation, fill and copy calls; the testing build also counts live blocks
   and can poison fresh ones. */
enum { POISON_BYTE = 0xA5 };

void *ZNMalloc(uint32_t size)
{
    ZNstatus ignored = ZN_OK;
    if (ZN_FAULT_HIT(ZN_FAULT_MALLOC, &ignored))
        return NULL;
    /* malloc(0) may return null; every caller asks for at least one byte. */
    void *block = malloc(size ? size : 1);
#ifdef ZN_PLATFORM_TESTING
    if (block) {
        zn_alloc_count(1);
        if (zn_poison_allocations())
            memset(block, POISON_BYTE, size);
    }
#endif
    return block;
}

void ZNFree(void *block)
{
#ifdef ZN_PLATFORM_TESTING
    /* Null is not counted, as ZNMalloc counts only blocks it got. */
    if (block)
        zn_alloc_count(-1);
#endif
    free(block);
}

void ZNMemset(void *dst, uint8_t byte, uint32_t size)
{
    if (size)
        memset(dst, byte, size);
}

void ZNMemcpy(void *dst, const void *src, uint32_t size)
{
    /* memmove keeps overlapping ranges correct. */
    if (size)
        memmove(dst, src, size);
}
