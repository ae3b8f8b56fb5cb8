// SPDX-License-Identifier: MIT
// libass's script reader, kept in a file of its own: its header and
// textsubs.h define some of the same macro names.
#ifndef TEXTSUBS_BENCH_LIBASS_READER_H
#define TEXTSUBS_BENCH_LIBASS_READER_H

namespace bench {

// Starts libass once, its messages silenced; false when it cannot start.
bool libass_start();

// ass_read_file on the path, the track freed again; the events it read, or
// -1 when it read no track.
int libass_read_events(const char *path);

} // namespace bench

#endif
