// SPDX-License-Identifier: MIT
// Peak memory of open: what the library holds through ZNMalloc while it
// opens a file, against the handle alone and twelve bytes per entry.
#include <cstdio>

#include "register.h"
#include "counting_memory.h"
#include "zn_platform_ref.h"

namespace bench {

namespace {

// The handle alone: an open without a file allocates nothing else.
uint64_t handle_bytes()
{
    // No file is passed, so the growth in live bytes across this open is the handle's own size.
    const textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 25, 1};
    textsubs_context *h = nullptr;
    const uint64_t before = zn_bench_memory_now().live_bytes;
    zntextsubs_open(nullptr, &profile, &h);
    // Read before the close, which gives the bytes back; taking the difference leaves out whatever
    // was already held.
    const uint64_t bytes = zn_bench_memory_now().live_bytes - before;
    zntextsubs_close(h);
    return bytes;
}

} // namespace

// Opens the files one at a time and prints a row for each, leaving the same figures in results()
// for print_memory_line. A file the platform cannot open gets neither.
void measure_open_memory(const std::vector<bench_file> &files)
{
    const uint64_t handle = handle_bytes();
    std::printf("Peak memory of open (ZNMalloc bytes; the handle alone is %llu bytes)\n", (unsigned long long)handle);
    std::printf("%-22s %9s %12s %12s %10s %12s\n", "file", "entries", "peak", "after open", "B/entry", "other bytes");
    for (const bench_file &f : files) {
        ZNfile file = nullptr;
        if (ZNOpenFile(f.path.c_str(), &file) != ZN_OK)
            continue;
        // Taken once the file is open, so that memory held for the file itself is not charged to
        // the library; the peak is reset before the open, so that it belongs to this file.
        const uint64_t base = zn_bench_memory_now().live_bytes;
        zn_bench_memory_reset_peak();
        textsubs_context *h = nullptr;
        const ZNstatus st = open_handle(file, f.kind, &h);
        const zn_bench_memory m = zn_bench_memory_now();
        const uint32_t entries = h ? h->index_count : 0;
        const uint64_t peak = m.peak_bytes - base;
        const double per_entry = entries ? double(peak - handle) / entries : 0;
        // Signed, since a peak below the handle plus the index gives a negative figure. With
        // 12-byte index entries, a 1,000-byte handle, 10 entries and a peak of 1,150, this is 30
        // and per_entry is 15.00.
        const int64_t other = int64_t(peak) - int64_t(handle) - int64_t(sizeof(textsubs_index_entry)) * entries;
        std::printf("%-22s %9u %12llu %12llu %10.2f %12lld%s\n", label(f).c_str(), entries,
                    (unsigned long long)peak, (unsigned long long)(m.live_bytes - base), per_entry, (long long)other,
                    st == ZN_OK ? "" : "  (open failed)");
        // Only counters are set and seconds stays 0, so the summary's find() does not return this
        // result.
        result &r = results()["memory/" + label(f)];
        r.counters["peak_bytes"] = double(peak);
        r.counters["handle_bytes"] = double(handle);
        r.counters["bytes_per_entry"] = per_entry;
        r.counters["other_bytes"] = double(other);
        r.counters["entries"] = entries;
        zntextsubs_close(h);
        ZNCloseFile(file);
    }
    std::printf("\n");
}

} // namespace bench
