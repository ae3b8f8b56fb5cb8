// SPDX-License-Identifier: MIT
// The output grows in steps and never past the limit (plus room for one
// replacement); iconv works on the whole input in as few calls as that
// allows. Lines are counted in the output only up to each replacement.
#include "iconv_convert.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace textsubs_charset {

namespace {

constexpr const char TARGET[] = "UTF-8";
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD
constexpr size_t REPLACEMENT_SIZE = sizeof REPLACEMENT - 1;
constexpr size_t FIRST_ROOM = 4096;
// The first guess at the output: single-byte text of Latin scripts grows
// little; a guess too small only costs another step.
constexpr size_t GUESS_NUMERATOR = 5, GUESS_DENOMINATOR = 4;

const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

class converter {
  public:
    explicit converter(const char *charset) : cd_(iconv_open(TARGET, charset)) {}
    ~converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    converter(const converter &) = delete;
    converter &operator=(const converter &) = delete;
    bool ok() const { return cd_ != NO_CONVERTER; }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// The output buffer: written up to `used`, sized in steps up to the limit.
class output {
  public:
    output(std::string &text, size_t max_size, size_t guess) : text_(text), max_size_(max_size)
    {
        text_.clear();
        text_.resize(std::min(std::max(guess, FIRST_ROOM), room_limit()));
    }
    char *cursor() { return &text_[0] + used_; }
    size_t left() const { return text_.size() - used_; }
    void advance_to(const char *end) { used_ = size_t(end - text_.data()); }
    void append_replacement()
    {
        std::copy(REPLACEMENT, REPLACEMENT + REPLACEMENT_SIZE, cursor());
        used_ += REPLACEMENT_SIZE;
    }
    // More room; false once the text has reached the limit.
    bool grow()
    {
        if (text_.size() >= room_limit())
            return false;
        text_.resize(std::min(std::max(text_.size() * 2, FIRST_ROOM), room_limit()));
        return true;
    }
    // Ends the text; false when it is larger than the limit.
    bool finish()
    {
        text_.resize(used_);
        return used_ <= max_size_;
    }
    const std::string &text() const { return text_; }
    size_t used() const { return used_; }

  private:
    size_t room_limit() const
    {
        return max_size_ > SIZE_MAX - REPLACEMENT_SIZE ? SIZE_MAX : max_size_ + REPLACEMENT_SIZE;
    }
    std::string &text_;
    size_t max_size_;
    size_t used_ = 0;
};

// Counts lines in the output as far as each replacement.
class line_counter {
  public:
    void replacement_at(const std::string &text, size_t position, size_t bytes, replacements &replaced)
    {
        line_ += size_t(std::count(text.begin() + long(counted_), text.begin() + long(position), '\n'));
        counted_ = position;
        replaced.count += bytes;
        if (replaced.line_count > 0 && line_ == last_line_)
            return;
        replaced.line_count++;
        last_line_ = line_;
        if (replaced.lines.size() < replacements::LINES_KEPT)
            replaced.lines.push_back(line_);
    }

  private:
    size_t line_ = 1;
    size_t counted_ = 0;
    size_t last_line_ = 0;
};

} // namespace

bool iconv_knows(const char *charset)
{
    return converter(charset).ok();
}

convert_status convert_to_utf8(const unsigned char *data, size_t size, const char *charset, size_t unit_size,
                               size_t max_size, std::string &out, replacements &replaced)
{
    converter cd(charset);
    if (!cd.ok())
        return convert_status::unknown_charset;
    output text(out, max_size, size / GUESS_DENOMINATOR * GUESS_NUMERATOR);
    line_counter lines;
    char *in = const_cast<char *>(reinterpret_cast<const char *>(data));
    size_t in_left = size;
    bool flushing = false;
    for (;;) {
        char *to = text.cursor();
        size_t to_left = text.left();
        const size_t result = flushing ? iconv(cd.get(), nullptr, nullptr, &to, &to_left)
                                       : iconv(cd.get(), &in, &in_left, &to, &to_left);
        text.advance_to(to);
        if (result != size_t(-1)) {
            if (flushing)
                break;
            flushing = true; // a stateful charset may still hold a shift back to its start
            continue;
        }
        if (errno == E2BIG) {
            if (!text.grow())
                return convert_status::too_large;
            continue;
        }
        if (flushing || in_left == 0)
            break;
        // EILSEQ, or EINVAL for a sequence cut off at the end: one unit becomes U+FFFD.
        while (text.left() < REPLACEMENT_SIZE) {
            if (!text.grow())
                return convert_status::too_large;
        }
        const size_t skip = std::min(std::max<size_t>(unit_size, 1), in_left);
        lines.replacement_at(text.text(), text.used(), skip, replaced);
        text.append_replacement();
        in += skip;
        in_left -= skip;
    }
    return text.finish() ? convert_status::ok : convert_status::too_large;
}

} // namespace textsubs_charset
