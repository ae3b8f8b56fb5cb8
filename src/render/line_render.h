// SPDX-License-Identifier: MIT
// The pieces of the line renderer: the state of one call, the steps of the
// walk over the line text, and the hand-out of runs.
#ifndef TEXTSUBS_RENDER_LINE_RENDER_H
#define TEXTSUBS_RENDER_LINE_RENDER_H

#include "render/char_size.h"
#include "ssa/event_line.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

constexpr char LINE_BREAK = '\n';
constexpr char CARRIAGE_RETURN = '\r';

// A style turned this way writes one character per output line.
constexpr int32_t VERTICAL_TEXT_ANGLE = -90;

// One call of zntextsubs_process_line. The output length is the text_end of
// the run being built (handle->segment), so every byte appended to the output
// also extends that run.
struct line_render {
    textsubs_context *handle;
    textsubs_line *line;
    char *out;
    uint32_t out_size; // at least 1
    char *cursor;      // next byte of the text to render
    char *text_end;    // the terminator of the line text
    uint32_t start_ms;
    uint32_t end_ms;
};

enum class step_result {
    next,       // go on with the byte at the cursor
    text_done,  // nothing more fits the output: the line ends normally
    early_stop, // no further run may be handed out: the line stops here
};

// Handles the byte at the cursor by the rules of one format.
typedef step_result (*walk_step)(line_render &r);

inline uint32_t &output_length(line_render &r) { return r.handle->segment.text_end; }

// Writes one byte at the output length. The walk calls it only while the
// output length is below the output size.
void append_byte(line_render &r, char byte);

// The generic step: drops a carriage return, otherwise copies the character
// at the cursor whole (plus its line break in vertical text), or ends the
// walk when a step of several bytes would reach the buffer's last byte.
step_result copy_character(line_render &r);

// The bytes at which copying plain text stops: those a walk step handles
// itself, the carriage return that copy_character drops, and the zero byte,
// so that the text's terminator bounds a scan on its own.
struct stop_bytes {
    bool has[UINT8_MAX + 1];
    // has, and every byte that begins a character of several bytes in
    // UTF-8: where a stretch of single-byte text ends in that encoding.
    bool ends_utf8_stretch[UINT8_MAX + 1];
};

constexpr stop_bytes stops_at(const char *stops)
{
    stop_bytes set = {};
    set.has[uint8_t(CARRIAGE_RETURN)] = true;
    set.has[0] = true;
    for (const char *stop = stops; *stop != '\0'; stop++)
        set.has[uint8_t(*stop)] = true;
    for (uint32_t byte = 0; byte <= UINT8_MAX; byte++)
        set.ends_utf8_stretch[byte] = set.has[byte] || byte > LAST_ASCII_BYTE;
    return set;
}

// Copies as copy_character does and, when the character at the cursor is a
// single byte other than a carriage return and the text is not vertical,
// every single-byte character after it up to the first of stops, the end of
// the text or the end of the output: the output is what copy_character
// would write for each byte in turn.
step_result copy_text(line_render &r, const stop_bytes &stops);


step_result step_tagged_text(line_render &r); // SubRip and SubStation text
step_result step_microdvd(line_render &r);
step_result step_sami(line_render &r);

// The first character of a SubStation event line's Text field, or end when
// the line has too few fields. end is the line's terminator; the search
// goes on from walk where that stands before the Text field's comma. The
// handle's script part (ssa/script_block.h) tells how many commas stand
// before the text of a prefixed line.
char *skip_event_fields(const textsubs_context *handle, char *line, char *end, field_walk walk);

// Hands the run being built out into the line record if it holds text.
// Returns whether a run was handed out, or its allocation was tried and
// failed; *full tells that no further run may be handed out.
bool flush_segment(textsubs_context *handle, textsubs_line *line, bool *full);

// Frees the transforms that the run being built still holds when a line
// ends: they went out with no run, so nobody else can free them.
void release_unlisted_transforms(textsubs_context *handle);

// A markup block cut out of the line text: what stands between its opening
// and its closing character, terminated in place.
struct markup_block {
    char *text;
    uint32_t length;
};

// At an opening character: hands out the run built so far, then cuts the
// block at the first closing character after the cursor and moves the cursor
// past it. Returns next with block.text set when the block was cut; else
// block.text stays null and the result is early_stop (no further run may be
// handed out) or, when the block is never closed, copy_character's result
// for the opening character, which is then text. Inline: both walks call it
// for every block.
inline step_result cut_markup_block(line_render &r, char closing, markup_block &block)
{
    bool full = false;
    if (flush_segment(r.handle, r.line, &full) && full)
        return step_result::early_stop;
    char *end = nullptr;
    if (!ZNFindAsciiCharacter(r.cursor, closing, &end))
        return copy_character(r);
    *end = '\0';
    block.text = r.cursor + 1;
    block.length = uint32_t(end - block.text);
    r.cursor = end + 1;
    return step_result::next;
}

// Applies one SubRip HTML-style tag to the run being built (parse_srt_tags).
void read_html_tag(textsubs_context *handle, char *tag);

// Spreads each fill-karaoke syllable's time over the runs it was split into
// (fix_fill_karaoke).
void spread_fill_karaoke(textsubs_line *line);

} // namespace textsubs

#endif
