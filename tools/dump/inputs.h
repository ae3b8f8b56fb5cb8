// SPDX-License-Identifier: MIT
// The inputs given on the command line, files or standard input ("-"), and
// the format each is read as: --format, else the file name's extension,
// else what the content looks like.
#ifndef TEXTSUBS_DUMP_INPUTS_H
#define TEXTSUBS_DUMP_INPUTS_H

#include <string>
#include <vector>

#include "file_bytes.h"
#include "options.h"
#include "textsubs.hpp"

namespace dump {

constexpr const char STDIN_PATH[] = "-";

struct input {
    std::string path;
    uint32_t format = 0;
    file_bytes bytes;       // loaded when the content is needed
    std::string read_error; // why the bytes could not be loaded

    bool is_stdin() const { return path == STDIN_PATH; }
    // Loads the bytes (standard input is loaded from the start); false when
    // they cannot be read.
    bool load();
};

// Builds the inputs and gives each its format; on a usage error (no
// format fits, "-" given twice) false with the input's path and the problem.
// A note on stderr says which format the content gave.
bool resolve_inputs(const options &opts, std::vector<input> &inputs, std::string &path, std::string &problem);

// Opens the input as a host would: a file through the platform, standard
// input as the platform's memory file over its bytes.
ZNstatus open_input(input &in, textsubs::File &file, std::string &problem);

} // namespace dump

#endif
