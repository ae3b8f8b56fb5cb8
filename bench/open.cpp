// SPDX-License-Identifier: MIT
// Opening a file (header, counting pass, filling pass, sort) beside the floor:
// the reference platform's line reader reading the same file twice and doing
// nothing else. Two plain fgets passes show what the floor itself is worth.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "register.h"
#include "zn_platform_ref.h"

namespace bench {

namespace {

constexpr int TIMING_PASSES = 2;

void floor_two_passes(benchmark::State &state, const bench_file &f)
{
    char line[SCAN_LINE_CAPACITY];
    uint64_t lines = 0;
    for (auto _ : state) {
        ZNfile file = nullptr;
        if (ZNOpenFile(f.path.c_str(), &file) != ZN_OK) {
            state.SkipWithError("cannot open the file");
            return;
        }
        for (int pass = 0; pass < TIMING_PASSES; pass++) {
            ZNSeekFile(file, 0, 0);
            while (ZNReadLineFile(file, line, sizeof line) == ZN_OK)
                lines++;
        }
        benchmark::DoNotOptimize(lines);
        ZNCloseFile(file);
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
}

void fgets_two_passes(benchmark::State &state, const bench_file &f)
{
    char line[SCAN_LINE_CAPACITY];
    uint64_t lines = 0;
    for (auto _ : state) {
        FILE *fp = std::fopen(f.path.c_str(), "rb");
        if (!fp) {
            state.SkipWithError("cannot open the file");
            return;
        }
        for (int pass = 0; pass < TIMING_PASSES; pass++) {
            std::rewind(fp);
            while (std::fgets(line, sizeof line, fp))
                lines++;
        }
        benchmark::DoNotOptimize(lines);
        std::fclose(fp);
    }
    state.counters["lines"] = double(lines) / double(state.iterations());
}

// The platform calls the scan makes around its timing rules: the line read,
// in the filling pass the position query before each line (formats whose
// entries start at their line), and the length of each line.
void scan_calls(benchmark::State &state, const bench_file &f)
{
    char line[SCAN_LINE_CAPACITY];
    const bool asks_position = kind_format(f.kind) != TEXTSUBS_FORMAT_SRT;
    uint64_t sum = 0;
    for (auto _ : state) {
        ZNfile file = nullptr;
        if (ZNOpenFile(f.path.c_str(), &file) != ZN_OK) {
            state.SkipWithError("cannot open the file");
            return;
        }
        for (int pass = 0; pass < TIMING_PASSES; pass++) {
            ZNSeekFile(file, 0, 0);
            for (;;) {
                uint64_t position = 0;
                if (pass == 1 && asks_position)
                    ZNGetCurrentPositionOfFile(file, &position);
                if (ZNReadLineFile(file, line, sizeof line) != ZN_OK)
                    break;
                sum += ZNasciiLength(line) + position;
            }
        }
        benchmark::DoNotOptimize(sum);
        ZNCloseFile(file);
    }
}

void open_file(benchmark::State &state, const bench_file &f)
{
    uint32_t entries = 0;
    ZNstatus status = ZN_OK;
    for (auto _ : state) {
        ZNfile file = nullptr;
        if (ZNOpenFile(f.path.c_str(), &file) != ZN_OK) {
            state.SkipWithError("cannot open the file");
            return;
        }
        textsubs_context *h = nullptr;
        status = open_handle(file, f.kind, &h);
        entries = h ? h->index_count : 0;
        benchmark::DoNotOptimize(entries);
        zntextsubs_close(h);
        ZNCloseFile(file);
    }
    state.counters["entries"] = entries;
    state.counters["status"] = status;
    if (status != ZN_OK || entries != f.entries)
        state.SetLabel("open does not index every entry yet");
}

} // namespace

void register_open_benchmarks(const std::vector<bench_file> &files)
{
    for (const bench_file &f : files) {
        if (f.kind == benchgen::file_kind::srt_shuffled)
            continue; // the same work as srt_lf for open
        benchmark::RegisterBenchmark(("floor/" + label(f)).c_str(), floor_two_passes, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("fgets/" + label(f)).c_str(), fgets_two_passes, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scan_calls/" + label(f)).c_str(), scan_calls, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("open/" + label(f)).c_str(), open_file, f)->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
