// SPDX-License-Identifier: MIT
#include "bench_support.h"

#include <cstdlib>

#include "zn_platform_ref.h"

namespace bench {

std::string data_dir()
{
    const char *dir = std::getenv("TEXTSUBS_BENCH_DATA");
    // An unset variable and an empty one both fall back to the compiled-in default.
    const std::string base = dir && *dir ? dir : TEXTSUBS_BENCH_DEFAULT_DATA;
    // The generator's version is part of the path, so files made under another version number stay
    // apart.
    return base + "/v" + std::to_string(benchgen::GENERATOR_VERSION);
}

std::vector<bench_file> prepare_files(const std::string &dir)
{
    std::vector<bench_file> files;
    for (uint32_t k = 0; k < benchgen::FILE_KIND_COUNT; k++) {
        for (uint32_t n : ENTRY_COUNTS) {
            const benchgen::file_kind kind = benchgen::FILE_KINDS[k].kind;
            const std::string path = benchgen::ensure_generated_file(dir, kind, n);
            // One file that cannot be made drops the whole set: the caller gets an empty vector,
            // not a partial one.
            if (path.empty())
                return {};
            files.push_back({kind, n, path});
        }
    }
    return files;
}

const char *kind_name(benchgen::file_kind kind) { return benchgen::info_of(kind).name; }

uint32_t kind_format(benchgen::file_kind kind) { return benchgen::info_of(kind).format; }

std::string label(const bench_file &f) { return std::string(kind_name(f.kind)) + "/" + std::to_string(f.entries); }

ZNstatus open_handle(ZNfile file, benchgen::file_kind kind, textsubs_context **handle_out)
{
    const textsubs_profile profile = {kind_format(kind), 0, benchgen::MICRODVD_RATE_NUM, benchgen::MICRODVD_RATE_DEN};
    return zntextsubs_open(file, &profile, handle_out);
}

opened_file::opened_file(const bench_file &f)
{
    // A failed open leaves status_ and handle_ at their initial values, so callers check both
    // before using the handle.
    if (ZNOpenFile(f.path.c_str(), &file_) != ZN_OK)
        return;
    status_ = open_handle(file_, f.kind, &handle_);
}

opened_file::~opened_file()
{
    // The handle was opened over the file, so it is closed first.
    if (handle_)
        zntextsubs_close(handle_);
    if (file_)
        ZNCloseFile(file_);
}

uint32_t free_line_runs(textsubs_line *line)
{
    // The blocks are counted before textsubs_free_runs releases them: one for each segment present
    // and one for each of its transforms. Two segments, one of them with three transforms, give 5.
    uint32_t blocks = 0;
    for (uint32_t i = 0; i < line->segment_count && i < TEXTSUBS_MAX_SEGMENTS; i++) {
        const textsubs_segment *s = line->segments[i];
        if (!s)
            continue;
        blocks++;
        for (uint32_t t = 0; t < s->transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++)
            blocks += s->transforms[t] != nullptr;
    }
    textsubs_free_runs(line);
    return blocks;
}

std::map<std::string, result> &results()
{
    // Built on the first call; all callers share and change this one table.
    static std::map<std::string, result> table;
    return table;
}

} // namespace bench
