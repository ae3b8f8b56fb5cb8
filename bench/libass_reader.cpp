// SPDX-License-Identifier: MIT
#include "libass_reader.h"

#include <ass/ass.h>

#include <string>
#include <vector>

namespace bench {

namespace {

// Counts the events libass reads from a script, using one library instance created on first use
// and kept afterwards. Call libass_start first and read only once it has returned true, because
// the reader uses the same instance.
void quiet(int, const char *, va_list, void *) {}

ASS_Library *library()
{
    static ASS_Library *started = [] {
        ASS_Library *l = ass_library_init();
        if (l)
            ass_set_message_cb(l, quiet, nullptr);
        return l;
    }();
    return started;
}

} // namespace

bool libass_start() { return library() != nullptr; }

int libass_read_events(const char *path)
{
    // ass_read_file takes a mutable name.
    std::vector<char> name(path, path + std::char_traits<char>::length(path) + 1);
    ASS_Track *track = ass_read_file(library(), name.data(), nullptr);
    if (!track)
        return -1;
    // Copied out first, since the count is stored in the track being freed.
    const int events = track->n_events;
    ass_free_track(track);
    return events;
}

} // namespace bench
