// SPDX-License-Identifier: MIT
// The lines of an arbitrary script drawn at an arbitrary time into a frame
// of arbitrary size: embedded fonts and a font given as memory are
// untrusted bytes for FreeType. The images must lie inside the frame, and
// blending them must stay inside the pixels.
//
// An input that brings no font of its own is drawn by a context kept from
// input to input (its fonts fixed, its cache emptied before each input), so
// that the default font is not loaded again every time; the frame's pixels
// are kept too. Both took more than half of a run.
#include <stdio.h>
#include <string.h>

#include <sanitizer/asan_interface.h>

#include <vector>

#include "fuzz_support.h"
#include "textsubs_draw.h"

using namespace fuzzsupport;

namespace {

constexpr uint32_t MAX_SIDE = 640; // frames up to this size keep runs fast
constexpr uint32_t MAX_LINES = 8;
constexpr uint32_t OUT_SIZE = 2 * TEXTSUBS_ENTRY_TEXT_SIZE;
const char *const DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The default font's bytes, read once (a machine without it draws with the
// script's and the input's fonts only).
const std::vector<uint8_t> &default_font()
{
    static std::vector<uint8_t> bytes;
    static bool read = false;
    if (!read) {
        read = true;
        if (FILE *f = fopen(DEFAULT_FONT, "rb")) {
            uint8_t chunk[65536];
            size_t n;
            while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
                bytes.insert(bytes.end(), chunk, chunk + n);
            fclose(f);
        }
    }
    return bytes;
}

// A context without fonts of the input's: with the default font or with
// none. Kept for the whole run; its cache is emptied (a cap of 0 drops
// everything the frame of no lines did not use) before it is lent.
textsubs_draw *kept_context(bool with_default)
{
    static textsubs_draw *kept[2] = {};
    textsubs_draw *&d = kept[with_default];
    if (!d) {
        if (textsubs_draw_new(&d) != ZN_OK)
            return nullptr;
        textsubs_draw_use_system_fonts(d, 0);
        const std::vector<uint8_t> &fallback = default_font();
        if (with_default) {
            textsubs_draw_add_font_memory(d, "Default", 0, fallback.data(), uint32_t(fallback.size()));
            textsubs_draw_set_default_font(d, "Default");
        }
    }
    return d;
}

void empty_cache(textsubs_draw *d, const textsubs_context *h)
{
    textsubs_draw_images none;
    textsubs_draw_set_cache_limit(d, 0);
    textsubs_draw_lines(d, h, nullptr, 0, 0, &none);
}

// The frame's pixels: the last bytes of a buffer kept from input to input,
// the bytes before them poisoned, so that the sanitizer sees any write
// outside the frame as it would in a block of the frame's own size.
std::vector<uint8_t> frame_buffer;

uint8_t *lend_frame(size_t bytes)
{
    if (frame_buffer.size() < bytes)
        frame_buffer.resize(bytes);
    uint8_t *frame = frame_buffer.data() + frame_buffer.size() - bytes;
    memset(frame, 0, bytes);
    ASAN_POISON_MEMORY_REGION(frame_buffer.data(), frame_buffer.size() - bytes);
    return frame;
}

void return_frame() { ASAN_UNPOISON_MEMORY_REGION(frame_buffer.data(), frame_buffer.size()); }

void check_images(const textsubs_draw_images &images, uint32_t width, uint32_t height)
{
    for (uint32_t i = 0; i < images.count; i++) {
        const textsubs_draw_image &im = images.images[i];
        FUZZ_CHECK(im.coverage && im.width > 0 && im.height > 0 && im.stride >= im.width);
        FUZZ_CHECK(im.x >= 0 && im.y >= 0 && uint64_t(im.x) + im.width <= width &&
                   uint64_t(im.y) + im.height <= height);
        FUZZ_CHECK(im.kind >= TEXTSUBS_DRAW_SHADOW && im.kind <= TEXTSUBS_DRAW_KARAOKE);
        // Every byte of the image is read (the sanitizer checks it is ours).
        volatile uint8_t sink = 0;
        for (uint32_t y = 0; y < im.height; y++)
            sink = sink + im.coverage[size_t(y) * im.stride + im.width - 1] + im.coverage[size_t(y) * im.stride];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in = {data, size};
    const uint32_t t = in.u32();
    const uint32_t width = 1 + in.u16() % MAX_SIDE, height = 1 + in.u16() % MAX_SIDE;
    const uint32_t font_size = in.u16();
    const uint8_t flags = in.byte();
    // The font given as memory, then the script.
    const size_t font_bytes = font_size < in.size ? font_size : in.size;
    const uint8_t *font = in.data;
    in.data += font_bytes;
    in.size -= font_bytes;
    char *script = terminated_copy(in.data, in.size);

    textsubs_profile profile = {(flags & 1) ? TEXTSUBS_FORMAT_SSA : TEXTSUBS_FORMAT_ASS, pick_encoding(flags >> 1), 25, 1};
    textsubs_context *h = nullptr;
    textsubs_draw *d = nullptr;
    bool kept = false;
    if (zntextsubs_open(nullptr, &profile, &h) == ZN_OK) {
        zntextsubs_parse_header(h, script, uint32_t(in.size));
        const bool with_default = !default_font().empty() && !(flags & 16);
        kept = font_bytes == 0 && h->header.font_count == 0;
        if (kept) {
            d = kept_context(with_default);
            if (d)
                empty_cache(d, h);
        } else if (textsubs_draw_new(&d) == ZN_OK) {
            textsubs_draw_use_system_fonts(d, 0);
            if (font_bytes)
                textsubs_draw_add_font_memory(d, (flags & 8) ? "Arial" : nullptr, flags >> 6, font,
                                              uint32_t(font_bytes));
            if (with_default) {
                const std::vector<uint8_t> &fallback = default_font();
                textsubs_draw_add_font_memory(d, "Default", 0, fallback.data(), uint32_t(fallback.size()));
                textsubs_draw_set_default_font(d, "Default");
            }
        }
    }
    if (d) {
        textsubs_draw_set_frame(d, width, height);
        textsubs_draw_set_cache_limit(d, (flags & 4) ? 0 : TEXTSUBS_DRAW_DEFAULT_CACHE_BYTES);
        // Every event line of the script, rendered as a host renders it.
        std::vector<textsubs_line *> records;
        std::vector<char *> outputs;
        std::vector<textsubs_draw_line> lines;
        for (char *line = script; line && *line && lines.size() < MAX_LINES;) {
            char *end = strchr(line, '\n');
            if (end)
                *end = '\0';
            if (strncmp(line, "Dialogue:", 9) == 0) {
                textsubs_line *record = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
                char *copy = strdup(line);
                char *out = static_cast<char *>(malloc(OUT_SIZE));
                zntextsubs_process_line(h, copy, out, OUT_SIZE, record, 0, t / 2, t + 5000);
                // Font names may point into the rendered copy: keep it.
                records.push_back(record);
                outputs.push_back(out);
                outputs.push_back(copy);
                lines.push_back({record, out, uint32_t(strlen(out)), t / 2, t + 5000, int32_t(flags >> 5)});
            }
            line = end ? end + 1 : nullptr;
        }
        textsubs_draw_images images;
        textsubs_draw_lines(d, h, lines.data(), uint32_t(lines.size()), t, &images);
        check_images(images, width, height);
        // A second frame a little later, as playback draws it.
        textsubs_draw_lines(d, h, lines.data(), uint32_t(lines.size()), t + 40, &images);
        check_images(images, width, height);
        const uint32_t stride = width * 4 + ((flags & 2) ? 3 : 0);
        const size_t frame_bytes = size_t(stride) * height;
        FUZZ_CHECK(textsubs_draw_blend(&images, lend_frame(frame_bytes), width, height, stride,
                                       (flags & 32) ? TEXTSUBS_DRAW_PREMULTIPLIED : TEXTSUBS_DRAW_STRAIGHT) == ZN_OK);
        return_frame();
        for (textsubs_line *record : records) {
            textsubs_free_runs(record);
            free(record);
        }
        for (char *p : outputs)
            free(p);
    }
    if (!kept)
        textsubs_draw_free(d);
    if (h)
        zntextsubs_close(h);
    free(script);
    return 0;
}
