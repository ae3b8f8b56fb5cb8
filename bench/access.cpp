// SPDX-License-Identifier: MIT
// Moving over an opened index: seeking to random times, stepping, and reading
// the current entry (at random positions, and one after another as playback
// does).
#include <benchmark/benchmark.h>

#include <memory>

#include "register.h"
#include "generator/seeded_random.h"

namespace bench {

namespace {

constexpr uint32_t RANDOM_TIMES = 4096; // a power of two, for the mask below
constexpr uint64_t ACCESS_SEED = 99;
constexpr uint32_t PAST_LAST_START_MS = 10000;

bool open_or_skip(benchmark::State &state, const opened_file &o)
{
    if (o.status() == ZN_OK && o.handle() && o.handle()->index_count > 0)
        return true;
    state.SkipWithError("open gave no index");
    return false;
}

uint32_t last_start(const textsubs_context *h)
{
    uint32_t last = 0;
    for (uint32_t i = 0; i < h->index_count; i++)
        last = h->index[i].start_ms > last ? h->index[i].start_ms : last;
    return last;
}

void seek_random(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (!open_or_skip(state, o))
        return;
    textsubs_context *h = o.handle();
    benchgen::seeded_random rng(ACCESS_SEED);
    std::vector<uint32_t> times(RANDOM_TIMES);
    for (uint32_t &t : times)
        t = rng.below(last_start(h) + PAST_LAST_START_MS);
    uint32_t i = 0;
    for (auto _ : state) {
        zntextsubs_seek(h, times[i++ & (RANDOM_TIMES - 1)]);
        benchmark::DoNotOptimize(h->index_position);
    }
}

// The rule seeking keeps to, walked from the first entry as written: what a
// seek over an index that does not ascend costs, and what halving saves.
int32_t linear_rule(const textsubs_context *h, uint32_t time_ms)
{
    for (uint32_t i = 0; i < h->index_count; i++) {
        if (h->index[i].start_ms >= time_ms)
            return i > 0 ? int32_t(i - 1) : -1;
    }
    return -1;
}

void seek_linear_walk(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (!open_or_skip(state, o))
        return;
    const textsubs_context *h = o.handle();
    benchgen::seeded_random rng(ACCESS_SEED);
    std::vector<uint32_t> times(RANDOM_TIMES);
    for (uint32_t &t : times)
        t = rng.below(last_start(h) + PAST_LAST_START_MS);
    uint32_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(linear_rule(h, times[i++ & (RANDOM_TIMES - 1)]));
}

void step(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (!open_or_skip(state, o))
        return;
    textsubs_context *h = o.handle();
    uint32_t end = 0;
    for (auto _ : state) {
        if (zntextsubs_next_entry(h, &end) != ZN_OK)
            h->index_position = -1; // back to the start, as a seek to 0 would
        benchmark::DoNotOptimize(end);
    }
}

void read_random(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (!open_or_skip(state, o))
        return;
    textsubs_context *h = o.handle();
    benchgen::seeded_random rng(ACCESS_SEED);
    std::vector<int32_t> positions(RANDOM_TIMES);
    for (int32_t &p : positions)
        p = int32_t(rng.below(h->index_count));
    textsubs_raw_entry raw = {};
    uint64_t bytes = 0;
    uint32_t i = 0;
    for (auto _ : state) {
        h->index_position = positions[i++ & (RANDOM_TIMES - 1)];
        zntextsubs_get_current_entry(h, &raw);
        bytes += ZNasciiLength(raw.text);
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void read_next(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (!open_or_skip(state, o))
        return;
    textsubs_context *h = o.handle();
    textsubs_raw_entry raw = {};
    uint32_t end = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        if (zntextsubs_next_entry(h, &end) != ZN_OK)
            h->index_position = 0;
        zntextsubs_get_current_entry(h, &raw);
        bytes += ZNasciiLength(raw.text);
    }
    state.SetBytesProcessed(int64_t(bytes));
}

// Seeking is measured on every order the index can have; reading on one
// file per format.
bool reads_measured(benchgen::file_kind kind)
{
    return kind != benchgen::file_kind::srt_crlf && kind != benchgen::file_kind::srt_shuffled &&
           kind != benchgen::file_kind::ass_shuffled && kind != benchgen::file_kind::ass_reversed;
}

} // namespace

void register_access_benchmarks(const std::vector<bench_file> &files)
{
    for (const bench_file &f : files) {
        if (f.kind == benchgen::file_kind::srt_crlf)
            continue;
        benchmark::RegisterBenchmark(("seek/" + label(f)).c_str(), seek_random, f);
        if (f.kind == benchgen::file_kind::srt_lf)
            benchmark::RegisterBenchmark(("linear_walk/" + label(f)).c_str(), seek_linear_walk, f);
        if (!reads_measured(f.kind))
            continue;
        benchmark::RegisterBenchmark(("step/" + label(f)).c_str(), step, f);
        benchmark::RegisterBenchmark(("read_random/" + label(f)).c_str(), read_random, f);
        benchmark::RegisterBenchmark(("read_next/" + label(f)).c_str(), read_next, f);
    }
}

} // namespace bench
