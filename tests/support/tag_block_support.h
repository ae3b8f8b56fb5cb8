// SPDX-License-Identifier: MIT
// Reading single override blocks in tests: a handle whose run being built
// and line record are seeded with known values, a copy of each block that
// stays alive for the test (font names point into it), and a snapshot of
// everything a block may change, compared field by field.
#ifndef TEXTSUBS_TAG_BLOCK_SUPPORT_H
#define TEXTSUBS_TAG_BLOCK_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/render_support.h"
#include "support/test_support.h"

namespace testsupport {

// What a block can change: the target state, the line record's placement,
// the segment's karaoke fields and transforms, and the karaoke clock.
struct TagSnapshot {
    textsubs_run_state state;
    uint32_t halign, valign, wrap_style;
    uint8_t has_pos;
    int32_t pos_x, pos_y;
    uint8_t has_move;
    int32_t move_x1, move_y1, move_x2, move_y2;
    uint32_t move_t1, move_t2;
    uint8_t has_fade;
    uint32_t fade_a1, fade_a2, fade_a3, fade_t1, fade_t2, fade_t3, fade_t4;
    uint8_t karaoke_on;
    uint32_t karaoke_kind, karaoke_start, karaoke_end;
    uint32_t transform_count;
    uint32_t clock;
};

#define TEXTSUBS_SAME_FIELD(field) EXPECT_EQ(want.field, got.field) << #field
inline void expect_same_state(const textsubs_run_state &want, const textsubs_run_state &got)
{
    TEXTSUBS_SAME_FIELD(t1);
    TEXTSUBS_SAME_FIELD(t2);
    TEXTSUBS_SAME_FIELD(flags);
    TEXTSUBS_SAME_FIELD(primary_colour);
    TEXTSUBS_SAME_FIELD(secondary_colour);
    TEXTSUBS_SAME_FIELD(outline_colour);
    TEXTSUBS_SAME_FIELD(back_colour);
    TEXTSUBS_SAME_FIELD(font_name);
    TEXTSUBS_SAME_FIELD(font_size);
    TEXTSUBS_SAME_FIELD(border);
    TEXTSUBS_SAME_FIELD(shadow);
    TEXTSUBS_SAME_FIELD(scale_x);
    TEXTSUBS_SAME_FIELD(scale_y);
    TEXTSUBS_SAME_FIELD(spacing);
    TEXTSUBS_SAME_FIELD(rotate_x);
    TEXTSUBS_SAME_FIELD(rotate_y);
    TEXTSUBS_SAME_FIELD(rotate_z);
}

inline void expect_same(const TagSnapshot &want, const TagSnapshot &got)
{
    expect_same_state(want.state, got.state);
    TEXTSUBS_SAME_FIELD(halign);
    TEXTSUBS_SAME_FIELD(valign);
    TEXTSUBS_SAME_FIELD(wrap_style);
    TEXTSUBS_SAME_FIELD(has_pos);
    TEXTSUBS_SAME_FIELD(pos_x);
    TEXTSUBS_SAME_FIELD(pos_y);
    TEXTSUBS_SAME_FIELD(has_move);
    TEXTSUBS_SAME_FIELD(move_x1);
    TEXTSUBS_SAME_FIELD(move_y1);
    TEXTSUBS_SAME_FIELD(move_x2);
    TEXTSUBS_SAME_FIELD(move_y2);
    TEXTSUBS_SAME_FIELD(move_t1);
    TEXTSUBS_SAME_FIELD(move_t2);
    TEXTSUBS_SAME_FIELD(has_fade);
    TEXTSUBS_SAME_FIELD(fade_a1);
    TEXTSUBS_SAME_FIELD(fade_a2);
    TEXTSUBS_SAME_FIELD(fade_a3);
    TEXTSUBS_SAME_FIELD(fade_t1);
    TEXTSUBS_SAME_FIELD(fade_t2);
    TEXTSUBS_SAME_FIELD(fade_t3);
    TEXTSUBS_SAME_FIELD(fade_t4);
    TEXTSUBS_SAME_FIELD(karaoke_on);
    TEXTSUBS_SAME_FIELD(karaoke_kind);
    TEXTSUBS_SAME_FIELD(karaoke_start);
    TEXTSUBS_SAME_FIELD(karaoke_end);
    TEXTSUBS_SAME_FIELD(transform_count);
    TEXTSUBS_SAME_FIELD(clock);
}
#undef TEXTSUBS_SAME_FIELD

// A block and what it changes in the snapshot taken before it; the block
// copy is passed so that a case can name a place inside it.
struct TagCase {
    const char *block;
    std::function<void(TagSnapshot &, const char *copy)> change;
};

class TagBlockTest : public LibraryTest {
  protected:
    static constexpr uint32_t LINE_START = 5000;
    static constexpr uint32_t LINE_END = 8000;
    static constexpr uint32_t WHITE = 0xFFFFFFFFu;
    static constexpr uint32_t SECONDARY = 0xFF00FFFFu;
    static constexpr uint32_t OUTLINE = 0xFF000000u;
    static constexpr uint32_t BACK = 0x80000000u;
    static constexpr uint8_t SEEDED_FLAGS = STYLE_FLAG_REGULAR | STYLE_FLAG_UNDERLINE;

    TagBlockTest() : line_(new textsubs_line()) {}

    void SetUp() override
    {
        LibraryTest::SetUp();
        seed();
    }

    void TearDown() override
    {
        free_transforms();
        LibraryTest::TearDown();
    }

    // The run being built, line record and clock as a line starting at 5000
    // and ending at 8000 has them before its first block.
    void seed()
    {
        free_transforms();
        textsubs_segment &run = handle_->segment;
        std::memset(&run, 0, sizeof run);
        run.state.flags = SEEDED_FLAGS;
        run.state.primary_colour = WHITE;
        run.state.secondary_colour = SECONDARY;
        run.state.outline_colour = OUTLINE;
        run.state.back_colour = BACK;
        run.state.font_name = handle_->base_style.font_name;
        run.state.font_size = 20;
        run.state.border = 2;
        run.state.shadow = 1;
        run.state.scale_x = 100;
        run.state.scale_y = 100;
        run.karaoke_kind = KARAOKE_INSTANT;
        handle_->karaoke_clock = LINE_START;
        std::memset(line_.get(), 0, sizeof(textsubs_line));
        line_->style = handle_->base_style;
        line_->style.halign = ALIGN_CENTER;
        line_->style.valign = VALIGN_BOTTOM;
    }

    // Parses a copy of the block that lives as long as the test.
    char *parse(const std::string &block, uint8_t in_transform = 0)
    {
        blocks_.emplace_back(block.begin(), block.end());
        blocks_.back().push_back('\0');
        char *copy = blocks_.back().data();
        EXPECT_EQ(parse_ssa_tags(handle_.get(), copy, line_.get(), in_transform, LINE_START, LINE_END), ZN_OK);
        return copy;
    }

    TagSnapshot snapshot() const
    {
        const textsubs_segment &run = handle_->segment;
        const textsubs_line &l = *line_;
        return TagSnapshot{run.state,   l.style.halign, l.style.valign, l.wrap_style,       l.has_pos,
                           l.pos_x,     l.pos_y,        l.has_move,     l.move_x1,          l.move_y1,
                           l.move_x2,   l.move_y2,      l.move_t1,      l.move_t2,          l.has_fade,
                           l.fade_a1,   l.fade_a2,      l.fade_a3,      l.fade_t1,          l.fade_t2,
                           l.fade_t3,   l.fade_t4,      run.karaoke_on, run.karaoke_kind,   run.karaoke_start,
                           run.karaoke_end, run.transform_count, handle_->karaoke_clock};
    }

    // Each block from a fresh seed changes exactly what its case says.
    void run_cases(const std::vector<TagCase> &cases)
    {
        for (const TagCase &c : cases) {
            SCOPED_TRACE(c.block);
            seed();
            TagSnapshot want = snapshot();
            const char *copy = parse(c.block);
            c.change(want, copy);
            expect_same(want, snapshot());
        }
    }

    // The transform records the run being built holds, oldest first.
    const textsubs_run_state &transform(uint32_t i) const { return *handle_->segment.transforms[i]; }

    void free_transforms()
    {
        textsubs_segment &run = handle_->segment;
        for (uint32_t i = 0; i < run.transform_count && i < TEXTSUBS_MAX_TRANSFORMS; i++)
            ZNFree(run.transforms[i]);
        run.transform_count = 0;
    }

    textsubs_context *handle() const { return handle_.get(); }
    textsubs_line &line() { return *line_; }
    textsubs_segment &run() { return handle_->segment; }

  private:
    BareHandle handle_{TEXTSUBS_FORMAT_ASS};
    std::unique_ptr<textsubs_line> line_;
    std::deque<std::vector<char>> blocks_;
};

} // namespace testsupport

#endif
