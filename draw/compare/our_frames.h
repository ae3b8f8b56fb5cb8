// SPDX-License-Identifier: MIT
// The drawing library's side of the comparison: the lines on screen at a
// time, rendered by textsubs and drawn by textsubs_draw with every font
// forced to one file (that file registered and named the default, no
// system fonts), as a host would do it.
#ifndef TEXTSUBS_DRAW_COMPARE_OUR_FRAMES_H
#define TEXTSUBS_DRAW_COMPARE_OUR_FRAMES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rgba_frame.h"
#include "textsubs.hpp"
#include "textsubs_draw.h"

namespace compare {

class our_frames {
  public:
    our_frames() = default;
    ~our_frames();
    our_frames(const our_frames &) = delete;
    our_frames &operator=(const our_frames &) = delete;

    bool start(const std::string &font_path, uint32_t width, uint32_t height);
    // Opens a SubStation script held in memory.
    bool load(const std::string &script_bytes);
    // Draws the frame at t into frame (cleared to transparent first); false
    // when the library reports a failure.
    bool draw(uint32_t time_ms, rgba_frame &frame);
    const std::string &error() const { return error_; }

  private:
    textsubs_draw *context_ = nullptr;
    textsubs::File file_;
    textsubs::Subtitles subtitles_;
    std::vector<std::unique_ptr<textsubs::Line>> lines_;
    uint32_t width_ = 0, height_ = 0;
    std::string error_;
};

// The Layer field of a raw SubStation event line ("Dialogue: 1,0:00:...");
// 0 when the line has none.
int32_t event_layer(const char *raw);

} // namespace compare

#endif
