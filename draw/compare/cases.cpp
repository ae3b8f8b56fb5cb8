// SPDX-License-Identifier: MIT
#include "cases.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>

namespace compare {

namespace {

// Arrays rather than pointers, so that sizeof gives the length; it counts the terminator, hence
// the "- 1" at each use.
constexpr const char FRAMES_KEY[] = "; frames:";
constexpr const char SUFFIX[] = ".ass";

// Reads the first line that holds the key: "; frames: 500 1500" gives 500 and 1500. Without the
// key the list is empty, which load_cases reports as an error.
std::vector<uint32_t> frame_times(const std::string &bytes)
{
    std::vector<uint32_t> times;
    const size_t at = bytes.find(FRAMES_KEY);
    if (at == std::string::npos)
        return times;
    const size_t end = bytes.find('\n', at);
    // When the key is on a last line without a newline, end is npos and the length is huge; substr
    // cuts it to the end of the text.
    std::istringstream list(bytes.substr(at + sizeof FRAMES_KEY - 1, end - at - (sizeof FRAMES_KEY - 1)));
    // Stops at the first thing that is not a number; a carriage return before the newline counts
    // as white space.
    for (uint32_t t; list >> t;)
        times.push_back(t);
    return times;
}

// The name must be longer than the suffix, so a file called just ".ass" is no case.
bool ends_with(const std::string &s, const char *suffix, size_t n)
{
    return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

} // namespace

bool load_cases(const std::string &folder, std::vector<compare_case> &cases, std::string &error)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir) {
        error = "cannot read the folder " + folder;
        return false;
    }
    std::vector<std::string> names;
    while (const dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        if (ends_with(name, SUFFIX, sizeof SUFFIX - 1))
            names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the reports the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        compare_case c{name.substr(0, name.size() - (sizeof SUFFIX - 1)), bytes.str(), {}};
        c.times_ms = frame_times(c.bytes);
        // One bad file fails the whole load, though the cases before it are already in the list.
        if (!in || c.times_ms.empty()) {
            error = name + ": unreadable, or no \"" + FRAMES_KEY + "\" line";
            return false;
        }
        cases.push_back(std::move(c));
    }
    if (cases.empty()) {
        error = "no .ass file in " + folder;
        return false;
    }
    return true;
}

} // namespace compare
