// SPDX-License-Identifier: MIT
// Writes the benchmarks' generated files to a folder and lists them, one a
// line: the format code, the entry count and the path.
//   textsubs_bench_generate DIR [ENTRIES...]
#include <cstdio>

#include "generator/file_set.h"

int main(int argc, char **argv)
{
    std::string dir;
    std::vector<uint32_t> counts;
    if (!benchgen::read_file_arguments(argc, argv, dir, counts))
        return 2;
    const std::vector<benchgen::generated_file> files = benchgen::generated_files(dir, counts);
    if (files.empty()) {
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
        return 1;
    }
    for (const benchgen::generated_file &f : files) {
        const benchgen::file_kind_info &kind = benchgen::info_of(f.kind);
        std::printf("%s %u %u %s\n", kind.name, kind.format, f.entries, f.path.c_str());
    }
    return 0;
}
