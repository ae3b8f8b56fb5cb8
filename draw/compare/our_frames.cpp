// SPDX-License-Identifier: MIT
#include "our_frames.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace compare {

namespace {

// Draws a script through textsubs and textsubs_draw into an rgba_frame. start() sets up the
// drawing context with one font registered under this made-up family name and made the default,
// load() opens the script, and draw() renders the entries active at a time into lines, has them
// drawn together and paints the resulting images. The calls need that order, as draw() uses both
// the context and the open subtitles.
constexpr const char *FORCED_FAMILY = "compare default";

} // namespace

int32_t event_layer(const char *raw)
{
    // The first colon ends the line's type, and the digits after it are the layer: "Dialogue:
    // 1,0:00:..." gives 1. A null pointer, a missing colon or a field that does not start with a
    // digit, such as "Marked=0", gives 0.
    const char *colon = raw ? std::strchr(raw, ':') : nullptr;
    if (!colon)
        return 0;
    const char *p = colon + 1;
    while (*p == ' ')
        p++;
    return std::isdigit(static_cast<unsigned char>(*p)) ? int32_t(std::strtol(p, nullptr, 10)) : 0;
}

our_frames::~our_frames() { textsubs_draw_free(context_); }

bool our_frames::start(const std::string &font_path, uint32_t width, uint32_t height)
{
    width_ = width, height_ = height;
    if (textsubs_draw_new(&context_) != ZN_OK) {
        error_ = "textsubs_draw_new failed";
        return false;
    }
    (void)textsubs_draw_use_system_fonts(context_, 0);
    if (textsubs_draw_add_font_file(context_, FORCED_FAMILY, 0, font_path.c_str()) != ZN_OK ||
        textsubs_draw_set_default_font(context_, FORCED_FAMILY) != ZN_OK ||
        textsubs_draw_set_frame(context_, width, height) != ZN_OK) {
        error_ = "the drawing library does not take the font or the frame";
        return false;
    }
    return true;
}

bool our_frames::load(const std::string &script_bytes)
{
    // The subtitles were opened on file_, so they are closed before file_ takes the new script.
    subtitles_.close();
    if (file_.open_memory(script_bytes.data(), uint32_t(script_bytes.size())) != ZN_OK ||
        subtitles_.open(file_.get(), {TEXTSUBS_FORMAT_ASS, 0, 25, 1}) != ZN_OK) {
        error_ = "textsubs cannot open the script";
        return false;
    }
    return true;
}

bool our_frames::draw(uint32_t time_ms, rgba_frame &frame)
{
    frame.clear(width_, height_);
    std::vector<textsubs_draw_line> on_screen;
    size_t used = 0;
    for (const textsubs::Entry &entry : subtitles_.active_at(time_ms)) {
        if (!entry.ok())
            continue;
        // lines_ is a pool kept between frames that grows to the largest number of lines needed at
        // once. on_screen holds pointers taken from these objects until the draw call, so each
        // active entry needs its own, and the unique_ptr keeps it in place when the vector grows.
        if (used == lines_.size())
            lines_.push_back(std::make_unique<textsubs::Line>());
        textsubs::Line &line = *lines_[used++];
        if (line.render(subtitles_, entry) != ZN_OK)
            continue;
        on_screen.push_back({line.get(), line.text(), line.text_length(), entry.start_ms(), entry.end_ms(),
                             event_layer(entry.text())});
    }
    // Zeroed so that the count is 0 if the call fails before filling it in. The status is checked
    // after the loop, so images returned along with a failure are still painted.
    textsubs_draw_images images = {};
    const ZNstatus status = textsubs_draw_lines(context_, subtitles_.get(), on_screen.data(),
                                                uint32_t(on_screen.size()), time_ms, &images);
    for (uint32_t i = 0; i < images.count; i++) {
        const textsubs_draw_image &img = images.images[i];
        const uint32_t c = img.colour; // 0xAARRGGBB, AA the opacity
        // The opacity is in the top byte and is used as it is: 0x80FF0000 is red with opacity 128.
        const coverage_image image = {img.coverage,     int32_t(img.width), int32_t(img.height), int32_t(img.stride),
                                      img.x,            img.y,              uint8_t(c >> 16),    uint8_t(c >> 8),
                                      uint8_t(c),       uint8_t(c >> 24)};
        paint(frame, image);
    }
    if (status != ZN_OK)
        error_ = std::string("textsubs_draw_lines: ") + textsubs_status_name(status);
    return status == ZN_OK;
}

} // namespace compare
