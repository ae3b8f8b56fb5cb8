// SPDX-License-Identifier: MIT
// Rendering lines in tests: a line record with its own copy of the line text
// and an output buffer fenced by guard bytes; every run and transform it was
// handed is freed at the end of the scope.
#ifndef TEXTSUBS_RENDER_SUPPORT_H
#define TEXTSUBS_RENDER_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "textsubs.h"
#include "zn_platform.h"

namespace testsupport {

class RenderedLine {
  public:
    static constexpr uint32_t GUARD_BYTES = 16;
    static constexpr char UNWRITTEN = '\x5A';

    RenderedLine() : line_(new textsubs_line()) { std::memset(line_.get(), 0, sizeof(textsubs_line)); }
    ~RenderedLine() { textsubs_free_runs(line_.get()); }
    RenderedLine(const RenderedLine &) = delete;
    RenderedLine &operator=(const RenderedLine &) = delete;

    // Renders text (all its bytes; an embedded NUL ends the line early, and
    // what follows it lies beyond the line's terminator). Runs of an earlier
    // render are freed first; the record is not cleared.
    ZNstatus render(textsubs_context *h, const std::string &text, uint32_t out_size = 2048, uint32_t encoding = 0,
                    uint32_t start_ms = 0, uint32_t end_ms = 0)
    {
        textsubs_free_runs(line_.get());
        text_.assign(text.begin(), text.end());
        text_.push_back('\0');
        out_size_ = out_size;
        out_.assign(out_size + GUARD_BYTES, UNWRITTEN);
        return zntextsubs_process_line(h, text_.data(), out_.data(), out_size, line_.get(), encoding, start_ms,
                                       end_ms);
    }

    // The output up to its terminator (or the whole buffer when it has none).
    std::string output() const { return std::string(out_.data(), strnlen(out_.data(), out_size_)); }

    // The bytes of the output buffer that run i covers.
    std::string run_text(uint32_t i) const
    {
        const textsubs_segment &r = run(i);
        const uint32_t end = r.text_end < out_size_ ? r.text_end : out_size_;
        return r.text_start < end ? std::string(out_.data() + r.text_start, end - r.text_start) : std::string();
    }

    std::vector<std::string> run_texts() const
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < count(); i++)
            texts.push_back(run_text(i));
        return texts;
    }

    // No byte was written at or past the output size.
    bool guard_intact() const
    {
        for (uint32_t i = out_size_; i < out_.size(); i++) {
            if (out_[i] != UNWRITTEN)
                return false;
        }
        return true;
    }

    uint32_t count() const { return line_->segment_count; }
    const textsubs_segment &run(uint32_t i) const { return *line_->segments[i]; }
    textsubs_line &line() { return *line_; }
    textsubs_line *operator->() { return line_.get(); }
    const std::vector<char> &text() const { return text_; }
    const std::vector<char> &buffer() const { return out_; }

  private:
    std::unique_ptr<textsubs_line> line_;
    std::vector<char> text_;
    std::vector<char> out_;
    uint32_t out_size_ = 0;
};

// A handle opened without a file, closed at the end of the scope.
class BareHandle {
  public:
    explicit BareHandle(uint32_t format, uint32_t encoding = 0)
    {
        textsubs_profile profile = {format, encoding, 25, 1};
        EXPECT_EQ(zntextsubs_open(nullptr, &profile, &handle_), ZN_OK);
    }
    ~BareHandle() { zntextsubs_close(handle_); }
    BareHandle(const BareHandle &) = delete;
    BareHandle &operator=(const BareHandle &) = delete;
    textsubs_context *get() const { return handle_; }
    textsubs_context *operator->() const { return handle_; }

  private:
    textsubs_context *handle_ = nullptr;
};

} // namespace testsupport

#endif
