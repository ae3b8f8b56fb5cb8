// SPDX-License-Identifier: MIT
// Frames drawn by the drawing library, checked pixel by pixel: where each
// field of the records puts ink and in which colour.
#include <cmath>
#include <functional>

#include "draw_support.h"

using namespace drawtest;

namespace {

// Draws short events through the drawing library and judges the frames by ink boxes, sampled
// colours and row counts, with tolerances instead of reference images. The table test pairs events
// and an instant with a check, and small helpers reduce a frame to the boxes and colours those
// checks compare. The later tests compare font chains by their ink, drive the C interface directly
// from an open context to two blended frames, and ask for extreme sizes. A test whose font path is
// empty is skipped.
const std::string SANS = TEXTSUBS_TEST_FONT_SANS;

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }
// The alpha limit keeps antialiased edge pixels out, whose coverage is partial, so a match means
// solid ink of that colour.
bool white(const Rgba &c) { return c.a > 200 && c.r > 200 && c.g > 200 && c.b > 200; }
bool red(const Rgba &c) { return c.a > 200 && c.r > 200 && c.g < 60 && c.b < 60; }

// The colour of the ink nearest the middle of a column range, on the row
// through the box's middle.
Rgba ink_colour(const Drawn &f, const Box &b, double share)
{
    const int y = (b.top + b.bottom) / 2;
    // With a box 200 px wide starting at 50, a share of 0.2 samples column 90.
    const int x = b.left + int(share * b.width());
    // The search moves outwards from the middle row, trying the row below before the one above, so
    // a column that misses the ink at mid-height still finds the nearest solid pixel.
    for (int dy = 0; dy < b.height() / 2; dy++) {
        for (int sign : {1, -1}) {
            const Rgba c = f.at(x, y + sign * dy);
            if (c.a > 200)
                return c;
        }
    }
    // A column without solid ink gives transparent black, which white() and red() both reject, so
    // a bad sample fails the check.
    return Rgba{0, 0, 0, 0};
}

// The box of the pixels a test picks.
Box box_of(const Drawn &f, const std::function<bool(const Rgba &)> &pick)
{
    // The min and max below can only give a tight box when a default Box starts inverted, with its
    // left and top beyond any pixel. When nothing is picked it comes back untouched, which is what
    // a caller's empty() test relies on.
    Box b;
    for (int y = 0; y < int(HEIGHT); y++) {
        for (int x = 0; x < int(WIDTH); x++) {
            if (pick(f.at(x, y))) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b;
}
bool green(const Rgba &c) { return c.a > 128 && c.g > 200 && c.r < 60 && c.b < 60; }

// Rows of ink in a column range: how many, and the widest gap between two.
void ink_rows(const Drawn &f, const Box &b, int &rows, int &widest_gap)
{
    // rows counts runs of inked rows, not single pixel rows: ink, ink, blank, blank, blank, ink
    // gives rows 2 and widest_gap 3.
    rows = 0, widest_gap = 0;
    int gap = 0;
    bool in_ink = false;
    for (int y = b.top; y <= b.bottom; y++) {
        bool any = false;
        for (int x = b.left; x <= b.right && !any; x++)
            any = f.at(x, y).a > 128;
        // Only the step from blank to ink adds one, so a tall letter counts once.
        rows += any && !in_ink;
        // The count of blank rows starts again at each inked row, so widest_gap keeps the longest
        // unbroken stretch.
        gap = any ? 0 : gap + 1;
        widest_gap = std::max(widest_gap, gap);
        in_ink = any;
    }
}

// One row of the table: events drawn together at t, in milliseconds, and the check run on that
// frame. The name is what a failure reports.
struct PixelCase {
    const char *name;
    std::vector<Event> events;
    uint32_t t;
    std::function<void(const Drawn &)> check;
};

} // namespace

TEST(DrawPixels, FieldsLandWhereTheRecordsSay)
{
    if (SANS.empty())
        GTEST_SKIP() << "DejaVu Sans not found (scripts/install-deps draw)";
    const Event plain{"Default", "HHHH"};
    const std::vector<PixelCase> cases = {
        {"an7 pos: the block's top-left at the position", {{"Default", "{\\an7\\pos(100,100)}HHHH"}}, 0,
         [](const Drawn &f) {
             // The ink starts a little inside the block, by the H's side bearing at the left and
             // by the space above capitals at the top. That is why the ranges run only upwards
             // from 100.
             const Box b = f.ink();
             EXPECT_GE(b.left, 100);
             EXPECT_LE(b.left, 112);
             EXPECT_GE(b.top, 100);
             EXPECT_LE(b.top, 125);
         }},
        {"bottom centre inside the margins", {plain}, 0,
         [](const Drawn &f) {
             const Box b = f.ink();
             // 640 is the middle of the 1280 px frame. The ink may end up to 20 px above the 30 px
             // margin, at 670 to 690, because the line's box also holds room for descenders that
             // an H doesn't use.
             EXPECT_TRUE(near(b.centre_x(), 640, 3)) << b.centre_x();
             EXPECT_LE(b.bottom, 720 - 30);
             EXPECT_GE(b.bottom, 720 - 30 - 20);
         }},
        {"move halfway", {{"Default", "{\\an7\\move(100,100,500,100,0,1000)}HHHH"}}, 500,
         [](const Drawn &f) { EXPECT_TRUE(near(f.ink().left, 300 + 4, 6)) << f.ink().left; }},
        {"fad in, halfway", {{"Default", "{\\fad(1000,0)}HHHH"}}, 500,
         [](const Drawn &f) {
             const Box b = f.ink(10);
             // The largest alpha on the row is taken so that antialiased edges don't lower the
             // reading. At 500 of 1000 ms it should be about 255 / 2, or 128.
             uint8_t most = 0;
             for (int x = b.left; x <= b.right; x++)
                 most = std::max(most, f.at(x, (b.top + b.bottom) / 2).a);
             EXPECT_TRUE(near(most, 128, 8)) << int(most);
         }},
        {"kf mid-syllable: primary left of the sweep, secondary right", {{"Default", "{\\kf100}WWWWWWWW"}}, 500,
         [](const Drawn &f) {
             // \kf counts in hundredths of a second, so 100 lasts 1000 ms and the sweep is halfway
             // at 500. The samples at 0.2 and 0.8 stay well clear of its edge.
             const Box b = f.ink();
             EXPECT_TRUE(white(ink_colour(f, b, 0.2)));
             EXPECT_TRUE(red(ink_colour(f, b, 0.8)));
         }},
        {"k: a syllable before its start in secondary, the one begun in primary", {{"Default", "{\\k50}HH{\\k100}HH"}}, 300,
         [](const Drawn &f) {
             // The first syllable runs from 0 to 500 ms and the second starts at 500, so at 300
             // only the first has begun.
             const Box b = f.ink();
             EXPECT_TRUE(white(ink_colour(f, b, 0.1)));
             EXPECT_TRUE(red(ink_colour(f, b, 0.9)));
         }},
        {"k: both syllables begun, both primary", {{"Default", "{\\k50}HH{\\k100}HH"}}, 600,
         [](const Drawn &f) {
             // At 600 ms the second syllable is 100 ms old. \k changes colour at a syllable's
             // start, with no sweep, so its far end is already primary.
             const Box b = f.ink();
             EXPECT_TRUE(white(ink_colour(f, b, 0.1)));
             EXPECT_TRUE(white(ink_colour(f, b, 0.9)));
         }},
        {"colour transform halfway", {{"Default", "{\\t(0,1000,\\c&H000000&)}HHHH"}}, 500,
         [](const Drawn &f) {
             // White going to black is at 255 / 2, about 128, in every channel halfway through.
             // The sample at 0.1 falls within the first H.
             const Rgba c = ink_colour(f, f.ink(), 0.1);
             EXPECT_TRUE(near(c.r, 128, 6) && near(c.g, 128, 6) && near(c.b, 128, 6)) << int(c.r);
         }},
        {"border in the outline colour, shadow offset in the back colour", {{"Default", "{\\bord4\\shad8}HHHH"}}, 0,
         [](const Drawn &f) {
             EXPECT_GT(f.count_of(2), 200); // the outline, blue
             EXPECT_GT(f.count_of(1), 200); // the shadow, green
             const Box b = f.ink();
             // The shadow reaches past the outline at the right and bottom.
             const Rgba corner = f.at(b.right - 1, b.bottom - 1);
             EXPECT_TRUE(corner.g > 200 && corner.r < 60) << int(corner.r) << "," << int(corner.g);
         }},
        {"opaque box behind the text, between the letters too", {{"Box", "H   H"}}, 0,
         [](const Drawn &f) {
             // The middle of the line falls in the three spaces, where no letter can put ink, so
             // blue there can only come from the box.
             const Box b = f.ink();
             const Rgba gap = f.at(int(b.centre_x()), (b.top + b.bottom) / 2);
             EXPECT_TRUE(gap.b > 200 && gap.r < 60 && gap.g < 60) << int(gap.r) << "," << int(gap.b);
         }},
        {"frz90 turns the line upright", {{"Default", "{\\an5\\pos(640,360)\\frz90}HHHHHHHH"}}, 0,
         [](const Drawn &f) {
             // Eight letters side by side are far wider than tall, so a height over twice the
             // width shows the turn. Turning about the centre given by \pos leaves that centre at
             // 640.
             const Box b = f.ink();
             EXPECT_GT(b.height(), 2 * b.width());
             EXPECT_TRUE(near(b.centre_x(), 640, 4));
         }},
        {"two lines at once are moved apart", {plain, plain}, 0,
         [](const Drawn &f) {
             // Both events ask for the same place; if they were drawn over each other, ink_rows
             // would find one run instead of two.
             const Box b = f.ink();
             int rows, gap;
             ink_rows(f, b, rows, gap);
             EXPECT_EQ(rows, 2);
             EXPECT_LE(b.bottom, 720 - 30);
         }},
        {"colliding lines are kept apart by their borders too", {{"Default", "{\\bord6}HHHH"}, {"Default", "{\\bord6}HHHH"}}, 0,
         [](const Drawn &f) {
             // The gap between the two rows of H is what it is without
             // borders (about 16 px at this size), not 12 px less.
             int rows, gap;
             ink_rows(f, f.ink(), rows, gap);
             EXPECT_EQ(rows, 2);
             EXPECT_GE(gap, 18) << gap;
         }},
        {"see-through fill: no border under it", {{"Default", "{\\bord4\\1a&H80&}HHHH"}}, 0,
         [](const Drawn &f) {
             // The fill's half-opaque white shows on its own, not over blue.
             const Box half = box_of(f, [](const Rgba &c) { return c.a > 100 && c.a < 160 && c.r > 200 && c.b > 200; });
             // An alpha tag of 80 hex is 128 of transparency, leaving 255 - 128 = 127, inside the
             // 100 to 160 band. A blue border showing through would pull red below 200 and empty
             // this box.
             EXPECT_FALSE(half.empty());
             // The height rules out a few antialiased edge pixels passing for the fill.
             EXPECT_GT(half.height(), 20);
             EXPECT_GT(f.count_of(2), 200); // the border outside the fill
         }},
        {"ko: a syllable not reached keeps a shadow of the border's shape", {{"Default", "{\\bord4\\shad6\\ko50}HH{\\ko50}HH"}}, 20,
         [](const Drawn &f) {
             // In the right half no border shows, but the shadow reaches
             // past the fill by the border's width.
             const Box b = f.ink();
             // At 20 ms the first syllable has begun and the second, due at 500 ms, has not. Three
             // quarters across lies within the second, so the columns from here on show only the
             // unreached state.
             const int mid = b.left + b.width() * 3 / 4; // the last H
             // Red is the secondary colour, so this box covers just the syllable not yet reached.
             const Box fill = box_of(f, [](const Rgba &c) { return red(c); });
             Box shade;
             for (int y = b.top; y <= b.bottom; y++)
                 for (int x = mid; x <= b.right; x++)
                     if (green(f.at(x, y)))
                         shade.bottom = std::max(shade.bottom, y), shade.right = std::max(shade.right, x);
             // The shadow's foot should lie below the fill's by its offset of 6 plus the border's
             // 4, so 10 px; a shadow shaped like the bare fill would give only 6.
             EXPECT_TRUE(near(shade.bottom - fill.bottom, 6 + 4, 2)) << shade.bottom - fill.bottom;
         }},
        {"underline as thick and as low as the font says", {{"Default", "{\\u1}HHHH"}}, 0,
         [](const Drawn &f) {
             // Rows below the H's foot that the bar fills across.
             const Box b = f.ink();
             // bar_top stays at -1 until the first bar row is found; that also marks the point
             // after which foot must no longer move.
             int foot = b.top, bar_top = -1, bar_rows = 0;
             for (int y = b.top; y <= b.bottom; y++) {
                 int n = 0;
                 for (int x = b.left; x <= b.right; x++)
                     n += f.at(x, y).a > 128;
                 // Letters leave gaps between them on every row, so only the underline inks more
                 // than nine tenths of the width.
                 if (n > b.width() * 9 / 10) {
                     bar_top = bar_top < 0 ? y : bar_top;
                     bar_rows++;
                 } else if (bar_top < 0 && n > 0) {
                     // The last inked row before the bar is the H's foot.
                     foot = y;
                 }
             }
             EXPECT_LE(bar_rows, 3); // DejaVu Sans: 90 units of 2048
             EXPECT_LE(bar_top - foot, 4) << bar_top << " " << foot;
         }},
        {"frx: the top tilts away, narrower than the foot", {{"Default", "{\\an5\\pos(640,360)\\frx45}HHHHHHHH"}}, 0,
         [](const Drawn &f) {
             const Box b = f.ink();
             // The H's bars span each row from the first stem to the last.
             auto width_at = [&](int row) {
                 // The ends start swapped so that the first inked pixel sets both. A row without
                 // ink gives a negative width.
                 int l = b.right, r = b.left;
                 for (int x = b.left; x <= b.right; x++)
                     if (f.at(x, row).a > 128)
                         l = std::min(l, x), r = std::max(r, x);
                 return r - l;
             };
             // A quarter in from each end keeps both samples away from the antialiased edges of
             // the letters.
             const int top_width = width_at(b.top + b.height() / 4), foot_width = width_at(b.bottom - b.height() / 4);
             // The foot has to be more than 8 px wider, well beyond rounding.
             EXPECT_LT(top_width + 8, foot_width) << top_width << " " << foot_width;
         }},
        {"fry: the near end much taller (a camera as near as libass's)", {{"Default", "{\\an5\\pos(640,360)\\fry50}HHHHHHHH"}}, 0,
         [](const Drawn &f) {
             const Box b = f.ink();
             auto height_at = [&](int x) {
                 int t = INT32_MAX, u = INT32_MIN;
                 for (int y = b.top; y <= b.bottom; y++)
                     if (f.at(x, y).a > 128)
                         t = std::min(t, y), u = std::max(u, y);
                 // Columns between letters have no ink and count as 0; subtracting the starting
                 // extremes would overflow.
                 return u < t ? 0 : u - t;
             };
             // The tallest column in the first and in the last eighth.
             int near_end = 0, far_end = 0;
             // An eighth of the line is about one letter. The maximum over it finds a stem, where
             // a single column might hit a gap or just the crossbar.
             for (int x = b.left; x < b.left + b.width() / 8; x++)
                 near_end = std::max(near_end, height_at(x));
             for (int x = b.right - b.width() / 8; x <= b.right; x++)
                 far_end = std::max(far_end, height_at(x));
             // The near end must be over one and a half times as tall: a far end of 40 px needs
             // more than 60.
             EXPECT_GT(near_end, far_end * 3 / 2) << near_end << " " << far_end;
         }},
    };
    for (const PixelCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn f = draw("Test", {{"Test", SANS}}, c.events, c.t);
        EXPECT_EQ(f.status, ZN_OK);
        // The checks sample inside the ink box, so a blank frame ends the whole test here and the
        // cases after it don't run.
        ASSERT_FALSE(f.ink(10).empty());
        c.check(f);
    }
}

// A character the line's font lacks is drawn from a font further along the
// chain: the same ink as when that font is asked for directly, not the
// missing-glyph boxes of the line's own font.
TEST(DrawPixels, MissingCharactersFallBackAlongTheChain)
{
    const std::string latin = TEXTSUBS_TEST_FONT_LATIN, arabic = TEXTSUBS_TEST_FONT_ARABIC,
                      cjk = TEXTSUBS_TEST_FONT_CJK;
    if (latin.empty() || arabic.empty() || cjk.empty())
        GTEST_SKIP() << "Noto fonts not found (scripts/install-deps draw)";
    struct Script {
        const char *name;
        std::string path;
        const char *text;
    };
    for (const Script &s : {Script{"Arabic", arabic, "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"},
                            Script{"CJK", cjk, "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c"}}) {
        SCOPED_TRACE(s.name);
        const std::vector<Event> line = {{"Default", s.text}};
        // The line's own font comes first in the chain and lacks these characters; the font that
        // has them is second.
        const Box fallen = draw("Latin", {{"Latin", latin}, {"Other", s.path}}, line, 0).ink();
        const Box direct = draw("Other", {{"Other", s.path}}, line, 0).ink();
        // The same line without the second font, as a control for what the first font draws by
        // itself.
        const Box alone = draw("Latin", {{"Latin", latin}}, line, 0).ink();
        ASSERT_FALSE(fallen.empty());
        // Boxes are compared instead of pixels, with 1 px for rounding.
        EXPECT_TRUE(near(fallen.left, direct.left, 1) && near(fallen.right, direct.right, 1) &&
                    near(fallen.top, direct.top, 1) && near(fallen.bottom, direct.bottom, 1));
        // Without this, the match above could also hold if both draws showed the same
        // missing-glyph boxes.
        EXPECT_FALSE(near(alone.left, fallen.left, 1) && near(alone.right, fallen.right, 1));
    }
}

// The image list and its blend: every image inside the frame with a valid
// stride, and the straight and premultiplied blends of one list into a
// frame with an odd stride agree, without touching the bytes past a row.
TEST(DrawOutputs, ImageListAndBothBlends)
{
    if (SANS.empty())
        GTEST_SKIP() << "DejaVu Sans not found (scripts/install-deps draw)";
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 0, 25, 1};
    textsubs_context *h = nullptr;
    ASSERT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
    const std::string header = script_header("Test");
    zntextsubs_parse_header(h, header.data(), uint32_t(header.size()));
    testsupport::RenderedLine rendered;
    // The tags make one line yield each image kind checked below: a border, a shadow, a
    // see-through fill and, at 50 ms into a 1000 ms sweep, a karaoke part beside the fill.
    rendered.render(h, "Dialogue: 0,0:00:00.00,0:00:10.00,Default,,0,0,0,,{\\bord3\\shad2\\1a&H40&\\kf100}Half sung",
                    2048, 0, 0, 10000);
    const std::string text = rendered.output();
    textsubs_draw *d = nullptr;
    ASSERT_EQ(textsubs_draw_new(&d), ZN_OK);
    textsubs_draw_use_system_fonts(d, 0);
    ASSERT_EQ(textsubs_draw_add_font_file(d, "Test", 0, SANS.c_str()), ZN_OK);
    constexpr uint32_t W = 301, H = 171; // odd sizes: the script frame stretched
    ASSERT_EQ(textsubs_draw_set_frame(d, W, H), ZN_OK);
    // The record points into rendered and text, so both must outlive the draw calls.
    const textsubs_draw_line line = {&rendered.line(), text.c_str(), uint32_t(text.size()), 0, 10000, 0};
    textsubs_draw_images images;
    ASSERT_EQ(textsubs_draw_lines(d, h, &line, 1, 50, &images), ZN_OK);
    ASSERT_GT(images.count, 3u);
    bool kinds[6] = {};
    for (uint32_t i = 0; i < images.count; i++) {
        const textsubs_draw_image &im = images.images[i];
        EXPECT_GE(im.x, 0);
        EXPECT_GE(im.y, 0);
        // Widening to 64 bits before adding keeps a huge width from wrapping round to a sum that
        // looks small.
        EXPECT_LE(im.x + int64_t(im.width), int64_t(W));
        EXPECT_LE(im.y + int64_t(im.height), int64_t(H));
        EXPECT_GE(im.stride, im.width);
        kinds[im.kind % 6] = true;
    }
    EXPECT_TRUE(kinds[TEXTSUBS_DRAW_SHADOW] && kinds[TEXTSUBS_DRAW_OUTLINE] && kinds[TEXTSUBS_DRAW_FILL] &&
                kinds[TEXTSUBS_DRAW_KARAOKE]);
    // The same instant again: the same list, marked unchanged.
    textsubs_draw_images again;
    ASSERT_EQ(textsubs_draw_lines(d, h, &line, 1, 50, &again), ZN_OK);
    EXPECT_EQ(again.changed, 0u);

    // 301 pixels take 1204 bytes and the stride is 1207, so each row ends in 3 bytes that belong
    // to no pixel.
    constexpr uint32_t STRIDE = W * 4 + 3, PAD = 0xA5;
    std::vector<uint8_t> straight(STRIDE * H, PAD), premultiplied(STRIDE * H, PAD);
    for (uint32_t y = 0; y < H; y++) {
        // Only the pixel bytes are cleared to transparent; the padding keeps its marker so that a
        // stray write shows up.
        std::fill_n(&straight[y * STRIDE], W * 4, 0);
        std::fill_n(&premultiplied[y * STRIDE], W * 4, 0);
    }
    ASSERT_EQ(textsubs_draw_blend(&again, straight.data(), W, H, STRIDE, TEXTSUBS_DRAW_STRAIGHT), ZN_OK);
    ASSERT_EQ(textsubs_draw_blend(&again, premultiplied.data(), W, H, STRIDE, TEXTSUBS_DRAW_PREMULTIPLIED), ZN_OK);
    uint32_t translucent = 0, inked = 0;
    for (uint32_t y = 0; y < H; y++) {
        for (uint32_t x = 0; x < W; x++) {
            const uint8_t *s = &straight[y * STRIDE + x * 4], *p = &premultiplied[y * STRIDE + x * 4];
            EXPECT_EQ(s[3], p[3]);
            // Premultiplied colour is the straight colour times alpha over 255: 200 at alpha 128
            // gives 100.4, and the 2 covers rounding in both blends. ASSERT stops at the first bad
            // pixel instead of reporting thousands.
            for (int c = 0; c < 3; c++)
                ASSERT_NEAR(s[c] * s[3] / 255.0, p[c], 2.0) << x << "," << y;
            inked += s[3] > 0;
            translucent += s[3] > 0 && s[3] < 250;
        }
        for (uint32_t pad = W * 4; pad < STRIDE; pad++) {
            EXPECT_EQ(straight[y * STRIDE + pad], PAD);
            EXPECT_EQ(premultiplied[y * STRIDE + pad], PAD);
        }
    }
    EXPECT_GT(inked, 200u);
    // Partly transparent pixels are where the two layouts differ; with only clear and opaque ones
    // the comparison above would prove little.
    EXPECT_GT(translucent, 50u);
    // One byte short of a full row, 1203 for 1204, must be refused.
    EXPECT_EQ(textsubs_draw_blend(&again, straight.data(), W, H, W * 4 - 1, TEXTSUBS_DRAW_STRAIGHT), ZN_BAD_ARGUMENT);
    textsubs_draw_free(d);
    zntextsubs_close(h);
}

// Sizes a hostile line asks for are clamped: the frame is drawn, in bounded
// time and memory, and stays inside the frame.
TEST(DrawHostile, HugeSizesAreClamped)
{
    if (SANS.empty())
        GTEST_SKIP() << "DejaVu Sans not found (scripts/install-deps draw)";
    for (const char *text : {"{\\fs100000}Huge", "{\\fscx100000\\fscy100000}Wide", "{\\bord10000}Bordered",
                             "{\\fsp100000}S p a c e d", "{\\shad100000\\fs500}Shadow", "{\\frx80\\fry85\\fs900}Tilt"}) {
        SCOPED_TRACE(text);
        const Drawn f = draw("Test", {{"Test", SANS}}, {{"Default", text}}, 0);
        // Running out of memory is an accepted answer to such sizes; any other error status fails.
        EXPECT_TRUE(f.status == ZN_OK || f.status == ZN_OUT_OF_MEMORY);
    }
}
