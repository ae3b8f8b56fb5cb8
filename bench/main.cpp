// SPDX-License-Identifier: MIT
// The benchmark program: writes the generated files, measures the memory of
// open, runs every benchmark and prints the figures the targets are held to.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "register.h"

namespace {

// Keeps each benchmark's fastest repetition for the summary, then prints as
// the console reporter does.
class recording_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            bench::result &r = bench::results()[run.run_name.str()];
            if (r.seconds == 0 || seconds < r.seconds) {
                r.seconds = seconds;
                r.counters.clear();
                for (const auto &c : run.counters)
                    r.counters[c.first] = c.second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const std::string dir = bench::data_dir();
    std::printf("Generated files in %s\n", dir.c_str());
    const std::vector<bench::bench_file> files = bench::prepare_files(dir);
    if (files.empty()) {
        std::fprintf(stderr, "cannot write the generated files to %s\n", dir.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::measure_open_memory(files);
    bench::register_open_benchmarks(files);
    bench::register_access_benchmarks(files);
    bench::register_render_benchmarks(files);
    bench::register_libass_benchmarks(files);
    recording_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::print_summary(files);
    return 0;
}
