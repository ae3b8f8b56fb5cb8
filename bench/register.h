// SPDX-License-Identifier: MIT
// The groups of benchmarks, each registered over the generated files.
#ifndef TEXTSUBS_BENCH_REGISTER_H
#define TEXTSUBS_BENCH_REGISTER_H

#include <vector>

#include "support.h"

namespace bench {

void register_open_benchmarks(const std::vector<bench_file> &files);
void register_access_benchmarks(const std::vector<bench_file> &files);
void register_render_benchmarks(const std::vector<bench_file> &files);
void register_libass_benchmarks(const std::vector<bench_file> &files);

// The SubStation files measured beside libass: every shape, the larger sizes.
constexpr uint32_t LIBASS_MIN_ENTRIES = 10000;
bool compared_with_libass(const bench_file &f);

// Peak memory of open for every file, measured once and printed.
void measure_open_memory(const std::vector<bench_file> &files);

// The ratio table after the run, from results().
void print_summary(const std::vector<bench_file> &files);

} // namespace bench

#endif
