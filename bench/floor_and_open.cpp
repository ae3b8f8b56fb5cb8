// SPDX-License-Identifier: MIT
// Reads a file the way the floor does (two passes of the platform's line
// reader), then opens it with the library once: a fixed amount of work whose
// instructions bench/instructions counts under callgrind, where the machine's
// load does not move the figures.  textsubs_bench_floor_and_open FORMAT FILE
#include <cstdio>
#include <cstdlib>

#include "textsubs.h"
#include "zn_platform.h"
#include "zn_platform_ref.h"

namespace {

constexpr uint32_t SCAN_LINE_CAPACITY = 128;
constexpr int TIMING_PASSES = 2;

} // namespace

// Kept out of line and unmangled so that callgrind reports each on its own.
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
    if (ZNOpenFile(path, &file) != ZN_OK)
        return 0;
    const textsubs_profile profile = {format, 0, 25, 1};
    textsubs_context *h = nullptr;
    uint32_t entries = 0;
    if (zntextsubs_open(file, &profile, &h) == ZN_OK)
        entries = h->index_count;
    zntextsubs_close(h);
    ZNCloseFile(file);
    return entries;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FORMAT FILE\n", argv[0]);
        return 2;
    }
    const unsigned long long lines = textsubs_bench_floor(argv[2]);
    const unsigned entries = textsubs_bench_open(argv[2], uint32_t(std::strtoul(argv[1], nullptr, 10)));
    std::printf("%llu lines read by the floor, %u entries indexed by open\n", lines, entries);
    return 0;
}
