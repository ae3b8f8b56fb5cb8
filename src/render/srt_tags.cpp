// SPDX-License-Identifier: MIT
// SubRip's HTML-style tags: italic, bold and underline with their closing
// forms, and a font colour. Everything else leaves the run unchanged.
#include "render/line_render.h"

#include "base/literals.h"
#include "base/record_colour.h"

using namespace textsubs;

namespace {

enum class letter_case { exact, ignored };

enum class tag_effect { clear_flag, set_flag, opaque_white, font_colour, nothing };

struct html_tag_rule {
    const char *begins_with;
    uint32_t length;
    letter_case match;
    tag_effect effect;
    uint8_t flag;
};

template <uint32_t N>
constexpr html_tag_rule rule(const char (&begins_with)[N], letter_case match, tag_effect effect, uint8_t flag = 0)
{
    return {begins_with, N - 1, match, effect, flag};
}

constexpr char FONT_COLOUR_TAG[] = "font color=\"#";

// The first row that the tag text begins with applies. Emphasis tags are
// known by their first letter alone, in lower case only.
constexpr html_tag_rule HTML_TAG_RULES[] = {
    rule("/i", letter_case::exact, tag_effect::clear_flag, STYLE_FLAG_ITALIC),
    rule("/b", letter_case::exact, tag_effect::clear_flag, STYLE_FLAG_BOLD),
    rule("/u", letter_case::exact, tag_effect::clear_flag, STYLE_FLAG_UNDERLINE),
    rule("/font color", letter_case::ignored, tag_effect::opaque_white),
    rule("/", letter_case::exact, tag_effect::nothing),
    rule("i", letter_case::exact, tag_effect::set_flag, STYLE_FLAG_ITALIC),
    rule("b", letter_case::exact, tag_effect::set_flag, STYLE_FLAG_BOLD),
    rule("u", letter_case::exact, tag_effect::set_flag, STYLE_FLAG_UNDERLINE),
    rule(FONT_COLOUR_TAG, letter_case::ignored, tag_effect::font_colour),
};

constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;

bool tag_matches(const char *text, const html_tag_rule &r)
{
    return r.match == letter_case::exact ? begins_with(text, r.begins_with, r.length)
                                         : ZNNCompareAsciiCaseInsensitively(text, r.begins_with, r.length);
}

// ‘font color="#RRGGBB"’: the last character (the closing quote, whatever it
// is) is cut off and the digits are taken in the order written; the run
// keeps its opacity.
void font_colour(textsubs_run_state &state, char *tag)
{
    tag[ZNasciiLength(tag) - 1] = '\0';
    uint32_t rgb = 0;
    ZNasciiHexToUint32(tag + literal_length(FONT_COLOUR_TAG), &rgb);
    state.primary_colour = (rgb & RECORD_RGB_MASK) | (state.primary_colour & RECORD_OPACITY_MASK);
}

void apply(textsubs_run_state &state, const html_tag_rule &r, char *tag)
{
    switch (r.effect) {
    case tag_effect::clear_flag:
        state.flags &= uint8_t(~r.flag);
        break;
    case tag_effect::set_flag:
        state.flags |= r.flag;
        break;
    case tag_effect::opaque_white:
        state.primary_colour = OPAQUE_WHITE;
        break;
    case tag_effect::font_colour:
        font_colour(state, tag);
        break;
    case tag_effect::nothing:
        break;
    }
}

} // namespace

void textsubs::read_html_tag(textsubs_context *handle, char *tag)
{
    for (const html_tag_rule &r : HTML_TAG_RULES) {
        if (tag_matches(tag, r)) {
            apply(handle->segment.state, r, tag);
            return;
        }
    }
}

extern "C" TEXTSUBS_API ZNstatus parse_srt_tags(textsubs_context *handle, char *tag, textsubs_line *)
{
    read_html_tag(handle, tag);
    return ZN_OK;
}
