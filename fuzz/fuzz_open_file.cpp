// SPDX-License-Identifier: MIT
// A file of arbitrary bytes in any format: open it, check the index, seek,
// step through and read every entry, and render the first ones.
#include "fuzz_support.h"
#include "zn_platform_ref.h"

using namespace fuzzsupport;

namespace {

constexpr uint32_t MAX_ENTRIES_READ = 512;
// Rendering is a third of an execution and process_line fuzzes it on its
// own; past this many entries a file adds no edges to it, only time.
constexpr uint32_t MAX_ENTRIES_RENDERED = 64;
// Of those, how many are rendered a second time and compared.
constexpr uint32_t MAX_ENTRIES_RENDERED_TWICE = 4;
constexpr uint32_t OUTPUT_SIZE = 1024;

// SubStation entries come back sorted by start time; every entry's text is
// read from inside the file (a SubRip entry's from just after its timing
// line, which may be the very end).
void check_index(const textsubs_context *h, uint32_t file_size)
{
    const uint32_t last_position = h->format == TEXTSUBS_FORMAT_SRT ? file_size : file_size - 1;
    for (uint32_t i = 0; i < h->index_count; i++) {
        FUZZ_CHECK(file_size > 0 && h->index[i].file_offset <= last_position);
        if (textsubs_format_is_substation(h->format) && i > 0)
            FUZZ_CHECK(h->index[i - 1].start_ms <= h->index[i].start_ms);
    }
}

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
            if (entries < MAX_ENTRIES_RENDERED_TWICE)
                render_twice_and_compare(h, raw.text, OUTPUT_SIZE, raw.start_ms, raw.end_ms);
            else if (entries < MAX_ENTRIES_RENDERED)
                render_and_check(h, raw.text, OUTPUT_SIZE, raw.start_ms, raw.end_ms);
        }
    } while (++entries < MAX_ENTRIES_READ && zntextsubs_next_entry(h, &end) == ZN_OK);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    allocation_balance balance;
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
            check_index(h, uint32_t(in.size));
            zntextsubs_seek(h, seek_ms);
            FUZZ_CHECK(h->index_position >= -1 && h->index_position < int32_t(h->index_count));
            read_and_render(h);
        }
        zntextsubs_close(h);
    }
    ZNCloseFile(file);
    return 0;
}
