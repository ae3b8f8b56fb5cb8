// SPDX-License-Identifier: MIT
#include "shaping.h"

#include "memory.h"

namespace tsdraw {

namespace {

// Characters on each side of a run that HarfBuzz keeps as its context.
constexpr uint32_t CONTEXT = 5;

// Below this, Latin letters and symbols without combining marks: shaped
// by the default shaper, which does not read the context.
constexpr uint32_t FIRST_CONTEXTUAL = 0x0300;

// Puts into the key what the shaping depends on. Context is included only when the run or its
// surroundings hold a character from FIRST_CONTEXTUAL up, so a plain Latin word shares one entry
// wherever it stands.
void run_key(Key &key, const ShapeRequest &r)
{
    // Near the line's ends there is less context: a run from 2 to 6 in a line of 9 has 2 before
    // and 3 after.
    uint32_t before = r.begin < CONTEXT ? r.begin : CONTEXT;
    uint32_t after = r.length - r.end < CONTEXT ? r.length - r.end : CONTEXT;
    bool contextual = false;
    for (uint32_t i = r.begin - before; i < r.end + after && !contextual; i++)
        contextual = r.text[i] >= FIRST_CONTEXTUAL;
    if (!contextual)
        before = after = 0;
    key.clear();
    key.put('H');
    key.put(r.face_index);
    key.put(r.rtl);
    key.put(r.feature_count);
    for (unsigned i = 0; i < r.feature_count; i++)
        key.put(r.features[i]);
    // The lengths keep apart equal characters that are split differently between context and run.
    key.put(before);
    key.put(after);
    key.put(r.end - r.begin);
    key.add(r.text + r.begin - before, size_t(r.end - r.begin + before + after) * sizeof(uint32_t));
}

void free_run(void *run) { release(run); }

} // namespace

ShapedRun *shape_run(Cache *cache, Key &key, hb_buffer_t *buffer, const ShapeRequest &r)
{
    if (cache) {
        run_key(key, r);
        if (ShapedRun *hit = static_cast<ShapedRun *>(cache->find(key)))
            return hit;
    }
    hb_buffer_clear_contents(buffer);
    // The whole line is passed with the run's range so that HarfBuzz sees the neighbours. Clusters
    // then index the line, hence the subtraction of r.begin below.
    hb_buffer_add_codepoints(buffer, r.text, int(r.length), r.begin, int(r.end - r.begin));
    hb_buffer_set_direction(buffer, r.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(r.face->hb, buffer, r.features, r.feature_count);
    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Header and glyphs share one block, so a single release frees both.
    const size_t bytes = sizeof(ShapedRun) + array_bytes(count, sizeof(ShapedGlyph));
    ShapedRun *run = bytes == SIZE_MAX ? nullptr : static_cast<ShapedRun *>(allocate(bytes));
    if (!run)
        return nullptr;
    run->count = count;
    // Without a cache or a key that fits, the caller has to release the run.
    run->owned = !cache || key.overflow();
    ShapedGlyph *g = run->glyphs();
    for (unsigned i = 0; i < count; i++)
        g[i] = ShapedGlyph{info[i].codepoint, info[i].cluster - r.begin, pos[i].x_advance, pos[i].x_offset,
                           pos[i].y_offset};
    if (!run->owned && !cache->insert(key, run, bytes, free_run))
        return nullptr;
    return run;
}

} // namespace tsdraw
