// SPDX-License-Identifier: MIT
// The checks run on the file's first bytes, where a text file shows what
// it is; binary content is told by NUL bytes or by many control bytes.
#include "encoding.h"

#include <algorithm>
#include <array>

#include "text_lines.h"

namespace textsubs_diagnose {

namespace {

constexpr size_t SAMPLE_SIZE = 64 * 1024;
constexpr size_t UNIT_SAMPLE_SIZE = 4096; // for the NUL pattern of UTF-16 and UTF-32
constexpr size_t MIN_NULS = 4;
// Share of the sample (in percent) above which control bytes mean binary content.
constexpr size_t CONTROL_PERCENT = 5;

const char CONVERT[] = "; the library reads UTF-8 or single-byte text: convert the file to UTF-8";

struct byte_order_mark {
    std::string_view bytes;
    const char *encoding;
};

// UTF-32 first: its little-endian mark begins with UTF-16's.
constexpr byte_order_mark MARKS[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32 (little-endian)"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32 (big-endian)"},
    {"\xFF\xFE", "UTF-16 (little-endian)"},
    {"\xFE\xFF", "UTF-16 (big-endian)"},
};

// Which byte positions of each 4-byte group are NUL in ASCII text of a
// wide encoding ('0'), which are not ('x'), and which may be either ('?').
struct nul_pattern {
    const char *positions;
    const char *encoding;
};

constexpr nul_pattern NUL_PATTERNS[] = {
    {"x?00", "UTF-32 (little-endian)"},
    {"00?x", "UTF-32 (big-endian)"},
    {"x?x?", "UTF-16 (little-endian)"},
    {"?x?x", "UTF-16 (big-endian)"},
};

// NUL bytes counted by position modulo 4 over the sample; a wide encoding's
// ASCII has NUL at fixed positions: "A\0B\0" for UTF-16LE.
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

// The positions marked 'x' hold (nearly) no NUL, those marked '0' nearly only NULs,
// and the NULs seen are enough to tell.
bool fits(const nul_pattern &pattern, const nul_counts &counts)
{
    if (counts.total < MIN_NULS)
        return false;
    for (size_t i = 0; i < 4; i++) {
        const char want = pattern.positions[i];
        if (want == 'x' && counts.nuls[i] * 100 > counts.slots[i])
            return false;
        if (want == '0' && counts.nuls[i] * 10 < counts.slots[i] * 9)
            return false;
    }
    return true;
}

std::string wide_encoding(std::string_view data)
{
    for (const byte_order_mark &mark : MARKS) {
        if (starts_with(data, mark.bytes))
            return std::string(mark.encoding) + " text, by its byte-order mark" + CONVERT;
    }
    const nul_counts counts = count_nuls(data.substr(0, UNIT_SAMPLE_SIZE));
    for (const nul_pattern &pattern : NUL_PATTERNS) {
        if (fits(pattern, counts))
            return std::string(pattern.encoding) + " text, by the NUL bytes between its ASCII characters" + CONVERT;
    }
    return "";
}

bool is_control(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == 0x7F;
}

std::string binary_content(std::string_view data)
{
    const std::string_view sample = data.substr(0, SAMPLE_SIZE);
    const size_t nul = sample.find('\0');
    if (nul != std::string_view::npos) {
        const size_t line = size_t(std::count(sample.begin(), sample.begin() + nul, '\n')) + 1;
        return at_line(line, "a NUL byte (at byte " + std::to_string(nul) +
                                 "): binary content, not a text subtitle file");
    }
    const size_t controls = size_t(std::count_if(sample.begin(), sample.end(),
                                                 [](char c) { return is_control(static_cast<unsigned char>(c)); }));
    if (controls * 100 > sample.size() * CONTROL_PERCENT)
        return "binary content (" + std::to_string(controls) + " of the first " + std::to_string(sample.size()) +
               " bytes are control characters), not a text subtitle file";
    return "";
}

// More CRs alone than LFs: the library splits lines at LF only, so the
// file reads as a few very long lines.
std::string cr_line_ends(std::string_view data)
{
    size_t lone_crs = 0, lfs = 0;
    for (size_t i = 0; i < data.size(); i++) {
        if (data[i] == '\n')
            lfs++;
        else if (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))
            lone_crs++;
    }
    if (lone_crs <= lfs)
        return "";
    return "lines end with CR alone (" + std::to_string(lone_crs) + " CR and " + std::to_string(lfs) +
           " LF line ends); the library splits lines at LF: convert the line ends to LF or CR LF";
}

} // namespace

std::string encoding_problem(std::string_view data)
{
    std::string problem = wide_encoding(data);
    if (problem.empty())
        problem = binary_content(data);
    if (problem.empty())
        problem = cr_line_ends(data);
    return problem;
}

} // namespace textsubs_diagnose
