// SPDX-License-Identifier: MIT
// The walk step for SubRip and SubStation text: override blocks in braces,
// HTML-style tags in angle brackets, and the backslash escapes.
#include "render/line_render.h"
#include "render/ssa_tag_walk.h"

namespace textsubs {

namespace {

void parse_override_block(line_render &r, const markup_block &block)
{
    tag_context c = run_tag_context(r.handle, r.line, r.text_end, r.start_ms, r.end_ms);
    read_tag_block(c, block.text, block.text + block.length);
}

void parse_html_tag(line_render &r, const markup_block &block) { read_html_tag(r.handle, block.text); }

struct markup_kind {
    char opening;
    char closing;
    void (*parse)(line_render &r, const markup_block &block);
};

constexpr markup_kind MARKUP_KINDS[] = {
    {'{', '}', parse_override_block},
    {'<', '>', parse_html_tag},
};

// An opening character among the last two of the text is plain text.
constexpr uint32_t MARKUP_MIN_REMAINING = 3;

struct escape {
    char letter;
    char written;
};

// What a backslash followed by the letter writes; any other backslash is text.
constexpr escape ESCAPES[] = {
    {'h', ' '},
    {'n', LINE_BREAK},
    {'N', LINE_BREAK},
};
constexpr uint32_t ESCAPE_LENGTH = 2;

// The bytes that may begin markup or an escape; all others are plain text.
constexpr char STOP_CHARACTERS[] = {MARKUP_KINDS[0].opening, MARKUP_KINDS[1].opening, '\\', '\0'};
constexpr stop_bytes PLAIN_TEXT_STOPS = stops_at(STOP_CHARACTERS);

const markup_kind *markup_at(const line_render &r)
{
    if (uint32_t(r.text_end - r.cursor) < MARKUP_MIN_REMAINING)
        return nullptr;
    for (const markup_kind &kind : MARKUP_KINDS) {
        if (*r.cursor == kind.opening)
            return &kind;
    }
    return nullptr;
}

const escape *escape_at(const line_render &r)
{
    if (r.cursor[0] != '\\')
        return nullptr;
    for (const escape &e : ESCAPES) {
        if (r.cursor[1] == e.letter) // at most the text's terminator
            return &e;
    }
    return nullptr;
}

// The run is handed out before the closing character is searched for, so an
// unclosed opening character still ends the run before it. Out of line, so
// that the steps over plain text save none of the registers a block needs.
__attribute__((noinline)) step_result markup(line_render &r, const markup_kind &kind)
{
    markup_block block = {nullptr, 0};
    const step_result result = cut_markup_block(r, kind.closing, block);
    if (block.text)
        kind.parse(r, block);
    return result;
}

} // namespace

step_result step_tagged_text(line_render &r)
{
    if (const markup_kind *kind = markup_at(r))
        return markup(r, *kind);
    if (const escape *e = escape_at(r)) {
        append_byte(r, e->written);
        r.cursor += ESCAPE_LENGTH;
        return step_result::next;
    }
    return copy_text(r, PLAIN_TEXT_STOPS);
}

} // namespace textsubs
