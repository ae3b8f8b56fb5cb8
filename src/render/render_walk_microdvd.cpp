// SPDX-License-Identifier: MIT
// The walk step for MicroDVD text: the vertical bar as line break, and the
// colour and style codes in braces. Other blocks, frame numbers among them,
// vanish.
#include "render/line_render.h"

#include "ssa/script_values.h"

namespace textsubs {

namespace {

constexpr char LINE_BREAK_MARK = '|';
constexpr char CODE_SEPARATOR = ':';
// The bytes the walk handles itself; all others are plain text.
constexpr char STOP_CHARACTERS[] = {LINE_BREAK_MARK, '{', '\0'};
constexpr stop_bytes PLAIN_TEXT_STOPS = stops_at(STOP_CHARACTERS);

// "c:" then one character (normally "$") that is passed over, then BBGGRR.
constexpr uint32_t COLOUR_DIGITS_OFFSET = 3;
constexpr uint32_t ALPHA_MASK = 0xFF000000u;

void colour_code(line_render &r, const markup_block &block)
{
    // A block too short to hold the offset reads its digits from its own
    // terminator, never from the text after the block.
    const uint32_t offset = block.length < COLOUR_DIGITS_OFFSET ? block.length : COLOUR_DIGITS_OFFSET;
    uint32_t bgr = 0;
    ZNasciiHexToUint32(block.text + offset, &bgr);
    uint32_t &colour = r.handle->segment.state.primary_colour;
    colour = (colour & ALPHA_MASK) | rgb_from_script_bgr(bgr);
}

struct style_letter {
    char letter;
    uint8_t flag;
};

constexpr style_letter STYLE_LETTERS[] = {
    {'i', STYLE_FLAG_ITALIC},
    {'u', STYLE_FLAG_UNDERLINE},
    {'b', STYLE_FLAG_BOLD},
};
constexpr uint32_t STYLE_LETTERS_OFFSET = 2; // after "y:"

void style_code(line_render &r, const markup_block &block)
{
    uint8_t &flags = r.handle->segment.state.flags;
    flags = 0;
    for (uint32_t i = STYLE_LETTERS_OFFSET; i < block.length; i++) {
        for (const style_letter &s : STYLE_LETTERS) {
            if (block.text[i] == s.letter)
                flags |= s.flag;
        }
    }
}

struct code_rule {
    char letter; // lower case only
    void (*apply)(line_render &r, const markup_block &block);
};

constexpr code_rule CODE_RULES[] = {
    {'c', colour_code},
    {'y', style_code},
};
constexpr uint32_t CODE_MIN_LENGTH = 2;

void apply_code(line_render &r, const markup_block &block)
{
    if (block.length < CODE_MIN_LENGTH || block.text[1] != CODE_SEPARATOR)
        return;
    for (const code_rule &rule : CODE_RULES) {
        if (block.text[0] == rule.letter) {
            rule.apply(r, block);
            return;
        }
    }
}

// A code's block is "c:..." or "y:..."; other blocks vanish.
step_result brace_block(line_render &r)
{
    markup_block block = {nullptr, 0};
    const step_result result = cut_markup_block(r, '}', block);
    if (block.text)
        apply_code(r, block);
    return result;
}

} // namespace

step_result step_microdvd(line_render &r)
{
    if (*r.cursor == LINE_BREAK_MARK) {
        append_byte(r, LINE_BREAK);
        r.cursor++;
        return step_result::next;
    }
    if (*r.cursor == '{')
        return brace_block(r);
    return copy_text(r, PLAIN_TEXT_STOPS);
}

} // namespace textsubs
