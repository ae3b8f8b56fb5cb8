// SPDX-License-Identifier: MIT
// The host's side of reading and rendering that several benchmark programs
// share: every entry read in time order, and the runs of a line freed.
#ifndef TEXTSUBS_BENCH_ENTRY_WALKS_H
#define TEXTSUBS_BENCH_ENTRY_WALKS_H

#include <stdint.h>

#include "textsubs.h"

// Every entry in time order, as playback from the start reads them; the
// bytes of raw text read. Kept out of line and unmangled so that callgrind
// reports it on its own.
extern "C" uint64_t textsubs_bench_read_in_time_order(textsubs_context *h);

// Frees the runs of a rendered line and the transforms they list, as the
// host owns them; the number of runs freed.
uint32_t free_runs(textsubs_line *line);

#endif
