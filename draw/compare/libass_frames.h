// SPDX-License-Identifier: MIT
// libass's side of the comparison: a script drawn by libass with every font
// forced to one file (no system font provider, that file as the default),
// and the variants that check the agreement rule itself: other hinting or
// shaping (which must agree), and faults made on purpose in the script's
// styles (which must not).
#ifndef TEXTSUBS_DRAW_COMPARE_LIBASS_FRAMES_H
#define TEXTSUBS_DRAW_COMPARE_LIBASS_FRAMES_H

#include <cstdint>
#include <string>

#include "rgba_frame.h"

struct ass_library;
struct ass_renderer;
struct ass_track;

namespace compare {

// What a libass run changes from the plain one.
enum class libass_variant {
    plain,          // no hinting, complex shaping: libass's defaults
    light_hinting,  // FreeType's light hinting
    normal_hinting, // FreeType's normal hinting
    simple_shaping, // libass's own shaper instead of HarfBuzz's
    no_border,      // every style's outline width 0
    no_shadow,      // every style's shadow depth 0
    wrong_alignment,// every style's alignment moved to the other edge (bottom <-> top, middle -> bottom)
    swapped_colour, // every style's primary and outline colours swapped
    red_blue_swapped, // every style colour read in the other byte order (red and blue swapped)
    em_sized,       // every style's size taken as the em instead of ascent plus descent
};

struct libass_variant_row {
    libass_variant variant;
    const char *name;
    bool must_agree; // a run that must pass the rule against the plain one
};

// Every variant, the plain run first.
extern const libass_variant_row LIBASS_VARIANTS[];
extern const uint32_t LIBASS_VARIANT_COUNT;

class libass_frames {
  public:
    libass_frames() = default;
    ~libass_frames();
    libass_frames(const libass_frames &) = delete;
    libass_frames &operator=(const libass_frames &) = delete;

    // Starts libass on the font file with a frame size; false (with a
    // message in error()) when it cannot.
    bool start(const std::string &font_path, uint32_t width, uint32_t height, libass_variant variant);
    // Loads a script; false when libass cannot read it.
    bool load(const std::string &script_bytes);
    // Draws the frame at t into frame (cleared to transparent first).
    void draw(uint32_t time_ms, rgba_frame &frame);
    const std::string &error() const { return error_; }

  private:
    void change_styles();

    ass_library *library_ = nullptr;
    ass_renderer *renderer_ = nullptr;
    ass_track *track_ = nullptr;
    libass_variant variant_ = libass_variant::plain;
    double em_factor_ = 1; // ascent plus descent over the em of the font file
    uint32_t width_ = 0, height_ = 0;
    std::string error_;
};

} // namespace compare

#endif
