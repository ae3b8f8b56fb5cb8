// SPDX-License-Identifier: MIT
// Command-line options of textsubs-dump.
#ifndef TEXTSUBS_DUMP_OPTIONS_H
#define TEXTSUBS_DUMP_OPTIONS_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dump {

struct frame_rate {
    uint32_t num = 0;
    uint32_t den = 0;
};

struct options {
    bool json = false;
    bool html = false;
    std::string output_dir; // -o, for --html pages
    bool raw = false;
    bool has_format = false;
    uint32_t format = 0;
    bool has_rate = false;
    frame_rate rate;
    bool has_at = false; // the entries on screen at at_ms
    uint32_t at_ms = 0;
    bool has_seek = false; // the entry that seeking to seek_ms and reading gives
    uint32_t seek_ms = 0;
    std::string charset = "auto"; // --charset: a name iconv knows, or auto
    bool has_png = false; // the frame on screen at png_ms, drawn into output_dir as a PNG file
    uint32_t png_ms = 0;
    uint32_t png_width = 0, png_height = 0; // --size; 0: the script's frame
    std::string png_font; // --font: the default font's file
    bool no_system_fonts = false;
    std::vector<std::string> files;
};

enum class parse_result { run, help, version, usage_error };

// Reads argv into opts; on a usage error, error says what is wrong.
parse_result parse_options(int argc, char **argv, options &opts, std::string &error);

void print_usage(std::FILE *out);

// "25", "24000/1001" or "23.976"; false for anything else or a zero rate.
bool parse_rate(const std::string &text, frame_rate &rate);

} // namespace dump

#endif
