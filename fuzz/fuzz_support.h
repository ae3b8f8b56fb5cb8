// SPDX-License-Identifier: MIT
// Shared pieces of the fuzz targets: taking control bytes off the input,
// rendering a line the way a host does and checking what comes back.
#ifndef TEXTSUBS_FUZZ_SUPPORT_H
#define TEXTSUBS_FUZZ_SUPPORT_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "textsubs.h"
#include "zn_platform.h"
#include "zn_platform_faults.h"

namespace fuzzsupport {

// Stops the run on a broken invariant, so that the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                                          \
    do {                                                                                                          \
        if (!(cond))                                                                                              \
            __builtin_trap();                                                                                     \
    } while (0)

// A cursor over the fuzzer's bytes; control values come off its front.
struct Input {
    const uint8_t *data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0)
            return 0;
        size--;
        return *data++;
    }
    uint32_t u16() { return uint32_t(byte()) | uint32_t(byte()) << 8; }
    uint32_t u32() { return u16() | u16() << 16; }
};

// A format code from a control byte: each of the library's formats in code
// order, then one code the library does not know.
inline uint32_t pick_format(uint8_t b)
{
    constexpr uint32_t FORMAT_COUNT = TEXTSUBS_FORMAT_LAST - TEXTSUBS_FORMAT_FIRST + 1;
    constexpr uint32_t UNKNOWN_FORMAT = 99;
    const uint32_t pick = b % (FORMAT_COUNT + 1);
    return pick < FORMAT_COUNT ? TEXTSUBS_FORMAT_FIRST + pick : UNKNOWN_FORMAT;
}

inline uint32_t pick_encoding(uint8_t b) { return (b & 1) ? TEXTSUBS_ENCODING_SINGLE_BYTE : 0; }

// A NUL-terminated heap copy of exactly the bytes given, so that the
// sanitizer sees any read past the terminator.
inline char *terminated_copy(const uint8_t *data, size_t size)
{
    char *text = static_cast<char *>(malloc(size + 1));
    if (size)
        memcpy(text, data, size);
    text[size] = '\0';
    return text;
}

// Font names point into the text they were read from, so two renders of the
// same text agree on the name, not on the pointer.
inline bool same_font_name(const char *a, const char *b)
{
    return a == b || (a && b && strcmp(a, b) == 0);
}

inline bool same_run_state(const textsubs_run_state &a, const textsubs_run_state &b)
{
    return a.t1 == b.t1 && a.t2 == b.t2 && a.flags == b.flags && a.primary_colour == b.primary_colour &&
           a.secondary_colour == b.secondary_colour && a.outline_colour == b.outline_colour &&
           a.back_colour == b.back_colour && same_font_name(a.font_name, b.font_name) &&
           a.font_size == b.font_size && a.border == b.border && a.shadow == b.shadow && a.scale_x == b.scale_x &&
           a.scale_y == b.scale_y && a.spacing == b.spacing && a.rotate_x == b.rotate_x &&
           a.rotate_y == b.rotate_y && a.rotate_z == b.rotate_z;
}

inline bool same_run(const textsubs_segment &a, const textsubs_segment &b)
{
    if (a.text_start != b.text_start || a.text_end != b.text_end || !same_run_state(a.state, b.state) ||
        a.transform_count != b.transform_count || a.karaoke_on != b.karaoke_on ||
        a.karaoke_kind != b.karaoke_kind || a.karaoke_start != b.karaoke_start || a.karaoke_end != b.karaoke_end)
        return false;
    for (uint32_t t = 0; t < a.transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++) {
        if (!same_run_state(*a.transforms[t], *b.transforms[t]))
            return false;
    }
    return true;
}

// Everything of the line record before its run pointers, field by field.
inline bool same_line_fields(const textsubs_line &a, const textsubs_line &b)
{
    const textsubs_style &s = a.style;
    const textsubs_style &t = b.style;
    return a.encoding == b.encoding && a.header == b.header && memcmp(s.name, t.name, sizeof s.name) == 0 &&
           same_font_name(s.font_name, t.font_name) && s.font_size == t.font_size &&
           s.primary_colour == t.primary_colour && s.secondary_colour == t.secondary_colour &&
           s.outline_colour == t.outline_colour && s.back_colour == t.back_colour && s.flags == t.flags &&
           s.scale_x == t.scale_x && s.scale_y == t.scale_y && s.spacing == t.spacing && s.angle == t.angle &&
           s.border_style == t.border_style && s.outline == t.outline && s.shadow == t.shadow &&
           s.halign == t.halign && s.valign == t.valign && s.margin_l == t.margin_l && s.margin_r == t.margin_r &&
           s.margin_v == t.margin_v && s.margin_t == t.margin_t && s.margin_b == t.margin_b &&
           s.alpha_level == t.alpha_level && s.encoding == t.encoding && s.relative_to == t.relative_to &&
           a.has_move == b.has_move && a.move_x1 == b.move_x1 && a.move_y1 == b.move_y1 &&
           a.move_x2 == b.move_x2 && a.move_y2 == b.move_y2 && a.move_t1 == b.move_t1 &&
           a.move_t2 == b.move_t2 && a.has_fade == b.has_fade && a.fade_a1 == b.fade_a1 &&
           a.fade_a2 == b.fade_a2 && a.fade_a3 == b.fade_a3 && a.fade_t1 == b.fade_t1 &&
           a.fade_t2 == b.fade_t2 && a.fade_t3 == b.fade_t3 && a.fade_t4 == b.fade_t4 &&
           a.has_pos == b.has_pos && a.pos_x == b.pos_x && a.pos_y == b.pos_y && a.wrap_style == b.wrap_style &&
           a.segment_count == b.segment_count;
}

// One render into its own output buffer and line record, from its own copy
// of the text.
struct rendering {
    char *text;
    char *out;
    textsubs_line *line;
    ZNstatus status;
    uint32_t length; // bytes the runs cover
};

// Checks the record of a successful render: runs in text order, never empty,
// at most the documented counts, covering the output text exactly, or up to
// the buffer size when the output was cut.
inline void check_rendering(const rendering &r, uint32_t out_size)
{
    FUZZ_CHECK(out_size > 0);
    const void *terminator = memchr(r.out, '\0', out_size);
    FUZZ_CHECK(terminator != nullptr);
    const uint32_t text_length = uint32_t(static_cast<const char *>(terminator) - r.out);
    FUZZ_CHECK(r.line->segment_count <= TEXTSUBS_MAX_SEGMENTS);
    uint32_t expected_start = 0;
    for (uint32_t i = 0; i < r.line->segment_count; i++) {
        const textsubs_segment *run = r.line->segments[i];
        FUZZ_CHECK(run != nullptr);
        FUZZ_CHECK(run->text_start == expected_start);
        FUZZ_CHECK(run->text_start < run->text_end);
        FUZZ_CHECK(run->text_end <= out_size);
        FUZZ_CHECK(run->transform_count <= TEXTSUBS_MAX_TRANSFORMS);
        for (uint32_t t = 0; t < run->transform_count; t++)
            FUZZ_CHECK(run->transforms[t] != nullptr);
        expected_start = run->text_end;
    }
    const bool whole = expected_start == text_length;
    const bool cut = expected_start == out_size && text_length == out_size - 1;
    FUZZ_CHECK(whole || cut);
}

inline rendering render(textsubs_context *handle, const char *text, uint32_t out_size, uint32_t start_ms,
                        uint32_t end_ms)
{
    rendering r;
    r.text = terminated_copy(reinterpret_cast<const uint8_t *>(text), strlen(text));
    r.out = static_cast<char *>(malloc(out_size ? out_size : 1));
    r.line = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
    r.status = zntextsubs_process_line(handle, r.text, r.out, out_size, r.line, 0, start_ms, end_ms);
    r.length = 0;
    if (r.status == ZN_OK) {
        check_rendering(r, out_size);
        if (r.line->segment_count)
            r.length = r.line->segments[r.line->segment_count - 1]->text_end;
    }
    return r;
}

inline void release(rendering *r)
{
    textsubs_free_runs(r->line);
    free(r->line);
    free(r->out);
    free(r->text);
}

// Renders a line as a host does and checks the record.
inline void render_and_check(textsubs_context *handle, const char *text, uint32_t out_size, uint32_t start_ms,
                             uint32_t end_ms)
{
    rendering r = render(handle, text, out_size, start_ms, end_ms);
    release(&r);
}

// Renders the same text twice, each time from a fresh copy into fresh
// buffers: both renders must succeed or fail alike and give the same record
// and output bytes.
inline void render_twice_and_compare(textsubs_context *handle, const char *text, uint32_t out_size,
                                     uint32_t start_ms, uint32_t end_ms)
{
    rendering first = render(handle, text, out_size, start_ms, end_ms);
    rendering second = render(handle, text, out_size, start_ms, end_ms);
    FUZZ_CHECK(first.status == second.status);
    if (first.status == ZN_OK) {
        FUZZ_CHECK(same_line_fields(*first.line, *second.line));
        for (uint32_t i = 0; i < first.line->segment_count; i++)
            FUZZ_CHECK(same_run(*first.line->segments[i], *second.line->segments[i]));
        FUZZ_CHECK(first.length == second.length);
        const uint32_t compared = first.length < out_size ? first.length + 1 : out_size;
        FUZZ_CHECK(memcmp(first.out, second.out, compared) == 0);
    }
    release(&second);
    release(&first);
}

// Blocks the library holds from the platform; an input must give back every
// one it took.
struct allocation_balance {
    int64_t live_at_start = zn_alloc_live_blocks();
    ~allocation_balance() { FUZZ_CHECK(zn_alloc_live_blocks() == live_at_start); }
};

} // namespace fuzzsupport

#endif
