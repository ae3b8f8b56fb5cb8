// SPDX-License-Identifier: MIT
#include "png_frame.h"
#include "event_layer.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "textsubs_draw.h"

namespace dump {

namespace {

// Draws the subtitles on screen at one moment into an RGBA buffer and saves it as a PNG file.
// write_png_frame sets up the drawing context with its fonts and frame size, renders the active
// entries, has the library turn them into images, blends those onto a transparent canvas and hands
// the pixels to write_png. The rendered lines must outlive the drawing call, because the array
// passed to it points into them.
constexpr uint32_t RGBA = 4;

bool write_png(const std::string &path, const std::vector<uint8_t> &pixels, uint32_t width, uint32_t height,
               std::string &problem)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        problem = "cannot write " + path;
        return false;
    }
    // With no error handlers given, libpng falls back on its own, which jump back to the setjmp
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // A libpng error in the block returns here with a nonzero value, which skips the block and
    // leaves written false, so cleanup is shared by both outcomes.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; y++)
            png_write_row(png, const_cast<png_bytep>(pixels.data() + size_t(y) * width * RGBA));
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the condition so that the file is closed even after a failed write. It
    // also flushes buffered data, so a full disk may show up only here.
    written = std::fclose(file) == 0 && written;
    if (!written)
        problem = "cannot write " + path;
    return written;
}

// Frees the context on every return path of write_png_frame.
struct context_owner {
    textsubs_draw *context = nullptr;
    ~context_owner() { textsubs_draw_free(context); }
};

} // namespace

bool write_png_frame(const options &opts, textsubs::Subtitles &subs, const rate_line &rate_line,
                     std::string &problem)
{
    context_owner owner;
    if (textsubs_draw_new(&owner.context) != ZN_OK) {
        problem = "the drawing library cannot start";
        return false;
    }
    textsubs_draw *draw = owner.context;
    if (opts.no_system_fonts)
        textsubs_draw_use_system_fonts(draw, 0);
    if (!opts.png_font.empty()) {
        if (textsubs_draw_add_font_file(draw, "default", 0, opts.png_font.c_str()) != ZN_OK) {
            problem = "--font " + opts.png_font + ": not a font file that can be read";
            return false;
        }
        textsubs_draw_set_default_font(draw, "default");
    }
    uint32_t width = opts.png_width, height = opts.png_height;
    // parse_size sets both sides or neither, so testing the width is enough to know that --size
    // was not given.
    if (!width)
        textsubs_draw_script_frame(subs.get(), &width, &height);
    textsubs_draw_set_frame(draw, width, height);

    // Every entry on screen but the rate line, rendered and kept while the
    // frame is drawn.
    std::vector<textsubs::Line> rendered;
    std::vector<textsubs_draw_line> lines;
    std::vector<int32_t> layers;
    for (const textsubs::Entry &entry : subs.active_at(opts.png_ms)) {
        textsubs::Line line;
        // An entry that fails to render is left out and the rest of the frame is still drawn.
        if (rate_line.is_entry(subs, entry) || line.render(subs, entry) != ZN_OK || !line.get())
            continue;
        layers.push_back(layer_of(entry.text()));
        rendered.push_back(std::move(line));
        // The pointers stay null for now: rendered may reallocate as it grows, which moves its
        // lines. The loop below fills them in once its size is final, matching the two vectors by
        // index.
        lines.push_back({nullptr, nullptr, 0, entry.start_ms(), entry.end_ms(), layers.back()});
    }
    for (size_t i = 0; i < lines.size(); i++) {
        lines[i].line = rendered[i].get();
        lines[i].text = rendered[i].text();
        lines[i].text_size = rendered[i].text_length();
    }
    textsubs_draw_images images;
    const ZNstatus status =
        textsubs_draw_lines(draw, subs.get(), lines.data(), uint32_t(lines.size()), opts.png_ms, &images);
    // Running out of memory is not treated as fatal: what images holds is still blended and
    // written.
    if (status != ZN_OK && status != ZN_OUT_OF_MEMORY) {
        problem = "the drawing library cannot draw the frame";
        return false;
    }
    // Zero in all four channels is full transparency, so areas without text stay see-through. A
    // 640 pixel wide frame has rows of 2560 bytes.
    std::vector<uint8_t> pixels(size_t(width) * height * RGBA, 0);
    textsubs_draw_blend(&images, pixels.data(), width, height, width * RGBA, TEXTSUBS_DRAW_STRAIGHT);
    return write_png(opts.output_dir, pixels, width, height, problem);
}

} // namespace dump
