// SPDX-License-Identifier: MIT
// Large, realistic subtitle files of every kind the library reads, the same
// bytes for the same kind, size and seed on every machine.
#ifndef TEXTSUBS_BENCH_SUBTITLE_FILES_H
#define TEXTSUBS_BENCH_SUBTITLE_FILES_H

#include <cstdint>
#include <string>

namespace benchgen {

enum class file_kind {
    srt_lf,          // SubRip, LF line ends, multi-line entries, some HTML-style tags
    srt_crlf,        // the same entries with CR LF line ends
    srt_shuffled,    // SubRip whose entries are out of time order (seek's linear walk)
    ass_in_order,    // ASS, ten styles, events in time order
    ass_shuffled,    // the same events in a random order
    ass_reversed,    // the same events latest first
    ass_karaoke,     // ASS, every line sung: about twenty \k and \t tags each
    microdvd,        // MicroDVD at 25 frames per second, | line breaks, {y:i} codes
    sami,            // SAMI, one SYNC block per entry, some over two lines
};

struct file_kind_info {
    file_kind kind;
    const char *name;      // file stem, also the benchmark label
    const char *extension; // what other readers recognise the format by
    uint32_t format;       // TEXTSUBS_FORMAT_*
};

extern const file_kind_info FILE_KINDS[];
extern const uint32_t FILE_KIND_COUNT;

const file_kind_info &info_of(file_kind kind);

// Frame rate the MicroDVD files are written at.
constexpr uint32_t MICRODVD_RATE_NUM = 25;
constexpr uint32_t MICRODVD_RATE_DEN = 1;

constexpr uint64_t DEFAULT_SEED = 20261222;

// The whole file: `entries` timing entries (dialogue events, SYNC blocks).
std::string subtitle_file(file_kind kind, uint32_t entries, uint64_t seed = DEFAULT_SEED);

// Changes whenever the generator writes different bytes, so that files of
// an older generator are never taken for the current ones.
constexpr uint32_t GENERATOR_VERSION = 1;

// "<dir>/<name>-<entries>.<extension>", written unless a file of that name
// is already there (keep each generator version in a folder of its own).
// Empty on a write failure.
std::string generated_file_path(const std::string &dir, file_kind kind, uint32_t entries);
std::string ensure_generated_file(const std::string &dir, file_kind kind, uint32_t entries);

} // namespace benchgen

#endif
