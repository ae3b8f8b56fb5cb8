// SPDX-License-Identifier: MIT
// One angle-bracket tag of arbitrary text handed straight to its parser.
#include "fuzz_support.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 0, 0};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(nullptr, &profile, &h) != ZN_OK)
        return 0;
    textsubs_line *line = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
    char *tag = terminated_copy(data, size);
    const textsubs_segment before = h->segment;
    parse_srt_tags(h, tag, line);
    // Only the flags and the primary colour of the run may change.
    const textsubs_segment &after = h->segment;
    FUZZ_CHECK(after.text_start == before.text_start && after.text_end == before.text_end);
    FUZZ_CHECK(after.transform_count == before.transform_count && after.karaoke_on == before.karaoke_on);
    FUZZ_CHECK(after.karaoke_kind == before.karaoke_kind && after.karaoke_start == before.karaoke_start);
    FUZZ_CHECK(after.state.secondary_colour == before.state.secondary_colour);
    FUZZ_CHECK(after.state.outline_colour == before.state.outline_colour);
    FUZZ_CHECK(after.state.back_colour == before.state.back_colour);
    FUZZ_CHECK(after.state.font_name == before.state.font_name && after.state.font_size == before.state.font_size);
    free(tag);
    free(line);
    zntextsubs_close(h);
    return 0;
}
