// SPDX-License-Identifier: MIT
// Times of the run as ratios between benchmarks of the same run (the machine
// is shared, so absolute times move between runs). The open, order and libass
// targets are held in instructions and judged by bench/instructions alone;
// these tables print the same ratios in time beside them, without a verdict.
#include <cstdio>
#include <string>

#include "register.h"

namespace bench {

namespace {

constexpr double PLAIN_LINES_TARGET = 3e6;     // plain lines rendered per second
constexpr double KARAOKE_LINES_TARGET = 5e5;   // karaoke lines rendered per second
// A double, as it is compared with the measured bytes per entry and printed as their target.
constexpr double ENTRY_BYTES = sizeof(textsubs_index_entry);

// Null both for a benchmark that did not run, for example one filtered out on the command line,
// and for a result without a time. Callers can therefore divide by seconds. The pointer goes into
// the map itself, whose elements stay in place when others are added.
const result *find(const std::string &name)
{
    auto it = results().find(name);
    return it == results().end() || it->second.seconds <= 0 ? nullptr : &it->second;
}

// Looks the name up without adding it; a counter that was not recorded reads as 0.
double counter(const result *r, const char *name)
{
    const auto it = r->counters.find(name);
    return it == r->counters.end() ? 0 : it->second;
}

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

const char *const TARGETS_ELSEWHERE = "(targets in instructions: bench/instructions)";

// One row per file, in the order of the file list. The names are those register_open_benchmarks
// gives, so a change there must be made here too.
void print_open_table(const std::vector<bench_file> &files)
{
    std::printf("Open against the floor (two passes of the platform's line reader) and two fgets passes;\n"
                "calls: the floor plus the length and position queries the scan makes around its rules\n");
    std::printf("%-22s %9s %9s %9s %9s %11s %11s %9s %12s\n", "file", "floor ms", "fgets ms", "calls ms", "open ms",
                "calls/floor", "open/floor", "", "floor/fgets");
    for (const bench_file &f : files) {
        const result *floor = find("floor/" + label(f)), *fgets = find("fgets/" + label(f));
        const result *open = find("open/" + label(f)), *calls = find("scan_calls/" + label(f));
        // A row needs all four times. Files that open.cpp does not register, such as srt_shuffled,
        // drop out here, as do those a filter left incomplete.
        if (!floor || !fgets || !open || !calls)
            continue;
        // An open that indexed fewer or more entries than the file holds did different work, so
        // its row is marked "no index" and its ratio is not to be compared.
        const bool indexed = counter(open, "entries") == f.entries;
        // Seconds times 1e3 give milliseconds. A floor of 2 ms and an open of 3 ms print an
        // open/floor of 1.50.
        std::printf("%-22s %9.3f %9.3f %9.3f %9.3f %11.2f %11.2f %9s %12.2f\n", label(f).c_str(),
                    floor->seconds * 1e3, fgets->seconds * 1e3, calls->seconds * 1e3, open->seconds * 1e3,
                    calls->seconds / floor->seconds, open->seconds / floor->seconds, indexed ? "" : "no index",
                    floor->seconds / fgets->seconds);
    }
    std::printf("%s\n\n", TARGETS_ELSEWHERE);
}

// Shows what sorting costs an open. Each ratio has the in-order time of the same size below the
// line: 12 ms shuffled against 10 ms in order prints 1.20.
void print_order_table()
{
    std::printf("SubStation events out of order: open time against the same events in order\n");
    std::printf("%-10s %14s %14s\n", "entries", "shuffled/in", "reversed/in");
    for (uint32_t n : ENTRY_COUNTS) {
        const std::string suffix = "/" + std::to_string(n);
        const result *in = find("open/ass_in_order" + suffix), *sh = find("open/ass_shuffled" + suffix);
        const result *rev = find("open/ass_reversed" + suffix);
        if (!in || !sh || !rev)
            continue;
        std::printf("%-10u %14.2f %14.2f\n", n, sh->seconds / in->seconds, rev->seconds / in->seconds);
    }
    std::printf("\n");
}

// These are the kind names as they stand in the benchmark names; a shape spelled differently would
// find no result and its rows would silently be missing.
const char *const LIBASS_SHAPES[] = {"ass_in_order", "ass_shuffled", "ass_reversed", "ass_karaoke"};

// Goes through the shapes, then the sizes. The sizes not run beside libass have no result and are
// skipped.
void print_libass_table()
{
    std::printf("Against libass's ass_read_file (which parses no override tags): open and read every entry in\n"
                "time order, and the full pipeline with every line rendered too (not like for like); ratio =\n"
                "libass time / ours, above 1 is faster\n");
    std::printf("%-22s %10s %13s %8s %10s %8s\n", "file", "libass ms", "open+read ms", "ratio", "full ms", "ratio");
    for (const char *shape : LIBASS_SHAPES) {
        for (uint32_t n : ENTRY_COUNTS) {
            const std::string name = std::string(shape) + "/" + std::to_string(n);
            const result *theirs = find("libass_read/" + name), *read = find("open_and_read/" + name);
            const result *full = find("full_pipeline/" + name);
            if (!theirs || !read || !full)
                continue;
            // The ratios have libass's time on top, the other way round from the open table: 30 ms
            // for libass and 10 ms for ours print 3.00.
            std::printf("%-22s %10.2f %13.2f %8.2f %10.2f %8.2f\n", name.c_str(), theirs->seconds * 1e3,
                        read->seconds * 1e3, theirs->seconds / read->seconds, full->seconds * 1e3,
                        theirs->seconds / full->seconds);
        }
    }
    std::printf("%s\n\n", TARGETS_ELSEWHERE);
}

// Differs from print_order_table in what is timed: the handle is already open, so the ratios show
// the cost of reading entries scattered over the file, without the sort.
void print_read_order_table()
{
    std::printf("Reading every entry in time order (handle already open) against the same events in order\n");
    std::printf("%-10s %11s %14s %14s\n", "entries", "in order ms", "shuffled/in", "reversed/in");
    for (uint32_t n : ENTRY_COUNTS) {
        const std::string suffix = "/" + std::to_string(n);
        const result *in = find("read_in_time_order/ass_in_order" + suffix);
        const result *sh = find("read_in_time_order/ass_shuffled" + suffix);
        const result *rev = find("read_in_time_order/ass_reversed" + suffix);
        if (!in || !sh || !rev)
            continue;
        std::printf("%-10u %11.2f %14.2f %14.2f\n", n, in->seconds * 1e3, sh->seconds / in->seconds,
                    rev->seconds / in->seconds);
    }
    std::printf("%s\n\n", TARGETS_ELSEWHERE);
}

// Builds each row cell by cell, one row for a call and a file kind, one cell for a size.
void print_access_table()
{
    std::printf("Seek to a random time (linear_walk: the same seeks by a walk from the first entry), step, read\n"
                "an entry at a random position and the next entry (ns per call)\n");
    // The headings are fixed text while the cells follow ENTRY_COUNTS, so the two must keep the
    // same sizes in the same order.
    std::printf("%-14s %-13s %10s %10s %10s\n", "call", "file", "1,000", "10,000", "100,000");
    const char *calls[] = {"seek", "linear_walk", "step", "read_random", "read_next"};
    for (const char *call : calls) {
        for (uint32_t k = 0; k < benchgen::FILE_KIND_COUNT; k++) {
            const char *kind = benchgen::FILE_KINDS[k].name;
            std::string row;
            bool any = false;
            for (uint32_t n : ENTRY_COUNTS) {
                const result *r = find(std::string(call) + "/" + kind + "/" + std::to_string(n));
                // A space and ten places fill 11 characters, as wide as the dash that stands for a
                // missing result. A longer number is cut at 15 characters, and the columns shift.
                char cell[16];
                std::snprintf(cell, sizeof cell, " %10.1f", r ? r->seconds * 1e9 : 0.0);
                row += r ? cell : "          -";
                any = any || r;
            }
            // A kind for which no size of this call ran gets no row, rather than a row of dashes.
            if (any)
                std::printf("%-14s %-13s%s\n", call, kind, row.c_str());
        }
    }
    std::printf("\n");
}

// Goes through all file kinds; those that register_render_benchmarks leaves out have no result and
// are skipped.
void print_render_table()
{
    std::printf("zntextsubs_process_line on the lines of each %u-entry file\n", RENDER_ENTRY_COUNT);
    std::printf("%-13s %14s %8s %10s %12s %12s %8s\n", "file", "lines/s", "ns/byte", "bytes/line", "runs+tf/line",
                "other alloc", "");
    for (uint32_t k = 0; k < benchgen::FILE_KIND_COUNT; k++) {
        const char *kind = benchgen::FILE_KINDS[k].name;
        const result *r = find(std::string("render/") + kind);
        if (!r)
            continue;
        // One iteration is one line: 250 ns give 4,000,000 lines per second, which meets the plain
        // target of 3,000,000.
        const double lines_per_s = 1.0 / r->seconds;
        const double bytes = counter(r, "bytes_per_line");
        const bool karaoke = benchgen::FILE_KINDS[k].kind == benchgen::file_kind::ass_karaoke;
        // A single failed line is enough to print "failing" in place of the verdict, since a
        // render that stops early would look fast.
        const bool failed = counter(r, "failed_lines") > 0;
        const double target = karaoke ? KARAOKE_LINES_TARGET : PLAIN_LINES_TARGET;
        // The time per byte is taken over the raw text of the entry, not the rendered output; with
        // no bytes counted it prints 0.
        std::printf("%-13s %14.0f %8.2f %10.1f %12.2f %12.3f %8s\n", kind, lines_per_s,
                    bytes > 0 ? r->seconds * 1e9 / bytes : 0.0, bytes, counter(r, "runs_and_transforms_per_line"),
                    counter(r, "other_allocs_per_line"), failed ? "failing" : verdict(lines_per_s >= target));
    }
    std::printf("(targets: %.0f plain lines/s, %.0f karaoke lines/s; other alloc = allocations per line beyond the "
                "runs and transforms handed out)\n\n",
                PLAIN_LINES_TARGET, KARAOKE_LINES_TARGET);
}

// Sums up what measure_open_memory recorded, as the worst figures over all files.
void print_memory_line(const std::vector<bench_file> &files)
{
    // The two limits start beyond any real figure, so the first file measured replaces both.
    double worst = 0, other_min = 1e300, other_max = -1e300;
    for (const bench_file &f : files) {
        // Looked up directly, because find() turns away results without a time and the memory
        // results have none.
        const auto it = results().find("memory/" + label(f));
        // A file whose open indexed nothing has no meaningful figure per entry and is left out.
        if (it == results().end() || it->second.counters["entries"] == 0)
            continue;
        auto &c = it->second.counters;
        worst = c["bytes_per_entry"] > worst ? c["bytes_per_entry"] : worst;
        other_min = c["other_bytes"] < other_min ? c["other_bytes"] : other_min;
        other_max = c["other_bytes"] > other_max ? c["other_bytes"] : other_max;
    }
    // Both conditions are needed for "met". With 12-byte entries, 10,000 of them and 120,400 bytes
    // beyond the handle, the figures are 12.04 and 400, and the verdict is MISSED.
    std::printf("Memory of open: at most %.2f bytes per entry beyond the handle (target %.0f); bytes beyond the "
                "handle and the index range from %.0f to %.0f over all files: %s\n\n",
                worst, ENTRY_BYTES, other_min, other_max, verdict(worst <= ENTRY_BYTES && other_max <= 0));
}

} // namespace

// Must come after the benchmarks and measure_open_memory, as the tables only read what those left
// in results().
void print_summary(const std::vector<bench_file> &files)
{
    std::printf("\n==== Summary (ratios within this run) ====\n\n");
    print_open_table(files);
    print_order_table();
    print_read_order_table();
    print_libass_table();
    print_access_table();
    print_render_table();
    print_memory_line(files);
}

} // namespace bench
