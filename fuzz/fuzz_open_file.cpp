// SPDX-License-Identifier: MIT
// A file of arbitrary bytes in any format: open it, seek, step through and
// read every entry, and render each one.
#include "fuzz_support.h"
#include "zn_platform_ref.h"

using namespace fuzzsupport;

namespace {

constexpr uint32_t MAX_ENTRIES_READ = 512;
constexpr uint32_t OUTPUT_SIZE = 1024;

void read_and_render(textsubs_context *h)
{
    uint32_t end = 0;
    uint32_t entries = 0;
    do {
        textsubs_raw_entry raw = {nullptr, 0, 0};
        ZNstatus st = zntextsubs_get_current_entry(h, &raw);
        if (st == ZN_OK || st == ZN_END_OF_DATA) {
            FUZZ_CHECK(raw.text == h->entry_text);
            FUZZ_CHECK(strlen(raw.text) <= TEXTSUBS_MAX_ENTRY_CHARS);
            if (h->index_count > 0 && st == ZN_OK) {
                FUZZ_CHECK(raw.start_ms == h->index[h->index_position].start_ms);
                FUZZ_CHECK(raw.end_ms == h->index[h->index_position].end_ms);
            }
            render_and_check(h, raw.text, OUTPUT_SIZE, raw.start_ms, raw.end_ms);
        }
    } while (++entries < MAX_ENTRIES_READ && zntextsubs_next_entry(h, &end) == ZN_OK);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in = {data, size};
    textsubs_profile profile = {pick_format(in.byte()), pick_encoding(in.byte()), 0, 0};
    const uint8_t rate = in.byte();
    profile.frame_rate_num = rate % 61; // zero included: the open must fail cleanly
    profile.frame_rate_den = 1 + (rate >> 6);
    const uint32_t seek_ms = in.u32();

    ZNfile file = nullptr;
    if (ZNOpenMemoryFile(in.data, uint32_t(in.size), &file) != ZN_OK)
        return 0;
    textsubs_context *h = nullptr;
    ZNstatus st = zntextsubs_open(file, &profile, &h);
    if (h) {
        FUZZ_CHECK(h->index_count <= h->index_capacity);
        if (st == ZN_OK) {
            FUZZ_CHECK(h->index_count == 0 || h->index != nullptr);
            zntextsubs_seek(h, seek_ms);
            FUZZ_CHECK(h->index_position >= -1 && h->index_position < int32_t(h->index_count));
            read_and_render(h);
        }
        zntextsubs_close(h);
    }
    ZNCloseFile(file);
    return 0;
}
