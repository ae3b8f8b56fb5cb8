// SPDX-License-Identifier: MIT
// SubStation override tags: the context one block is read in, the matching
// table of tag names, and the handlers it dispatches to.
#ifndef TEXTSUBS_RENDER_SSA_TAGS_H
#define TEXTSUBS_RENDER_SSA_TAGS_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// What the tags of one block change. Look-changing tags write the target:
// the run being built, or inside a transform the record being filled.
// Line-level tags write the line record, karaoke tags the handle's segment
// and clock, whatever the target is.
// Bytes up to readable_end (not included) may be read, the terminators of
// the tags cut out of the text included.
struct tag_context {
    textsubs_context *handle;
    textsubs_line *line;
    textsubs_run_state *target;
    bool in_transform;
    uint32_t start_ms;
    uint32_t end_ms;
    const char *readable_end;
};

// One tag as cut out of its block: name points at the tag's first character
// (after its "\"), argument at the character after the matched name, end at
// the tag's terminator. The pointers lie inside the tag.
struct tag_text {
    char *name;
    char *argument;
    char *end;
};

typedef void (*tag_handler)(tag_context &c, const tag_text &tag);

enum class tag_match {
    prefix_ignoring_case, // the tag begins with the name, letter case ignored
    first_character,      // the tag's first character is the name, in lower case
};

struct tag_row {
    const char *name;
    const char *other_name; // a second name of the same row, or null
    uint32_t length;        // of name (and of other_name)
    tag_match match;
    tag_handler handler;
};

// The rows in matching order; the first row a tag matches applies. The
// table is checked to hold TAG_ROW_COUNT rows.
extern const tag_row TAG_ROWS[];
constexpr uint32_t TAG_ROW_COUNT = 34;

// A tag that begins with this letter is a transform: the table is checked
// to give it the row at TRANSFORM_ROW whatever follows, so the tag walk
// takes that row without a lookup.
constexpr char TRANSFORM_LETTER = 't';
constexpr uint32_t TRANSFORM_ROW = 32;

// Reads the tags of one block, whose terminator is block_end (its first
// zero byte); the block is cut in place.
void parse_tag_block(tag_context &c, char *block, char *block_end);

// The context of a block that changes the run being built, cut from a text
// whose terminator is text_end.
inline tag_context run_tag_context(textsubs_context *handle, textsubs_line *line, const char *text_end,
                                   uint32_t start_ms, uint32_t end_ms)
{
    return {handle, line, &handle->segment.state, false, start_ms, end_ms, text_end + 1};
}

// Overwrites the tag's last character with a terminator (the closing "&" of
// a colour or alpha, the ")" of a position), whatever it is.
inline void remove_last_character(const tag_text &tag)
{
    if (tag.end > tag.name)
        tag.end[-1] = '\0';
}

// Handlers, in the order of the table.
void numpad_alignment(tag_context &c, const tag_text &tag);
void horizontal_scale(tag_context &c, const tag_text &tag);
void vertical_scale(tag_context &c, const tag_text &tag);
void letter_spacing(tag_context &c, const tag_text &tag);
void font_size(tag_context &c, const tag_text &tag);
void font_name(tag_context &c, const tag_text &tag);
void rotation(tag_context &c, const tag_text &tag);
void border_width(tag_context &c, const tag_text &tag);
void shadow_depth(tag_context &c, const tag_text &tag);
void primary_colour(tag_context &c, const tag_text &tag);
void primary_colour_unclosed(tag_context &c, const tag_text &tag);
void secondary_colour(tag_context &c, const tag_text &tag);
void outline_colour(tag_context &c, const tag_text &tag);
void back_colour(tag_context &c, const tag_text &tag);
void primary_alpha(tag_context &c, const tag_text &tag);
void secondary_alpha(tag_context &c, const tag_text &tag);
void outline_alpha(tag_context &c, const tag_text &tag);
void back_alpha(tag_context &c, const tag_text &tag);
void position(tag_context &c, const tag_text &tag);
void movement(tag_context &c, const tag_text &tag);
void seven_value_fade(tag_context &c, const tag_text &tag);
void two_value_fade(tag_context &c, const tag_text &tag);
void karaoke_two_letter(tag_context &c, const tag_text &tag);
void karaoke_one_letter(tag_context &c, const tag_text &tag);
void bold(tag_context &c, const tag_text &tag);
void italic(tag_context &c, const tag_text &tag);
void underline(tag_context &c, const tag_text &tag);
void strikeout(tag_context &c, const tag_text &tag);
void legacy_alignment(tag_context &c, const tag_text &tag);
void wrapping_mode(tag_context &c, const tag_text &tag);
void transform(tag_context &c, const tag_text &tag);
void reset_to_style(tag_context &c, const tag_text &tag);

} // namespace textsubs

#endif
