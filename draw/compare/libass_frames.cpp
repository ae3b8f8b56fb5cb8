// SPDX-License-Identifier: MIT
#include "libass_frames.h"

#include <ass/ass.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <utility>
#include <vector>

namespace compare {

// Runs libass in one chosen variant and turns its output into an rgba_frame. start() creates the
// library and the renderer, load() parses a script into a track, and draw() blends the images
// libass returns into the frame; they must be called in that order, the first two with success.
// The first four rows of this table leave the styles alone and must agree with the plain run; the
// last six edit the styles and must not. Hinting and shaping are therefore set on the renderer in
// start(), while the style faults are applied in load().
const libass_variant_row LIBASS_VARIANTS[] = {
    {libass_variant::plain, "plain", true},
    {libass_variant::light_hinting, "light hinting", true},
    {libass_variant::normal_hinting, "normal hinting", true},
    {libass_variant::simple_shaping, "simple shaping", true},
    {libass_variant::no_border, "no border", false},
    {libass_variant::no_shadow, "no shadow", false},
    {libass_variant::wrong_alignment, "wrong alignment", false},
    {libass_variant::swapped_colour, "fill and outline colours swapped", false},
    {libass_variant::red_blue_swapped, "red and blue swapped", false},
    {libass_variant::em_sized, "sized by the em", false},
};
const uint32_t LIBASS_VARIANT_COUNT = sizeof LIBASS_VARIANTS / sizeof LIBASS_VARIANTS[0];

namespace {

// Takes libass's log messages and drops them, so failures reach the caller through error() instead
// of the console.
void quiet(int, const char *, va_list, void *) {}

// The font's Windows ascent plus descent (else its ascender minus
// descender) over its em: how much larger an em-sized font draws.
double em_factor(const std::string &font_path)
{
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    // A factor of 1 leaves sizes unchanged, and is what the caller gets when FreeType does not
    // start or the font cannot be opened.
    double factor = 1;
    if (FT_Init_FreeType(&ft) != 0)
        return factor;
    if (FT_New_Face(ft, font_path.c_str(), 0, &face) == 0 && face->units_per_EM) {
        const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const double height = os2 && os2->usWinAscent + os2->usWinDescent
                                  ? double(os2->usWinAscent + os2->usWinDescent)
                                  : double(face->ascender - face->descender);
        // Example: an ascent of 1900 and a descent of 500 over an em of 2000 give 2400 / 2000 =
        // 1.2.
        factor = height / face->units_per_EM;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(ft);
    return factor;
}

// Bottom <-> top, the middle to the bottom (libass keeps a style's
// alignment as VALIGN_* | HALIGN_*).
int other_edge(int alignment)
{
    // The low two bits hold the horizontal part, which is kept. Bottom centre (2) becomes 10, top
    // centre (10) becomes 2, and middle centre (6) becomes 2 as well.
    const int halign = alignment & 3, valign = alignment & (VALIGN_TOP | VALIGN_CENTER);
    return halign | (valign == VALIGN_SUB ? VALIGN_TOP : VALIGN_SUB);
}

// libass colours are 0xRRGGBBTT.
uint32_t red_blue_swapped(uint32_t c)
{
    // Green and transparency stay in place while the outer two colour bytes trade positions:
    // 0x11223344 becomes 0x33221144.
    return (c & 0x00FF00FFu) | ((c >> 16) & 0xFF00u) | ((c & 0xFF00u) << 16);
}

} // namespace

libass_frames::~libass_frames()
{
    // The track and the renderer were both made from the library, so they are released before it.
    // The null checks cover an object whose start() or load() failed or was not called.
    if (track_)
        ass_free_track(track_);
    if (renderer_)
        ass_renderer_done(renderer_);
    if (library_)
        ass_library_done(library_);
}

bool libass_frames::start(const std::string &font_path, uint32_t width, uint32_t height, libass_variant variant)
{
    variant_ = variant;
    width_ = width, height_ = height;
    em_factor_ = em_factor(font_path);
    library_ = ass_library_init();
    if (library_)
        ass_set_message_cb(library_, quiet, nullptr);
    renderer_ = library_ ? ass_renderer_init(library_) : nullptr;
    if (!renderer_) {
        error_ = "libass did not start";
        return false;
    }
    ass_set_frame_size(renderer_, int(width), int(height));
    ass_set_storage_size(renderer_, int(width), int(height));
    // No font provider: every family falls to the default font file.
    ass_set_fonts(renderer_, font_path.c_str(), nullptr, ASS_FONTPROVIDER_NONE, nullptr, 0);
    ass_set_hinting(renderer_, variant == libass_variant::light_hinting    ? ASS_HINTING_LIGHT
                               : variant == libass_variant::normal_hinting ? ASS_HINTING_NORMAL
                                                                           : ASS_HINTING_NONE);
    ass_set_shaper(renderer_, variant == libass_variant::simple_shaping ? ASS_SHAPING_SIMPLE : ASS_SHAPING_COMPLEX);
    return true;
}

bool libass_frames::load(const std::string &script_bytes)
{
    if (track_)
        ass_free_track(track_);
    // ass_read_memory takes a non-const buffer, so it is given a copy and the caller's string
    // stays untouched.
    std::vector<char> bytes(script_bytes.begin(), script_bytes.end());
    track_ = ass_read_memory(library_, bytes.data(), bytes.size(), nullptr);
    if (!track_) {
        error_ = "libass cannot read the script";
        return false;
    }
    // The edits must run exactly once per parsed track: a second swap would undo the first, and a
    // second em scaling would multiply the size again.
    change_styles();
    return true;
}

void libass_frames::change_styles()
{
    for (int i = 0; i < track_->n_styles; i++) {
        ASS_Style &s = track_->styles[i];
        switch (variant_) {
        case libass_variant::no_border:
            s.Outline = 0;
            break;
        case libass_variant::no_shadow:
            s.Shadow = 0;
            break;
        case libass_variant::wrong_alignment:
            s.Alignment = other_edge(s.Alignment);
            break;
        case libass_variant::swapped_colour:
            std::swap(s.PrimaryColour, s.OutlineColour);
            break;
        case libass_variant::red_blue_swapped:
            for (uint32_t *c : {&s.PrimaryColour, &s.SecondaryColour, &s.OutlineColour, &s.BackColour})
                *c = red_blue_swapped(*c);
            break;
        case libass_variant::em_sized:
            // libass fits ascent plus descent to the style size, so scaling by their ratio to the
            // em makes the em itself that size. With a factor of 1.2, size 50 becomes 60.
            s.FontSize *= em_factor_;
            break;
        default:
            break;
        }
    }
}

void libass_frames::draw(uint32_t time_ms, rgba_frame &frame)
{
    frame.clear(width_, height_);
    int changed = 0;
    // The list runs from back to front, so painting in list order puts shadow and outline under
    // the fill. The renderer owns the images and may reuse them on the next render, so they are
    // painted at once.
    for (ASS_Image *img = ass_render_frame(renderer_, track_, time_ms, &changed); img; img = img->next) {
        const uint32_t c = img->color; // RRGGBBTT, TT the transparency
        // The low byte is a transparency and is inverted into an opacity: 0xFF000040 is red with
        // opacity 255 - 64 = 191.
        const coverage_image image = {img->bitmap, img->w,     img->h,          img->stride,
                                      img->dst_x,  img->dst_y, uint8_t(c >> 24), uint8_t(c >> 16),
                                      uint8_t(c >> 8), uint8_t(255 - (c & 0xFF))};
        paint(frame, image);
    }
}

} // namespace compare
