// SPDX-License-Identifier: MIT
#include "index/index_order.h"

#include "index/handle_block.h"

namespace textsubs {

namespace {

// Stops at the first start that falls: starts 1000, 2000, 2000, 1500 give 3, as equal neighbours
// count as ascending.
uint32_t ascending_prefix(const textsubs_index_entry *entries, uint32_t count)
{
    uint32_t n = count > 0 ? 1 : 0;
    while (n < count && entries[n - 1].start_ms <= entries[n].start_ms)
        n++;
    return n;
}

} // namespace

void forget_index_order(textsubs_context *h)
{
    // A null entries matches no index, so known_ascending_entries gives 0 until a filling pass
    // records the order again.
    index_order &order = block_of(h)->order;
    order.entries = nullptr;
    order.ascending_count = 0;
}

void record_index_order(textsubs_context *h, bool sorted)
{
    index_order &order = block_of(h)->order;
    order.entries = h->index;
    if (!h->index)
        order.ascending_count = 0;
    else
        order.ascending_count = sorted ? h->index_count : ascending_prefix(h->index, h->index_count);
}

uint32_t known_ascending_entries(const textsubs_context *h)
{
    // An index put in place after the scan is not the one described.
    const index_order &order = block_of(h)->order;
    if (!h->index || order.entries != h->index)
        return 0;
    // The smaller count wins, so a search stays inside the index: 10 recorded with index_count 6
    // gives 6.
    return order.ascending_count < h->index_count ? order.ascending_count : h->index_count;
}

} // namespace textsubs
