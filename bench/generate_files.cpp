// SPDX-License-Identifier: MIT
// Writes the benchmarks' generated files to a folder and lists them, one a
// line: the format code, the entry count and the path.
//   textsubs_bench_generate DIR [ENTRIES...]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "generator/subtitle_files.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [ENTRIES...]\n", argv[0]);
        return 2;
    }
    std::vector<uint32_t> counts;
    for (int i = 2; i < argc; i++)
        counts.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (counts.empty())
        counts = {1000, 10000, 100000};
    for (uint32_t k = 0; k < benchgen::FILE_KIND_COUNT; k++) {
        for (uint32_t n : counts) {
            const std::string path = benchgen::ensure_generated_file(argv[1], benchgen::FILE_KINDS[k].kind, n);
            if (path.empty()) {
                std::fprintf(stderr, "cannot write into %s\n", argv[1]);
                return 1;
            }
            std::printf("%s %u %u %s\n", benchgen::FILE_KINDS[k].name, benchgen::FILE_KINDS[k].format, n,
                        path.c_str());
        }
    }
    return 0;
}
