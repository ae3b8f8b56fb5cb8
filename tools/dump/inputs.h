// SPDX-License-Identifier: MIT
// The inputs given on the command line, files or standard input ("-"), and
// the format each is read as: --format, else the file name's extension,
// else what the content looks like.
#ifndef TEXTSUBS_DUMP_INPUTS_H
#define TEXTSUBS_DUMP_INPUTS_H

#include <string>
#include <vector>

#include "charset.h"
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
    textsubs_charset::decoded_text decoded; // after decode(): the charset and, converted, the text

    bool is_stdin() const { return path == STDIN_PATH; }
    // Loads the bytes (standard input is loaded from the start); false when
    // they cannot be read.
    bool load();
    // Loads and decodes the bytes as charset ("auto": detects) once; false
    // with problem set when they cannot be read or decoded.
    bool decode(const std::string &charset, std::string &problem);
    // The text the library reads: the decoded text, or the bytes themselves
    // when they are UTF-8 already (or not decoded yet).
    const unsigned char *text() const;
    size_t text_size() const;

  private:
    bool decode_tried_ = false;
    bool decode_ok_ = false;
    std::string decode_problem_;
};

// Builds the inputs and gives each its format; on a usage error (no
// format fits, "-" given twice) false with the input's path and the problem.
// A note on stderr says which format the content gave.
bool resolve_inputs(const options &opts, std::vector<input> &inputs, std::string &path, std::string &problem);

// Decodes the input as charset, then opens it as a host would: a file in
// UTF-8 through the platform, standard input and decoded text as the
// platform's memory file over the text.
ZNstatus open_input(input &in, const std::string &charset, textsubs::File &file, std::string &problem);

} // namespace dump

#endif
