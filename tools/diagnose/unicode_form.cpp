// SPDX-License-Identifier: MIT
// The marks first, then the NUL pattern over the first few kilobytes: in
// ASCII text of a wide form, NUL bytes sit at fixed positions ("A\0B\0" in
// UTF-16LE).
#include "unicode_form.h"

#include <array>

#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

constexpr size_t UNIT_SAMPLE_SIZE = 4096;
constexpr size_t MIN_NULS = 4;
// Share of the sample (in percent) that must be NUL: the ASCII of a wide
// form is half or more NULs, while a few NULs in other bytes are binary
// content.
constexpr size_t MIN_NUL_PERCENT = 10;

struct byte_order_mark {
    std::string_view bytes;
    const char *charset;
    const char *description;
    size_t unit_size;
};

// UTF-32 first: its little-endian mark begins with UTF-16's.
constexpr byte_order_mark MARKS[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", "UTF-32 (little-endian)", 4},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE", "UTF-32 (big-endian)", 4},
    {"\xFF\xFE", "UTF-16LE", "UTF-16 (little-endian)", 2},
    {"\xFE\xFF", "UTF-16BE", "UTF-16 (big-endian)", 2},
    {"\xEF\xBB\xBF", "UTF-8", "UTF-8", 1},
};

// Which byte positions of each 4-byte group are NUL in ASCII text of a
// wide form ('0'), which are not ('x'), and which may be either ('?').
struct nul_pattern {
    const char *positions;
    const char *charset;
    const char *description;
    size_t unit_size;
};

constexpr nul_pattern NUL_PATTERNS[] = {
    {"x?00", "UTF-32LE", "UTF-32 (little-endian)", 4},
    {"00?x", "UTF-32BE", "UTF-32 (big-endian)", 4},
    {"x?x?", "UTF-16LE", "UTF-16 (little-endian)", 2},
    {"?x?x", "UTF-16BE", "UTF-16 (big-endian)", 2},
};

// NUL bytes counted by position modulo 4 over the sample.
struct nul_counts {
    std::array<size_t, 4> nuls{};
    std::array<size_t, 4> slots{};
    size_t total = 0;
};

nul_counts count_nuls(std::string_view sample)
{
    nul_counts counts;
    for (size_t i = 0; i < sample.size(); i++) {
        counts.slots[i % 4]++;
        if (sample[i] == '\0') {
            counts.nuls[i % 4]++;
            counts.total++;
        }
    }
    return counts;
}

// The positions marked 'x' hold few of the NULs (a CJK character such as
// U+AC00 has one of its own), those marked '0' nearly only NULs, and the
// NULs seen are enough to tell.
bool fits(const nul_pattern &pattern, const nul_counts &counts)
{
    const size_t sample_size = counts.slots[0] + counts.slots[1] + counts.slots[2] + counts.slots[3];
    if (counts.total < MIN_NULS || counts.total * 100 < sample_size * MIN_NUL_PERCENT)
        return false;
    for (size_t i = 0; i < 4; i++) {
        const char want = pattern.positions[i];
        if (want == 'x' && counts.nuls[i] * 10 > counts.total)
            return false;
        if (want == '0' && counts.nuls[i] * 10 < counts.slots[i] * 9)
            return false;
    }
    return true;
}

} // namespace

unicode_form find_unicode_form(std::string_view data)
{
    unicode_form form;
    for (const byte_order_mark &mark : MARKS) {
        if (starts_with(data, mark.bytes)) {
            form.charset = mark.charset;
            form.description = mark.description;
            form.mark_size = mark.bytes.size();
            form.unit_size = mark.unit_size;
            return form;
        }
    }
    const nul_counts counts = count_nuls(data.substr(0, UNIT_SAMPLE_SIZE));
    for (const nul_pattern &pattern : NUL_PATTERNS) {
        if (fits(pattern, counts)) {
            form.charset = pattern.charset;
            form.description = pattern.description;
            form.unit_size = pattern.unit_size;
            return form;
        }
    }
    return form;
}

} // namespace textsubs_diagnose
