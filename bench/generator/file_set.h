// SPDX-License-Identifier: MIT
// The generated files a benchmark program works over: every kind at each
// size, and the DIR [ENTRIES...] arguments that choose the folder and sizes.
#ifndef TEXTSUBS_BENCH_FILE_SET_H
#define TEXTSUBS_BENCH_FILE_SET_H

#include <cstdint>
#include <string>
#include <vector>

#include "subtitle_files.h"

namespace benchgen {

// The sizes, in entries, each kind comes in unless a program is told others.
constexpr uint32_t ENTRY_COUNTS[] = {1000, 10000, 100000};

struct generated_file {
    file_kind kind;
    uint32_t entries;
    std::string path;
};

// Every kind at every size, kind by kind, written into dir unless already
// there; empty when a file cannot be written.
std::vector<generated_file> generated_files(const std::string &dir, const std::vector<uint32_t> &entry_counts);

// "PROGRAM DIR [ENTRIES...]": the folder and the sizes (ENTRY_COUNTS when
// none is given). False, after the usage line on stderr, without DIR.
bool read_file_arguments(int argc, char **argv, std::string &dir, std::vector<uint32_t> &entry_counts);

} // namespace benchgen

#endif
