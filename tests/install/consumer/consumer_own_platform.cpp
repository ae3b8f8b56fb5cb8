// SPDX-License-Identifier: MIT
// The same as consumer.cpp for a host with its own platform: the C++ layer
// without the reference platform, and files of the host's own.
#define TEXTSUBS_HPP_NO_REFERENCE_PLATFORM
#include <cstdio>

#include <textsubs/textsubs.hpp>

#include "own_platform.h"

#ifdef ZN_PLATFORM_REF_H
#error "textsubs.hpp included the reference platform"
#endif

int main(int argc, char **argv)
{
    ZNfile file = argc == 2 ? own_platform_open(argv[1]) : nullptr;
    if (!file)
        return 1;
    int status = 1;
    {
        textsubs::Subtitles subs; // closed at the end of this block, before the file
        if (subs.open(file, textsubs_profile{TEXTSUBS_FORMAT_SRT, 0, 25, 1}) == ZN_OK) {
            std::printf("%u entries\n", unsigned(subs.entry_count()));
            textsubs::Line line;
            for (const textsubs::Entry &entry : subs.entries()) {
                if (line.render(subs, entry) == ZN_OK) {
                    std::printf("first: %s (%u runs)\n", line.text(), unsigned(line.size()));
                    status = 0;
                }
                break;
            }
        }
    }
    own_platform_close(file);
    return status;
}
