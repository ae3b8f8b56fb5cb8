// SPDX-License-Identifier: MIT
#include "memory.h"

#include "zn_platform.h"

namespace tsdraw {

// Wraps ZNMalloc and ZNFree; zero bytes become one, and sizes beyond 32 bits give null before the
// cast.
void *allocate(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (bytes > UINT32_MAX)
        return nullptr;
    return ZNMalloc(static_cast<uint32_t>(bytes));
}

void release(void *block)
{
    if (block)
        ZNFree(block);
}

} // namespace tsdraw
