// SPDX-License-Identifier: MIT
// Spreading the time of a fill-karaoke syllable over the runs it was split
// into, in proportion to their byte lengths.
#include "render/line_render.h"

using namespace textsubs;

namespace {

// Before any fill run: no run ends at this instant's "previous end".
constexpr uint32_t NO_PREVIOUS_END = 0xFFFFFFFFu;

uint32_t byte_length(const textsubs_segment &run) { return run.text_end - run.text_start; }

bool same_syllable(const textsubs_segment &run, uint32_t start, uint32_t end)
{
    return run.karaoke_kind == KARAOKE_FILL && run.karaoke_start == start && run.karaoke_end == end;
}

// The bytes of the run at first and of the runs right after it that are
// pieces of the same syllable.
uint32_t group_total(textsubs_line *line, uint32_t first, uint32_t count)
{
    const uint32_t start = line->segments[first]->karaoke_start;
    const uint32_t end = line->segments[first]->karaoke_end;
    uint32_t total = 0;
    for (uint32_t i = first; i < count && same_syllable(*line->segments[i], start, end); i++)
        total += byte_length(*line->segments[i]);
    return total;
}

// start + offset × duration / total, the product in 64 bits so that a long
// group over a long syllable cannot wrap it.
uint32_t share_point(uint32_t start, uint32_t offset, uint32_t duration, uint32_t total)
{
    return start + uint32_t(uint64_t(offset) * duration / total);
}

} // namespace

// A fill run whose end equals the previous fill run's end continues that
// group, with its total and offset, even across runs of other kinds.
void textsubs::spread_fill_karaoke(textsubs_line *line)
{
    const uint32_t count = line->segment_count < TEXTSUBS_MAX_SEGMENTS ? line->segment_count : TEXTSUBS_MAX_SEGMENTS;
    uint32_t previous_end = NO_PREVIOUS_END;
    uint32_t total = 0;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < count; i++) {
        textsubs_segment &run = *line->segments[i];
        if (run.karaoke_kind != KARAOKE_FILL)
            continue;
        const uint32_t start = run.karaoke_start;
        const uint32_t end = run.karaoke_end;
        if (end != previous_end) {
            total = group_total(line, i, count);
            offset = 0;
        }
        previous_end = end;
        if (total == 0)
            continue;
        const uint32_t duration = end - start;
        run.karaoke_start = share_point(start, offset, duration, total);
        offset += byte_length(run);
        run.karaoke_end = share_point(start, offset, duration, total);
    }
}

extern "C" TEXTSUBS_API ZNstatus fix_fill_karaoke(textsubs_context *, textsubs_line *line)
{
    spread_fill_karaoke(line);
    return ZN_OK;
}
