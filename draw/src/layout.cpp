// SPDX-License-Identifier: MIT
#include "layout.h"

#include <fribidi.h>
#include <math.h>
#include <string.h>

#include <initializer_list>

#include "shaping.h"
#include "textsubs_draw.h"

namespace tsdraw {

namespace {

constexpr uint32_t REPLACEMENT = 0xFFFD;
constexpr uint32_t FIRST_RTL = 0x0590; // below it no character is right-to-left

// The next character of UTF-8 text (lead-byte lengths as the library
// counts them), or one byte of single-byte text.
uint32_t next_char(const uint8_t *s, uint32_t size, uint32_t &i, bool single_byte)
{
    const uint8_t b = s[i];
    if (single_byte || b < 0x80) {
        i++;
        return b;
    }
    const uint32_t n = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (b < 0xC2 || i + n > size) {
        i++;
        return REPLACEMENT;
    }
    uint32_t cp = b & (0x3F >> (n - 1));
    for (uint32_t k = 1; k < n; k++) {
        if ((s[i + k] & 0xC0) != 0x80) {
            i++;
            return REPLACEMENT;
        }
        cp = cp << 6 | (s[i + k] & 0x3F);
    }
    i += n;
    return cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) ? REPLACEMENT : cp;
}

bool is_space(uint32_t cp) { return cp == ' ' || cp == 0xA0 || cp == '\t'; }

// The face for one character of a run: the run's when it has the glyph,
// else the first along the chain that has.
int32_t face_for(Fonts &fonts, const FaceChoice &choice, uint32_t cp, uint32_t flags)
{
    if (choice.face >= 0 && (cp < 0x20 || FT_Get_Char_Index(fonts.face(choice.face).ft, cp)))
        return choice.face;
    const int32_t f = fonts.fallback(cp, flags);
    return f >= 0 ? f : choice.face;
}

// Shapes chars [from, to) of the hard line, one item per stretch of run,
// face and level, into scratch.shaped (logical order).
bool shape_line(const Layout &out, Fonts &fonts, LayoutScratch &s, uint32_t from, uint32_t to)
{
    s.shaped.clear();
    const uint32_t n = to - from;
    if (n == 0)
        return true;
    if (!s.codepoints.resize(n) || !s.levels.resize(n))
        return false;
    bool rtl = false;
    for (uint32_t i = 0; i < n; i++) {
        s.codepoints[i] = s.chars[from + i].codepoint;
        rtl = rtl || s.codepoints[i] >= FIRST_RTL;
    }
    memset(s.levels.data(), 0, n);
    if (rtl) {
        if (!s.bidi_types.resize(n) || !s.bracket_types.resize(n))
            return false;
        const FriBidiChar *str = reinterpret_cast<const FriBidiChar *>(s.codepoints.data());
        FriBidiCharType *types = reinterpret_cast<FriBidiCharType *>(s.bidi_types.data());
        FriBidiBracketType *brackets = reinterpret_cast<FriBidiBracketType *>(s.bracket_types.data());
        fribidi_get_bidi_types(str, FriBidiStrIndex(n), types);
        fribidi_get_bracket_types(str, FriBidiStrIndex(n), types, brackets);
        FriBidiParType direction = FRIBIDI_PAR_ON;
        if (!fribidi_get_par_embedding_levels_ex(types, brackets, FriBidiStrIndex(n), &direction,
                                                 reinterpret_cast<FriBidiLevel *>(s.levels.data())))
            memset(s.levels.data(), 0, n);
    }
    for (uint32_t begin = 0; begin < n;) {
        const LayoutScratch::Char &c = s.chars[from + begin];
        uint32_t end = begin + 1;
        while (end < n && s.chars[from + end].run == c.run && s.chars[from + end].face == c.face &&
               s.levels[end] == s.levels[begin])
            end++;
        const RunLook &look = out.looks[c.run];
        if (c.face < 0) {
            begin = end;
            continue;
        }
        const Face &face = fonts.face(c.face);
        // No kerning, as SubStation renderers draw scripts; no ligatures
        // when characters are spaced apart.
        hb_feature_t features[3];
        unsigned feature_count = 0;
        for (const char *tag : {"kern", "liga", "clig"}) {
            if (feature_count > 0 && look.spacing == 0)
                break;
            features[feature_count] = {hb_tag_from_string(tag, 4), 0, 0, unsigned(-1)};
            feature_count++;
        }
        const ShapeRequest request = {&face, c.face, s.codepoints.data(), n, begin, end, bool(s.levels[begin] & 1),
                                      features, feature_count};
        ShapedRun *run = shape_run(s.shapes, *s.key, s.buffer, request);
        if (!run)
            return false;
        const uint32_t count = run->count;
        const ShapedGlyph *glyph = run->glyphs();
        const double k = look.font_px * face.em_per_size / face.upem;
        const size_t first = s.shaped.size();
        if (!s.shaped.reserve(first + count)) {
            if (run->owned)
                release(run);
            return false;
        }
        for (unsigned g = 0; g < count; g++) {
            const uint32_t cluster = glyph[g].cluster + begin;
            const uint32_t ci = cluster < n ? cluster : begin;
            // Spacing goes after the last glyph of each character.
            const bool last_of_cluster = g + 1 == count || glyph[g + 1].cluster != glyph[g].cluster;
            LayoutScratch::Shaped item;
            item.face = c.face;
            item.glyph = glyph[g].glyph;
            item.run = c.run;
            item.char_index = ci;
            item.advance = glyph[g].x_advance * k * look.scale_x + (last_of_cluster ? look.spacing : 0);
            item.dx = glyph[g].x_offset * k * look.scale_x;
            item.dy = -glyph[g].y_offset * k * look.scale_y;
            item.level = uint8_t(s.levels[begin]);
            item.space = is_space(s.codepoints[ci]);
            s.shaped.push(item);
        }
        if (run->owned)
            release(run);
        // Right-to-left items come out in visual order: back to logical.
        if (s.levels[begin] & 1) {
            for (size_t a = first, b = s.shaped.size() - 1; a < b; a++, b--) {
                const LayoutScratch::Shaped tmp = s.shaped[a];
                s.shaped[a] = s.shaped[b];
                s.shaped[b] = tmp;
            }
        }
        begin = end;
    }
    return true;
}

// Tokens of the shaped line: each space alone, each word whole.
bool tokens(LayoutScratch &s)
{
    s.token_width.clear();
    s.order.clear(); // first glyph of each token
    for (size_t g = 0; g < s.shaped.size(); g++) {
        const bool starts = g == 0 || s.shaped[g].space || s.shaped[g - 1].space;
        if (starts && (!s.order.push(uint32_t(g)) || !s.token_width.push(0)))
            return false;
        s.token_width.back() += s.shaped[g].advance;
    }
    return s.order.push(uint32_t(s.shaped.size()));
}

bool token_is_space(const LayoutScratch &s, size_t token) { return s.shaped[s.order[token]].space; }

// Greedy wrapping over tokens [0, count), read forwards or backwards: the
// rows as token indices where each row starts (in reading order). Returns
// the number of rows.
size_t wrap_greedy(const LayoutScratch &s, size_t count, double max_width, bool backwards, Array<uint32_t> *starts)
{
    size_t rows = 1;
    double width = 0;
    bool empty = true;
    if (starts) {
        starts->clear();
        starts->push(backwards ? uint32_t(count) : 0);
    }
    for (size_t step = 0; step < count; step++) {
        const size_t t = backwards ? count - 1 - step : step;
        const bool space = token_is_space(s, t);
        const double w = s.token_width[t];
        if (!space && !empty && width + w > max_width) {
            rows++;
            width = 0;
            empty = true;
            if (starts)
                starts->push(uint32_t(backwards ? t + 1 : t));
        }
        if (space && empty && rows > 1)
            continue;
        width += w;
        empty = empty && space;
    }
    return rows;
}

// The row starts of the hard line as token indices in ascending order.
bool wrap_tokens(LayoutScratch &s, uint32_t wrap_style, double max_width)
{
    const size_t count = s.token_width.size();
    double total = 0;
    for (size_t t = 0; t < count; t++)
        total += s.token_width[t];
    s.breaks.clear();
    if (wrap_style == TEXTSUBS_WRAP_NONE || total <= max_width || count == 0)
        return s.breaks.push(0);
    if (wrap_style == TEXTSUBS_WRAP_END_OF_LINE) {
        wrap_greedy(s, count, max_width, false, &s.breaks);
        return true;
    }
    // Smart: as many rows as greedy wrapping needs, made as even as
    // possible; the lower row wider when filled from the end.
    const bool lower = wrap_style == TEXTSUBS_WRAP_SMART_LOWER;
    const size_t rows = wrap_greedy(s, count, max_width, lower, nullptr);
    double low = 0, high = max_width;
    for (int i = 0; i < 20; i++) {
        const double middle = (low + high) / 2;
        if (wrap_greedy(s, count, middle, lower, nullptr) > rows)
            low = middle;
        else
            high = middle;
    }
    wrap_greedy(s, count, high, lower, &s.breaks);
    if (lower) {
        for (size_t a = 0, b = s.breaks.size() - 1; a < b; a++, b--) {
            const uint32_t tmp = s.breaks[a];
            s.breaks[a] = s.breaks[b];
            s.breaks[b] = tmp;
        }
        // Reading backwards gave the rows' ends, the last being count:
        // each end is the next row's start.
        for (size_t i = s.breaks.size() - 1; i > 0; i--)
            s.breaks[i] = s.breaks[i - 1];
        s.breaks[0] = 0;
    }
    return true;
}

struct Row {
    uint32_t first, last; // glyphs [first, last) of s.shaped
    double width, height, ascent;
};

double run_height(const Layout &out, uint32_t run) { return out.looks[run].font_px * out.looks[run].scale_y; }

double run_ascent(const Layout &out, const Fonts &fonts, uint32_t run, int32_t face)
{
    const double share = face >= 0 ? fonts.face(face).ascent_share : 0.8;
    return run_height(out, run) * share;
}

// Reorders glyphs [first, last) of a row for display (the bidi rule of
// reversing each stretch at or above every odd level), into s.order.
bool visual_order(LayoutScratch &s, uint32_t first, uint32_t last)
{
    s.order.clear();
    uint8_t highest = 0, lowest_odd = 255;
    for (uint32_t g = first; g < last; g++) {
        if (!s.order.push(g))
            return false;
        const uint8_t l = s.shaped[g].level;
        highest = l > highest ? l : highest;
        if (l & 1)
            lowest_odd = l < lowest_odd ? l : lowest_odd;
    }
    for (int level = highest; level >= lowest_odd && level > 0; level--) {
        for (size_t i = 0; i < s.order.size();) {
            if (s.shaped[s.order[i]].level < level) {
                i++;
                continue;
            }
            size_t j = i;
            while (j < s.order.size() && s.shaped[s.order[j]].level >= level)
                j++;
            for (size_t a = i, b = j - 1; a < b; a++, b--) {
                const uint32_t tmp = s.order[a];
                s.order[a] = s.order[b];
                s.order[b] = tmp;
            }
            i = j;
        }
    }
    return true;
}

struct RowSet {
    Array<Row> rows;
    Array<LayoutScratch::Shaped> glyphs; // every row's glyphs, logical order per row
};

} // namespace

LayoutScratch::~LayoutScratch()
{
    if (buffer)
        hb_buffer_destroy(buffer);
}

bool lay_out(const LineInput &in, const Frame &frame, uint32_t t, Fonts &fonts, LayoutScratch &s, Layout &out)
{
    (void)t;
    const textsubs_line &line = *in.line;
    const textsubs_style &style = line.style;
    if (!s.buffer) {
        s.buffer = hb_buffer_create();
        if (!hb_buffer_allocation_successful(s.buffer))
            return false;
    }
    const uint32_t run_count = uint32_t(out.looks.size());
    if (!out.faces.resize(run_count) || !out.run_width.resize(run_count))
        return false;
    for (uint32_t r = 0; r < run_count; r++) {
        out.faces[r] = fonts.choose(out.looks[r].font_name, out.looks[r].flags);
        out.run_width[r] = 0;
    }

    // The characters of every run, in text order.
    s.chars.clear();
    const uint8_t *text = reinterpret_cast<const uint8_t *>(in.text);
    for (uint32_t r = 0; r < run_count; r++) {
        const textsubs_segment &run = *line.segments[r];
        uint32_t i = run.text_start, end = run.text_end < in.text_size ? run.text_end : in.text_size;
        while (i < end && s.chars.size() < TEXTSUBS_DRAW_MAX_GLYPHS) {
            const uint32_t cp = next_char(text, end, i, in.single_byte);
            const int32_t face = cp == '\n' ? -1 : face_for(fonts, out.faces[r], cp, out.looks[r].flags);
            if (!s.chars.push(LayoutScratch::Char{cp, r, face}))
                return false;
        }
    }

    // Hard lines, shaped, wrapped into rows.
    RowSet set;
    const double max_width = fmax(1.0, (frame.script_width - style.margin_l - style.margin_r) * frame.sx);
    const uint32_t wrap = line.wrap_style ? line.wrap_style : TEXTSUBS_WRAP_SMART;
    for (uint32_t from = 0; from <= s.chars.size();) {
        uint32_t to = from;
        while (to < s.chars.size() && s.chars[to].codepoint != '\n')
            to++;
        if (!shape_line(out, fonts, s, from, to) || !tokens(s) || !wrap_tokens(s, wrap, max_width))
            return false;
        const uint32_t base = uint32_t(set.glyphs.size());
        for (const LayoutScratch::Shaped &g : s.shaped) {
            if (!set.glyphs.push(g))
                return false;
        }
        for (size_t b = 0; b < s.breaks.size(); b++) {
            const uint32_t first_token = s.breaks[b];
            const uint32_t last_token = b + 1 < s.breaks.size() ? s.breaks[b + 1] : uint32_t(s.order.size() - 1);
            Row row = {base + s.order[first_token], base + s.order[last_token], 0, 0, 0};
            // Spaces at either end of a row are not drawn.
            while (row.first < row.last && set.glyphs[row.first].space)
                row.first++;
            while (row.last > row.first && set.glyphs[row.last - 1].space)
                row.last--;
            // An empty row keeps the height of the run it is in.
            uint32_t height_run = from < s.chars.size() ? s.chars[from].run : (run_count ? run_count - 1 : 0);
            if (row.first == row.last && to > from)
                height_run = s.chars[to - 1].run;
            if (run_count) {
                row.height = run_height(out, height_run);
                row.ascent = run_ascent(out, fonts, height_run, out.faces[height_run].face);
            }
            if (row.first < row.last) {
                row.height = row.ascent = 0;
            }
            for (uint32_t g = row.first; g < row.last; g++) {
                const LayoutScratch::Shaped &sg = set.glyphs[g];
                row.width += sg.advance;
                row.height = fmax(row.height, run_height(out, sg.run));
                row.ascent = fmax(row.ascent, run_ascent(out, fonts, sg.run, sg.face));
            }
            if (!set.rows.push(row))
                return false;
        }
        from = to + 1;
    }

    // The block, then each row aligned in it, glyph by glyph.
    out.width = out.height = 0;
    for (const Row &row : set.rows) {
        out.width = fmax(out.width, row.width);
        out.height += row.height;
    }
    const double ax = style.halign == TEXTSUBS_ALIGN_LEFT ? 0 : style.halign == TEXTSUBS_ALIGN_RIGHT ? 1 : 0.5;
    const double ay = style.valign == TEXTSUBS_VALIGN_TOP ? 0 : style.valign == TEXTSUBS_VALIGN_MIDDLE ? 0.5 : 1;
    out.left = -ax * out.width;
    out.top = -ay * out.height;
    double y = out.top;
    for (const Row &row : set.rows) {
        double x = out.left + (out.width - row.width) * ax;
        const double baseline = y + row.ascent;
        // The row's glyphs in display order.
        s.shaped.clear();
        for (uint32_t g = row.first; g < row.last; g++) {
            if (!s.shaped.push(set.glyphs[g]))
                return false;
        }
        if (!visual_order(s, 0, uint32_t(s.shaped.size())))
            return false;
        for (size_t i = 0; i < s.order.size(); i++) {
            const LayoutScratch::Shaped &g = s.shaped[s.order[i]];
            const FaceChoice &choice = out.faces[g.run];
            // Pieces: a run's glyphs on one row, side by side.
            const bool joins = !out.pieces.empty() && i > 0 && out.pieces.back().run == g.run &&
                               out.pieces.back().baseline == baseline;
            if (!joins) {
                const Piece piece = {g.run, x, x, baseline, run_ascent(out, fonts, g.run, g.face),
                                     run_height(out, g.run), out.run_width[g.run]};
                if (!out.pieces.push(piece))
                    return false;
            }
            if (!g.space && g.face >= 0) {
                const PlacedGlyph placed = {g.face,          g.glyph,        g.run, uint32_t(out.pieces.size() - 1),
                                            x + g.dx,        baseline + g.dy, choice.embolden, choice.slant};
                if (!out.glyphs.push(placed))
                    return false;
            }
            out.pieces.back().right = x + g.advance;
            out.run_width[g.run] += g.advance;
            x += g.advance;
        }
        y += row.height;
    }
    return true;
}

} // namespace tsdraw
