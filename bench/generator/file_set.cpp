// SPDX-License-Identifier: MIT
#include "file_set.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace benchgen {

std::vector<generated_file> generated_files(const std::string &dir, const std::vector<uint32_t> &entry_counts)
{
    std::vector<generated_file> files;
    // Sizes vary fastest: {1000, 10000} gives the first kind at 1000, then at 10000, before the
    // second kind starts.
    for (uint32_t k = 0; k < FILE_KIND_COUNT; k++) {
        for (uint32_t n : entry_counts) {
            std::string path = ensure_generated_file(dir, FILE_KINDS[k].kind, n);
            // One failure discards the whole list, so callers get no partial set; files already
            // written stay in dir.
            if (path.empty())
                return {};
            files.push_back({FILE_KINDS[k].kind, n, std::move(path)});
        }
    }
    return files;
}

bool read_file_arguments(int argc, char **argv, std::string &dir, std::vector<uint32_t> &entry_counts)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [ENTRIES...]\n", argv[0]);
        return false;
    }
    dir = argv[1];
    // Sizes left in the caller's vector would otherwise be kept and stop the empty test below from
    // choosing ENTRY_COUNTS.
    entry_counts.clear();
    for (int i = 2; i < argc; i++)
        entry_counts.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (entry_counts.empty())
        entry_counts.assign(std::begin(ENTRY_COUNTS), std::end(ENTRY_COUNTS));
    return true;
}

} // namespace benchgen
