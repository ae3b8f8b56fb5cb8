// SPDX-License-Identifier: MIT
// One override block of arbitrary text handed straight to the tag parser.
#include "fuzz_support.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in = {data, size};
    const uint8_t in_transform = in.byte() & 1;
    const uint32_t start_ms = in.u32();
    const uint32_t end_ms = in.u32();
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 0, 0};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(nullptr, &profile, &h) != ZN_OK)
        return 0;
    h->segment.state.font_name = h->base_style.font_name;
    h->karaoke_clock = start_ms;
    textsubs_line *line = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
    line->style = h->base_style;
    // Inside a transform the parser fills the record at transform_count.
    textsubs_run_state *record = nullptr;
    if (in_transform) {
        record = static_cast<textsubs_run_state *>(ZNMalloc(sizeof(textsubs_run_state)));
        if (record) {
            *record = h->segment.state;
            h->segment.transforms[0] = record;
        }
    }
    char *block = terminated_copy(in.data, in.size);
    if (!in_transform || record)
        parse_ssa_tags(h, block, line, in_transform, start_ms, end_ms);
    FUZZ_CHECK(h->segment.transform_count <= TEXTSUBS_MAX_TRANSFORMS);
    for (uint32_t i = 0; i < h->segment.transform_count; i++) {
        if (h->segment.transforms[i] != record)
            ZNFree(h->segment.transforms[i]);
    }
    ZNFree(record);
    free(block);
    free(line);
    zntextsubs_close(h);
    return 0;
}
