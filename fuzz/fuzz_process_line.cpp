// SPDX-License-Identifier: MIT
// One line of arbitrary text rendered in any format, with output sizes from 1
// up, twice from fresh copies: both renders must agree.
#include "fuzz_support.h"

using namespace fuzzsupport;

namespace {

// A small script header, so that SubStation lines find styles and columns.
const char SCRIPT_HEADER[] = "[Script Info]\r\nScriptType: v4.00+\r\nPlayResY: 480\r\n"
                             "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, Bold, Alignment\r\n"
                             "Style: Default,Arial,20,&H00FFFFFF,0,2\r\nStyle: Alt,Serif,30,&H0000FF00,-1,8\r\n"
                             "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                             "Text\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    allocation_balance balance;
    Input in = {data, size};
    textsubs_profile profile = {pick_format(in.byte()), pick_encoding(in.byte()), 25, 1};
    const uint32_t out_size = 1 + in.u16() % 8192;
    const uint32_t start_ms = in.u32();
    const uint32_t end_ms = in.u32();
    textsubs_context *h = nullptr;
    if (zntextsubs_open(nullptr, &profile, &h) != ZN_OK)
        return 0;
    zntextsubs_parse_header(h, SCRIPT_HEADER, sizeof SCRIPT_HEADER - 1);
    char *text = terminated_copy(in.data, in.size);
    render_twice_and_compare(h, text, out_size, start_ms, end_ms);
    free(text);
    zntextsubs_close(h);
    return 0;
}
