// SPDX-License-Identifier: MIT
// One override block of arbitrary text handed straight to the tag parser,
// twice from the same starting state: both parses must agree.
#include "fuzz_support.h"

using namespace fuzzsupport;

namespace {

// What one parse of the block left: the run being built and the line.
struct parse_result {
    textsubs_segment run;
    textsubs_line *line;
    char *block;
    textsubs_run_state *record; // the caller's transform record, if any
};

parse_result parse_once(textsubs_context *h, const textsubs_segment &start_run, const uint8_t *data, size_t size,
                        uint8_t in_transform, uint32_t start_ms, uint32_t end_ms)
{
    h->segment = start_run;
    h->karaoke_clock = start_ms;
    parse_result r;
    r.line = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
    r.line->style = h->base_style;
    r.block = terminated_copy(data, size);
    // Inside a transform the parser fills the record at transform_count.
    textsubs_run_state *record = nullptr;
    if (in_transform) {
        record = static_cast<textsubs_run_state *>(ZNMalloc(sizeof(textsubs_run_state)));
        if (record) {
            *record = h->segment.state;
            h->segment.transforms[0] = record;
        }
    }
    if (!in_transform || record)
        parse_ssa_tags(h, r.block, r.line, in_transform, start_ms, end_ms);
    FUZZ_CHECK(h->segment.transform_count <= TEXTSUBS_MAX_TRANSFORMS);
    r.run = h->segment;
    r.record = record;
    return r;
}

void release(parse_result *r)
{
    for (uint32_t i = 0; i < r->run.transform_count; i++) {
        if (r->run.transforms[i] != r->record)
            ZNFree(r->run.transforms[i]);
    }
    ZNFree(r->record);
    free(r->block);
    free(r->line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    allocation_balance balance;
    Input in = {data, size};
    const uint8_t in_transform = in.byte() & 1;
    const uint32_t start_ms = in.u32();
    const uint32_t end_ms = in.u32();
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 0, 0};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(nullptr, &profile, &h) != ZN_OK)
        return 0;
    h->segment.state.font_name = h->base_style.font_name;
    const textsubs_segment start_run = h->segment;
    parse_result first = parse_once(h, start_run, in.data, in.size, in_transform, start_ms, end_ms);
    parse_result second = parse_once(h, start_run, in.data, in.size, in_transform, start_ms, end_ms);
    FUZZ_CHECK(same_run(first.run, second.run));
    FUZZ_CHECK(same_line_fields(*first.line, *second.line));
    release(&second);
    release(&first);
    zntextsubs_close(h);
    return 0;
}
