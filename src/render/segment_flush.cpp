// SPDX-License-Identifier: MIT
// Handing out the run being built, and releasing what no run took.
#include "render/line_render.h"

namespace textsubs {

bool flush_segment(textsubs_context *handle, textsubs_line *line, bool *full)
{
    *full = false;
    textsubs_segment &run = handle->segment;
    if (run.text_start == run.text_end)
        return false; // its transforms wait for the next run with text
    textsubs_segment *copy = nullptr;
    if (line->segment_count < TEXTSUBS_MAX_SEGMENTS)
        copy = static_cast<textsubs_segment *>(ZNMalloc(sizeof(textsubs_segment)));
    if (!copy) {
        // The run's text stays in the output with no run listing it.
        *full = true;
        return true;
    }
    *copy = run;
    line->segments[line->segment_count++] = copy;
    if (line->segment_count == TEXTSUBS_MAX_SEGMENTS)
        *full = true;
    run.text_start = run.text_end;
    // They left with the handed-out copy and belong to the caller now: no
    // slot of the run being built may still point at one.
    for (uint32_t i = 0; i < run.transform_count && i < TEXTSUBS_MAX_TRANSFORMS; i++)
        run.transforms[i] = nullptr;
    run.transform_count = 0;
    return true;
}

void release_unlisted_transforms(textsubs_context *handle)
{
    textsubs_segment &run = handle->segment;
    const uint32_t count = run.transform_count < TEXTSUBS_MAX_TRANSFORMS ? run.transform_count
                                                                         : TEXTSUBS_MAX_TRANSFORMS;
    for (uint32_t i = 0; i < count; i++) {
        if (run.transforms[i])
            ZNFree(run.transforms[i]);
        run.transforms[i] = nullptr;
    }
    run.transform_count = 0;
}

} // namespace textsubs
