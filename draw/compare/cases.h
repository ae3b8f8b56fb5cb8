// SPDX-License-Identifier: MIT
// The comparison's scripts: every .ass file of a folder, each naming the
// times to draw in a comment line of its [Script Info] ("; frames: 500 1500").
#ifndef TEXTSUBS_DRAW_COMPARE_CASES_H
#define TEXTSUBS_DRAW_COMPARE_CASES_H

#include <cstdint>
#include <string>
#include <vector>

namespace compare {

struct compare_case {
    std::string name;  // the file name without .ass
    std::string bytes; // the script
    std::vector<uint32_t> times_ms;
};

// The cases of a folder in name order; false (with the reason) when the
// folder or a file cannot be read or a file names no frame.
bool load_cases(const std::string &folder, std::vector<compare_case> &cases, std::string &error);

} // namespace compare

#endif
