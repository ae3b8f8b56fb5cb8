// SPDX-License-Identifier: MIT
// Karaoke tags: each starts a syllable at the karaoke clock and moves the
// clock on by its duration. The kind follows the name as written.
#include "base/decimal.h"
#include "base/literals.h"
#include "render/ssa_tags.h"

namespace textsubs {

namespace {

constexpr uint32_t MS_PER_CENTISECOND = 10;
constexpr char FILL_TWO_LETTER[] = "kf";
constexpr char INSTANT_ONE_LETTER = 'k';

// Inline: it is most of both handlers.
__attribute__((always_inline)) inline void start_syllable(tag_context &c, const tag_text &tag, uint32_t kind)
{
    uint32_t centiseconds = 0;
    read_uint32(tag.argument, &centiseconds);
    textsubs_segment &run = c.handle->segment;
    run.karaoke_start = c.handle->karaoke_clock;
    c.handle->karaoke_clock += MS_PER_CENTISECOND * centiseconds;
    run.karaoke_end = c.handle->karaoke_clock;
    run.karaoke_on = 1;
    run.karaoke_kind = kind;
}

} // namespace

// "kf" in lower case fills; "ko" in any case, and "kf" with an upper-case
// letter, outline.
void karaoke_two_letter(tag_context &c, const tag_text &tag)
{
    const bool fill = begins_with(tag.name, FILL_TWO_LETTER, literal_length(FILL_TWO_LETTER));
    start_syllable(c, tag, fill ? KARAOKE_FILL : KARAOKE_OUTLINE);
}

// "k" is instant, "K" fills.
void karaoke_one_letter(tag_context &c, const tag_text &tag)
{
    start_syllable(c, tag, tag.name[0] == INSTANT_ONE_LETTER ? KARAOKE_INSTANT : KARAOKE_FILL);
}

} // namespace textsubs
