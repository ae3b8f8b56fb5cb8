// SPDX-License-Identifier: MIT
// Independent handles used on four threads at once: each thread opens a
// different sample file, reads and renders every entry and closes it, many
// times over, and must get what a run on one thread gets. Built with
// ThreadSanitizer by the test script, where any data race fails the run.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "textsubs.h"
#include "zn_platform_ref.h"

namespace {

constexpr int THREADS = 4;
constexpr int ROUNDS = 100;
constexpr uint32_t OUTPUT_SIZE = 1024;

struct sample {
    const char *file;
    uint32_t format;
};

// One file a thread, each in its own format.
const sample SAMPLES[THREADS] = {
    {"sample.srt", TEXTSUBS_FORMAT_SRT},
    {"sample.ass", TEXTSUBS_FORMAT_ASS},
    {"sample.ssa", TEXTSUBS_FORMAT_SSA},
    {"sample.smi", TEXTSUBS_FORMAT_SAMI},
};

// Appends what a host would draw of one entry: its times, the output text
// and each run's extent, colour and font.
void describe_rendering(textsubs_context *h, const textsubs_raw_entry &raw, std::string *out)
{
    char text[TEXTSUBS_MAX_ENTRY_CHARS + 1];
    std::snprintf(text, sizeof text, "%s", raw.text);
    char rendered[OUTPUT_SIZE];
    textsubs_line line;
    std::memset(&line, 0, sizeof line);
    char row[160];
    if (zntextsubs_process_line(h, text, rendered, OUTPUT_SIZE, &line, 0, raw.start_ms, raw.end_ms) != ZN_OK) {
        *out += "render failed\n";
        return;
    }
    std::snprintf(row, sizeof row, "%u-%u %s |", raw.start_ms, raw.end_ms, line.style.font_name);
    *out += row;
    *out += rendered;
    for (uint32_t i = 0; i < line.segment_count; i++) {
        const textsubs_segment *run = line.segments[i];
        std::snprintf(row, sizeof row, "|%u-%u %08x %s", run->text_start, run->text_end, run->state.primary_colour,
                      run->state.font_name ? run->state.font_name : "-");
        *out += row;
    }
    *out += "\n";
    textsubs_free_runs(&line);
}

// Opens, reads and renders one file; the description of everything seen.
std::string read_all(const std::string &path, uint32_t format)
{
    std::string out;
    ZNfile file = nullptr;
    if (ZNOpenFile(path.c_str(), &file) != ZN_OK)
        return "cannot open " + path;
    const textsubs_profile profile = {format, 0, 25, 1};
    textsubs_context *h = nullptr;
    if (zntextsubs_open(file, &profile, &h) == ZN_OK) {
        uint32_t end = 0;
        textsubs_raw_entry raw;
        while (zntextsubs_next_entry(h, &end) == ZN_OK && zntextsubs_get_current_entry(h, &raw) == ZN_OK)
            describe_rendering(h, raw, &out);
    } else {
        out = "open failed";
    }
    zntextsubs_close(h);
    ZNCloseFile(file);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAMPLES_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::string expected[THREADS];
    for (int i = 0; i < THREADS; i++) {
        expected[i] = read_all(dir + "/" + SAMPLES[i].file, SAMPLES[i].format);
        if (expected[i].find('\n') == std::string::npos) {
            std::fprintf(stderr, "%s: nothing rendered: %s\n", SAMPLES[i].file, expected[i].c_str());
            return 1;
        }
    }
    int mismatches[THREADS] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; i++) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < ROUNDS; round++) {
                if (read_all(dir + "/" + SAMPLES[i].file, SAMPLES[i].format) != expected[i])
                    mismatches[i]++;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    int failed = 0;
    for (int i = 0; i < THREADS; i++) {
        if (mismatches[i]) {
            std::fprintf(stderr, "%s: %d of %d rounds differ from the single-threaded run\n", SAMPLES[i].file,
                         mismatches[i], ROUNDS);
            failed = 1;
        }
    }
    std::printf("%d threads x %d rounds: %s\n", THREADS, ROUNDS, failed ? "mismatch" : "same as one thread");
    return failed;
}
