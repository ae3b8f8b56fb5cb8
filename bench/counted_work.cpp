// SPDX-License-Identifier: MIT
// Fixed amounts of work whose instructions bench/instructions counts under
// callgrind, where the machine's load does not move the figures. Each mode
// runs one function, kept out of line and unmangled so that callgrind reports
// it on its own:
//   textsubs_bench_counted floor_and_open FORMAT FILE  the floor, then one open
//   textsubs_bench_counted read FORMAT FILE   open, then read every entry in time order
//   textsubs_bench_counted render FORMAT FILE render every entry (read beforehand)
//   textsubs_bench_counted full FORMAT FILE   open, read and render every entry
//   textsubs_bench_counted libass FORMAT FILE libass's ass_read_file
// Prints what the work gave, the lines it rendered included.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_walks.h"
#include "libass_reader.h"
#include "textsubs.h"
#include "zn_platform.h"
#include "zn_platform_ref.h"

namespace {

constexpr uint32_t SCAN_LINE_CAPACITY = 128;
constexpr uint32_t OUTPUT_SIZE = 8192;
constexpr int TIMING_PASSES = 2;
constexpr uint32_t MICRODVD_RATE_NUM = 25;
constexpr uint32_t MICRODVD_RATE_DEN = 1;

struct raw_line {
    std::string text;
    uint32_t start_ms;
    uint32_t end_ms;
};

textsubs_context *open_handle(const char *path, uint32_t format, ZNfile *file)
{
    *file = nullptr;
    if (ZNOpenFile(path, file) != ZN_OK)
        return nullptr;
    const textsubs_profile profile = {format, 0, MICRODVD_RATE_NUM, MICRODVD_RATE_DEN};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(*file, &profile, &h) != ZN_OK) {
        zntextsubs_close(h);
        return nullptr;
    }
    return h;
}

void close_handle(textsubs_context *h, ZNfile file)
{
    zntextsubs_close(h);
    if (file)
        ZNCloseFile(file);
}

// Renders one entry as a host does: a copy of the raw text (the renderer
// cuts it in place), a cleared line record, the runs freed afterwards.
bool render_one(textsubs_context *h, const char *raw, uint32_t start_ms, uint32_t end_ms, char *text, char *out)
{
    std::strcpy(text, raw);
    textsubs_line line;
    std::memset(&line, 0, sizeof line);
    const bool ok = zntextsubs_process_line(h, text, out, OUTPUT_SIZE, &line, 0, start_ms, end_ms) == ZN_OK;
    free_runs(&line);
    return ok;
}

} // namespace

extern "C" __attribute__((noinline)) uint64_t textsubs_bench_floor(const char *path)
{
    ZNfile file = nullptr;
    if (ZNOpenFile(path, &file) != ZN_OK)
        return 0;
    char line[SCAN_LINE_CAPACITY];
    uint64_t lines = 0;
    for (int pass = 0; pass < TIMING_PASSES; pass++) {
        ZNSeekFile(file, 0, 0);
        while (ZNReadLineFile(file, line, sizeof line) == ZN_OK)
            lines++;
    }
    ZNCloseFile(file);
    return lines;
}

extern "C" __attribute__((noinline)) uint32_t textsubs_bench_open(const char *path, uint32_t format)
{
    ZNfile file = nullptr;
    textsubs_context *h = open_handle(path, format, &file);
    const uint32_t entries = h ? h->index_count : 0;
    close_handle(h, file);
    return entries;
}

extern "C" __attribute__((noinline)) uint64_t textsubs_bench_open_and_read(const char *path, uint32_t format)
{
    ZNfile file = nullptr;
    textsubs_context *h = open_handle(path, format, &file);
    const uint64_t bytes = h ? textsubs_bench_read_in_time_order(h) : 0;
    close_handle(h, file);
    return bytes;
}

extern "C" __attribute__((noinline)) uint32_t textsubs_bench_render(textsubs_context *h,
                                                                   const std::vector<raw_line> &lines)
{
    std::vector<char> text(TEXTSUBS_ENTRY_TEXT_SIZE), out(OUTPUT_SIZE);
    uint32_t rendered = 0;
    for (const raw_line &l : lines)
        rendered += render_one(h, l.text.c_str(), l.start_ms, l.end_ms, text.data(), out.data());
    return rendered;
}

extern "C" __attribute__((noinline)) uint32_t textsubs_bench_full(const char *path, uint32_t format)
{
    ZNfile file = nullptr;
    textsubs_context *h = open_handle(path, format, &file);
    std::vector<char> text(TEXTSUBS_ENTRY_TEXT_SIZE), out(OUTPUT_SIZE);
    textsubs_raw_entry raw = {};
    uint32_t end = 0, rendered = 0;
    while (h && zntextsubs_next_entry(h, &end) == ZN_OK) {
        const ZNstatus st = zntextsubs_get_current_entry(h, &raw);
        if (st == ZN_OK || st == ZN_END_OF_DATA)
            rendered += render_one(h, raw.text, raw.start_ms, raw.end_ms, text.data(), out.data());
    }
    close_handle(h, file);
    return rendered;
}

extern "C" __attribute__((noinline)) int textsubs_bench_libass(const char *path)
{
    return bench::libass_read_events(path);
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s floor_and_open|read|render|full|libass FORMAT FILE\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const uint32_t format = uint32_t(std::strtoul(argv[2], nullptr, 10));
    char *path = argv[3];
    if (mode == "floor_and_open") {
        const unsigned long long lines = textsubs_bench_floor(path);
        std::printf("%llu lines read by the floor, %u entries indexed by open\n", lines,
                    textsubs_bench_open(path, format));
    } else if (mode == "read") {
        std::printf("%llu bytes read\n", (unsigned long long)textsubs_bench_open_and_read(path, format));
    } else if (mode == "render") {
        ZNfile file = nullptr;
        textsubs_context *h = open_handle(path, format, &file);
        std::vector<raw_line> lines;
        textsubs_raw_entry raw = {};
        uint32_t end = 0;
        while (h && zntextsubs_next_entry(h, &end) == ZN_OK) {
            const ZNstatus st = zntextsubs_get_current_entry(h, &raw);
            if (st == ZN_OK || st == ZN_END_OF_DATA)
                lines.push_back({raw.text, raw.start_ms, raw.end_ms});
        }
        const uint32_t rendered = h ? textsubs_bench_render(h, lines) : 0;
        std::printf("%zu lines, %u rendered\n", lines.size(), rendered);
        close_handle(h, file);
    } else if (mode == "full") {
        std::printf("%u lines rendered\n", textsubs_bench_full(path, format));
    } else if (mode == "libass") {
        if (!bench::libass_start())
            return 1;
        std::printf("%d events read by libass\n", textsubs_bench_libass(path));
    } else {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }
    return 0;
}
