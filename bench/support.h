// SPDX-License-Identifier: MIT
// What the benchmarks share: where the generated files live, the sizes they
// come in, handles opened on them, and the table of results the summary reads.
#ifndef TEXTSUBS_BENCH_SUPPORT_H
#define TEXTSUBS_BENCH_SUPPORT_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generator/file_set.h"
#include "textsubs.h"
#include "zn_platform.h"

namespace bench {

using benchgen::ENTRY_COUNTS;

// The size whose lines the renderer is measured on.
constexpr uint32_t RENDER_ENTRY_COUNT = 10000;

// Line capacity of the timing scan, which the floor reads with too.
constexpr uint32_t SCAN_LINE_CAPACITY = 128;

using bench_file = benchgen::generated_file;

// Writes (or finds) every generated file; empty on a failure.
std::vector<bench_file> prepare_files(const std::string &dir);

std::string data_dir();

const char *kind_name(benchgen::file_kind kind);
uint32_t kind_format(benchgen::file_kind kind);
std::string label(const bench_file &f);

// A handle opened on a file through the reference platform, closed with it.
class opened_file {
  public:
    explicit opened_file(const bench_file &f);
    ~opened_file();
    opened_file(const opened_file &) = delete;
    opened_file &operator=(const opened_file &) = delete;
    ZNstatus status() const { return status_; }
    textsubs_context *handle() const { return handle_; }

  private:
    ZNfile file_ = nullptr;
    textsubs_context *handle_ = nullptr;
    ZNstatus status_ = ZN_ERROR;
};

ZNstatus open_handle(ZNfile file, benchgen::file_kind kind, textsubs_context **handle_out);

// Frees the runs and transforms a rendered line handed out; returns how many
// blocks that was.
uint32_t free_line_runs(textsubs_line *line);

// Results by benchmark name: seconds per iteration (the fastest repetition)
// and the user counters of that run.
struct result {
    double seconds = 0;
    std::map<std::string, double> counters;
};
std::map<std::string, result> &results();

} // namespace bench

#endif
