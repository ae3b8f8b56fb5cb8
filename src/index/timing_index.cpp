// SPDX-License-Identifier: MIT
#include "index/timing_index.h"

#include "index/byte_order_mark.h"
#include "index/index_order.h"
#include "index/index_position.h"
#include "index/timing_rules.h"

namespace textsubs {

namespace {

// The caller has made sure a slot is free. A position given by the rule, as SubRip's is for the
// text after its timing line, wins over the line's own.
void store_entry(textsubs_context *h, const timing_match &m, uint64_t line_position)
{
    textsubs_index_entry &e = h->index[h->index_count++];
    e.start_ms = m.start_ms;
    e.end_ms = m.end_ms;
    e.file_offset = uint32_t(m.has_position ? m.position : line_position);
}

} // namespace

// With a counter, matches are only counted: it is added to, never reset here, and the index is
// left empty. With a null counter the same walk stores the entries, up to index_capacity.
ZNstatus scan_timing_index(textsubs_context *h, const entry_format &format, uint32_t *counter)
{
    if (!h->file)
        return ZN_ERROR;
    ZNstatus st = ZNSeekFile(h->file, 0, 0);
    if (st != ZN_OK)
        return st;
    h->index_position = POSITION_BEFORE_FIRST;
    h->index_count = 0;
    forget_index_order(h);

    const bool filling = counter == nullptr;
    const timing_need need = filling ? timing_need::times : timing_need::match_only;
    const timing_rule rule = format.timing;
    char line[TIMING_LINE_CAPACITY] = {}; // rules may read past a short line's end
    bool first_line = true;
    for (;;) {
        uint64_t line_position = 0;
        if (filling) {
            if (h->index_count >= h->index_capacity)
                break;
            // Asked before the read, which moves the file position past this line.
            if (format.entry_starts_at_line && ZNGetCurrentPositionOfFile(h->file, &line_position) != ZN_OK)
                return ZN_ERROR;
        }
        if (ZNReadLineFile(h->file, line, sizeof line) != ZN_OK)
            break; // end of file or a read error both end the pass
        char *text = line;
        // The rules test from the line's first byte, so a mark left in place would hide a match
        // there.
        if (first_line && starts_with_utf8_bom(line)) {
            text += UTF8_BOM_LENGTH;
            line_position += UTF8_BOM_LENGTH;
        }
        first_line = false;
        if (!rule)
            continue;
        timing_match m = {};
        switch (rule(h, text, need, &m)) {
        case timing_result::fail:
            return ZN_ERROR;
        case timing_result::skip:
            continue;
        case timing_result::entry:
            if (filling)
                store_entry(h, m, line_position);
            else
                (*counter)++;
            // Leaves only the switch; the loop goes on to the next line.
            break;
        }
    }
    if (filling) {
        if (format.sorted)
            sort_timing_index(h->index, h->index_count);
        // Comes after the sort, as it describes the final order, which seeking relies on to search
        // by halves.
        record_index_order(h, format.sorted);
    }
    return ZN_OK;
}

} // namespace textsubs
