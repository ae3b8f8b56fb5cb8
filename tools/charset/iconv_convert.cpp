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

// How much more room the output may take: up to the limit, and one
// replacement past it (which then fails the limit).
size_t allowed_room(const text_buffer &out, size_t max_size)
{
    const size_t limit = max_size > SIZE_MAX - REPLACEMENT_SIZE ? SIZE_MAX : max_size + REPLACEMENT_SIZE;
    return out.size() >= limit ? 0 : limit - out.size();
}

// More room, in steps: false once the limit allows no more.
bool grow(text_buffer &out, size_t max_size, size_t step)
{
    const size_t allowed = allowed_room(out, max_size);
    if (out.room() >= allowed)
        return false;
    const size_t wanted = out.room() + std::max(step, FIRST_ROOM);
    return out.make_room(std::min(wanted, allowed));
}

// Counts lines in the output as far as each replacement.
class line_counter {
  public:
    void replacement_at(const text_buffer &text, size_t bytes, replacements &replaced)
    {
        const char *from = text.data() + counted_, *to = text.data() + text.size();
        line_ += size_t(std::count(from, to, '\n'));
        counted_ = text.size();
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
                               size_t max_size, text_buffer &out, replacements &replaced)
{
    converter cd(charset);
    if (!cd.ok())
        return convert_status::unknown_charset;
    out.clear();
    if (!grow(out, max_size, size / GUESS_DENOMINATOR * GUESS_NUMERATOR))
        return convert_status::too_large;
    line_counter lines;
    char *in = const_cast<char *>(reinterpret_cast<const char *>(data));
    size_t in_left = size;
    bool flushing = false;
    for (;;) {
        char *to = out.end();
        size_t to_left = out.room();
        const size_t result = flushing ? iconv(cd.get(), nullptr, nullptr, &to, &to_left)
                                       : iconv(cd.get(), &in, &in_left, &to, &to_left);
        out.advance(size_t(to - out.end()));
        if (result != size_t(-1)) {
            if (flushing)
                break;
            flushing = true; // a stateful charset may still hold a shift back to its start
            continue;
        }
        if (errno == E2BIG) {
            if (!grow(out, max_size, out.size()))
                return convert_status::too_large;
            continue;
        }
        if (flushing || in_left == 0)
            break;
        // EILSEQ, or EINVAL for a sequence cut off at the end: one unit becomes U+FFFD.
        if (out.room() < REPLACEMENT_SIZE && !grow(out, max_size, REPLACEMENT_SIZE))
            return convert_status::too_large;
        if (out.room() < REPLACEMENT_SIZE)
            return convert_status::too_large;
        const size_t skip = std::min(std::max<size_t>(unit_size, 1), in_left);
        lines.replacement_at(out, skip, replaced);
        out.append(REPLACEMENT, REPLACEMENT_SIZE);
        in += skip;
        in_left -= skip;
    }
    return out.size() <= max_size && out.terminate() ? convert_status::ok : convert_status::too_large;
}

} // namespace textsubs_charset
