// SPDX-License-Identifier: MIT
// This library beside libass on the generated SubStation scripts, in one
// process: libass's ass_read_file (the whole script parsed, every event split
// into its fields, no override tags parsed) against open and reading every
// entry in time order, and against the full pipeline with every line
// rendered too. Reading in time order alone, with the handle opened
// beforehand, gives the cost of an index that is out of file order.
#include <benchmark/benchmark.h>

#include <cstring>

#include "register.h"
#include "entry_walks.h"
#include "libass_reader.h"
#include "zn_platform_ref.h"

namespace bench {

namespace {

constexpr uint32_t OUTPUT_SIZE = 8192;

void libass_read(benchmark::State &state, const bench_file &f)
{
    if (!libass_start()) {
        state.SkipWithError("libass did not start");
        return;
    }
    int events = 0;
    for (auto _ : state) {
        events = libass_read_events(f.path.c_str());
        benchmark::DoNotOptimize(events);
    }
    state.counters["entries"] = events;
}

void read_in_time_order(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (o.status() != ZN_OK || !o.handle()) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(textsubs_bench_read_in_time_order(o.handle()));
}

void open_and_read(benchmark::State &state, const bench_file &f)
{
    for (auto _ : state) {
        opened_file o(f);
        if (o.status() != ZN_OK || !o.handle()) {
            state.SkipWithError("open failed");
            return;
        }
        benchmark::DoNotOptimize(textsubs_bench_read_in_time_order(o.handle()));
    }
}

void full_pipeline(benchmark::State &state, const bench_file &f)
{
    std::vector<char> text(TEXTSUBS_ENTRY_TEXT_SIZE), out(OUTPUT_SIZE);
    textsubs_line line;
    for (auto _ : state) {
        opened_file o(f);
        if (o.status() != ZN_OK || !o.handle()) {
            state.SkipWithError("open failed");
            return;
        }
        textsubs_context *h = o.handle();
        textsubs_raw_entry raw = {};
        uint32_t end = 0;
        while (zntextsubs_next_entry(h, &end) == ZN_OK) {
            const ZNstatus st = zntextsubs_get_current_entry(h, &raw);
            if (st != ZN_OK && st != ZN_END_OF_DATA)
                continue;
            std::strcpy(text.data(), raw.text);
            std::memset(&line, 0, sizeof line);
            zntextsubs_process_line(h, text.data(), out.data(), OUTPUT_SIZE, &line, 0, raw.start_ms, raw.end_ms);
            free_line_runs(&line);
        }
    }
}

} // namespace

bool compared_with_libass(const bench_file &f)
{
    return kind_format(f.kind) == TEXTSUBS_FORMAT_ASS && f.entries >= LIBASS_MIN_ENTRIES;
}

void register_libass_benchmarks(const std::vector<bench_file> &files)
{
    for (const bench_file &f : files) {
        if (!compared_with_libass(f))
            continue;
        const std::string name = label(f);
        benchmark::RegisterBenchmark(("libass_read/" + name).c_str(), libass_read, f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("open_and_read/" + name).c_str(), open_and_read, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read_in_time_order/" + name).c_str(), read_in_time_order, f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("full_pipeline/" + name).c_str(), full_pipeline, f)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
