// SPDX-License-Identifier: MIT
// The same as consumer.c, through the C++ layer.
#include <cstdio>

#include <textsubs.hpp>

// Opens the file named by the one argument, prints the entry count and renders the first entry,
// returning 1 on failure.
int main(int argc, char **argv)
{
    // Declared before subs, so it is destroyed after it.
    textsubs::File file;
    textsubs::Subtitles subs;
    if (argc != 2 || file.open(argv[1]) != ZN_OK ||
        subs.open(file.get(), textsubs_profile{TEXTSUBS_FORMAT_SRT, 0, 25, 1}) != ZN_OK)
        return 1;
    std::printf("%u entries\n", unsigned(subs.entry_count()));
    textsubs::Line line;
    for (const textsubs::Entry &entry : subs.entries()) {
        if (line.render(subs, entry) != ZN_OK)
            return 1;
        std::printf("first: %s (%u runs)\n", line.text(), unsigned(line.size()));
        // Without entries, only the count is printed.
        break;
    }
    return 0;
}
