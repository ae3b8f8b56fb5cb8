// SPDX-License-Identifier: MIT
// One angle-bracket tag of arbitrary text handed straight to its parser,
// twice from the same starting state: both parses must agree.
#include "fuzz_support.h"

using namespace fuzzsupport;

namespace {

// Only the flags and the primary colour of the run may change.
void check_changes(const textsubs_segment &before, const textsubs_segment &after)
{
    FUZZ_CHECK(after.text_start == before.text_start && after.text_end == before.text_end);
    FUZZ_CHECK(after.transform_count == before.transform_count && after.karaoke_on == before.karaoke_on);
    FUZZ_CHECK(after.karaoke_kind == before.karaoke_kind && after.karaoke_start == before.karaoke_start);
    FUZZ_CHECK(after.state.secondary_colour == before.state.secondary_colour);
    FUZZ_CHECK(after.state.outline_colour == before.state.outline_colour);
    FUZZ_CHECK(after.state.back_colour == before.state.back_colour);
    FUZZ_CHECK(after.state.font_name == before.state.font_name && after.state.font_size == before.state.font_size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    allocation_balance balance;
    textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 0, 0};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(nullptr, &profile, &h) != ZN_OK)
        return 0;
    const textsubs_segment before = h->segment;
    textsubs_line *lines[2];
    textsubs_segment after[2];
    char *tags[2];
    for (int i = 0; i < 2; i++) {
        h->segment = before;
        lines[i] = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
        tags[i] = terminated_copy(data, size);
        parse_srt_tags(h, tags[i], lines[i]);
        after[i] = h->segment;
        check_changes(before, after[i]);
    }
    FUZZ_CHECK(same_run(after[0], after[1]));
    FUZZ_CHECK(same_line_fields(*lines[0], *lines[1]));
    for (int i = 0; i < 2; i++) {
        free(tags[i]);
        free(lines[i]);
    }
    zntextsubs_close(h);
    return 0;
}
