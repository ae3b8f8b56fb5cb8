// SPDX-License-Identifier: MIT
// zntextsubs_process_line over the lines of each generated file, as a host
// does it: copy the raw entry (the renderer cuts it in place), clear the line
// record, render, free the runs and transforms handed out.
#include <benchmark/benchmark.h>

#include <cstring>

#include "register.h"
#include "counting_memory.h"

namespace bench {

namespace {

constexpr uint32_t OUTPUT_SIZE = 8192;

// Owns its text, because read_all_entries reuses one raw entry for the whole walk.
struct raw_line {
    std::string text;
    uint32_t start_ms;
    uint32_t end_ms;
};

// Walks the index from its start and copies the entries out before the timing begins, so that
// reading the file is no part of the rendering figure.
std::vector<raw_line> read_all_entries(textsubs_context *h)
{
    std::vector<raw_line> lines;
    textsubs_raw_entry raw = {};
    uint32_t end = 0;
    h->index_position = -1;
    while (zntextsubs_next_entry(h, &end) == ZN_OK) {
        const ZNstatus st = zntextsubs_get_current_entry(h, &raw);
        // An entry that comes with ZN_END_OF_DATA is kept too. Other statuses drop that entry and
        // the walk goes on; only zntextsubs_next_entry ends it.
        if (st == ZN_OK || st == ZN_END_OF_DATA)
            lines.push_back({raw.text, raw.start_ms, raw.end_ms});
    }
    return lines;
}

// Each iteration renders one line, so seconds per iteration are seconds per line, which
// print_render_table turns into lines per second.
void render_lines(benchmark::State &state, const bench_file &f)
{
    opened_file o(f);
    if (o.status() != ZN_OK || !o.handle()) {
        state.SkipWithError("open failed");
        return;
    }
    textsubs_context *h = o.handle();
    const std::vector<raw_line> lines = read_all_entries(h);
    if (lines.empty()) {
        state.SkipWithError("no entries");
        return;
    }
    std::vector<char> text(TEXTSUBS_ENTRY_TEXT_SIZE);
    std::vector<char> out(OUTPUT_SIZE);
    textsubs_line line;
    uint64_t bytes = 0, handed_out = 0, failures = 0;
    size_t next = 0;
    zn_bench_memory_reset_peak();
    for (auto _ : state) {
        const raw_line &l = lines[next];
        // Wraps round to the first line: with three lines the order is 0, 1, 2, 0. Every line gets
        // a near equal share however many iterations the library chooses.
        next = next + 1 < lines.size() ? next + 1 : 0;
        // The extra byte is the terminator. The copy is made anew each time because the renderer
        // changes the text, and a second pass over the same line would otherwise start from cut
        // text.
        std::memcpy(text.data(), l.text.c_str(), l.text.size() + 1);
        // Clears the pointers of the previous round, whose blocks are already freed, before the
        // record is used again.
        std::memset(&line, 0, sizeof line);
        if (zntextsubs_process_line(h, text.data(), out.data(), OUTPUT_SIZE, &line, 0, l.start_ms, l.end_ms) != ZN_OK)
            failures++;
        // Done after a failed render as well, and inside the timed loop, so the cost of freeing is
        // part of the time per line.
        handed_out += free_line_runs(&line);
        bytes += l.text.size();
    }
    const double n = double(state.iterations());
    const uint64_t allocations = zn_bench_memory_now().allocations;
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["bytes_per_line"] = double(bytes) / n;
    state.counters["runs_and_transforms_per_line"] = double(handed_out) / n;
    state.counters["other_allocs_per_line"] = double(allocations - handed_out) / n;
    state.counters["failed_lines"] = double(failures) / n;
}

// Leaves out the kinds that hold their events out of order: order matters to opening and reading,
// while here each line is rendered by itself.
bool rendered(benchgen::file_kind kind)
{
    return kind != benchgen::file_kind::srt_shuffled && kind != benchgen::file_kind::ass_shuffled &&
           kind != benchgen::file_kind::ass_reversed;
}

} // namespace

// The name carries the kind without the entry count, as in "render/ass_karaoke", because only one
// size is run. print_render_table builds the same name to find the result.
void register_render_benchmarks(const std::vector<bench_file> &files)
{
    for (const bench_file &f : files) {
        if (f.entries == RENDER_ENTRY_COUNT && rendered(f.kind))
            benchmark::RegisterBenchmark(("render/" + std::string(kind_name(f.kind))).c_str(), render_lines, f);
    }
}

} // namespace bench
