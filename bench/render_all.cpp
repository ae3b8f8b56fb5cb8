// SPDX-License-Identifier: MIT
// Opens a subtitle file, reads every entry and renders it, as a player that
// shows the whole file would; prints how many entries, runs and output bytes
// that gave.  textsubs_bench_render_all FORMAT FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "entry_walks.h"
#include "textsubs.h"
#include "zn_platform.h"
#include "zn_platform_ref.h"

namespace {

// Runs a whole subtitle file through the library: after the open, each pass steps to the next
// entry, fetches it, renders it and frees its runs, until stepping no longer returns ZN_OK. The
// handle carries the position from pass to pass, and the buffers are reused. A failed open skips
// the loop but still prints the totals, and the exit code is then 1.
constexpr uint32_t OUTPUT_SIZE = 8192;
constexpr uint32_t MICRODVD_RATE_NUM = 25;
constexpr uint32_t MICRODVD_RATE_DEN = 1;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FORMAT FILE\n", argv[0]);
        return 2;
    }
    const textsubs_profile profile = {uint32_t(std::strtoul(argv[1], nullptr, 10)), 0, MICRODVD_RATE_NUM,
                                      MICRODVD_RATE_DEN};
    ZNfile file = nullptr;
    if (ZNOpenFile(argv[2], &file) != ZN_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    textsubs_context *h = nullptr;
    const ZNstatus opened = zntextsubs_open(file, &profile, &h);
    std::vector<char> text(TEXTSUBS_ENTRY_TEXT_SIZE), out(OUTPUT_SIZE);
    textsubs_line line;
    textsubs_raw_entry raw = {};
    uint32_t end = 0, entries = 0, runs = 0;
    uint64_t output_bytes = 0;
    while (opened == ZN_OK && zntextsubs_next_entry(h, &end) == ZN_OK) {
        const ZNstatus st = zntextsubs_get_current_entry(h, &raw);
        // ZN_END_OF_DATA is accepted as a read entry; any other failure skips the entry, leaving
        // it out of all totals.
        if (st != ZN_OK && st != ZN_END_OF_DATA)
            continue;
        std::strcpy(text.data(), raw.text);
        // Cleared each time so that free_runs cannot meet pointers it already freed for the entry
        // before.
        std::memset(&line, 0, sizeof line);
        if (zntextsubs_process_line(h, text.data(), out.data(), OUTPUT_SIZE, &line, profile.encoding, raw.start_ms,
                                    raw.end_ms) == ZN_OK)
            output_bytes += std::strlen(out.data());
        // Runs whether or not the render succeeded, while output bytes are added only on success.
        runs += free_runs(&line);
        entries++;
    }
    std::printf("open %u, %u entries, %u runs, %llu output bytes\n", opened, entries, runs,
                (unsigned long long)output_bytes);
    zntextsubs_close(h);
    ZNCloseFile(file);
    return opened == ZN_OK ? 0 : 1;
}
