// SPDX-License-Identifier: MIT
// A SubStation header handed over in memory, with no terminator after its
// byte count; then a dialogue line rendered twice with what the header gave.
#include "fuzz_support.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    allocation_balance balance;
    Input in = {data, size};
    textsubs_profile profile = {(in.byte() & 1) ? TEXTSUBS_FORMAT_SSA : TEXTSUBS_FORMAT_ASS, 0, 0, 0};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(nullptr, &profile, &h) != ZN_OK)
        return 0;
    // An exact-size copy: the scanner must never look past it.
    char *buffer = static_cast<char *>(malloc(in.size ? in.size : 1));
    if (in.size)
        memcpy(buffer, in.data, in.size);
    zntextsubs_parse_header(h, buffer, uint32_t(in.size));
    FUZZ_CHECK(h->style_count <= TEXTSUBS_MAX_STYLES);
    FUZZ_CHECK(h->font_count <= TEXTSUBS_MAX_FONTS);
    FUZZ_CHECK(h->header.font_count <= TEXTSUBS_MAX_FONTS);
    for (uint32_t i = 0; i < h->style_count; i++)
        FUZZ_CHECK(memchr(h->styles[i].name, '\0', TEXTSUBS_TEXT_FIELD_SIZE) != nullptr);
    render_twice_and_compare(h, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,10,20,30,,{\\rAlt\\b1}Hi\\Nthere", 256, 1000,
                     2000);
    // A second parse of the same handle keeps and appends.
    zntextsubs_parse_header(h, buffer, uint32_t(in.size));
    free(buffer);
    zntextsubs_close(h);
    return 0;
}
