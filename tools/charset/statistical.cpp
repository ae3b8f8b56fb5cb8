// SPDX-License-Identifier: MIT
// uchardet reads about 3.5 KB a millisecond (Windows-1251 text), where
// the library opens a few megabytes, so it is given only the first 2 KiB of
// the lines that hold a byte outside ASCII, in one call: timing lines,
// indexes and markup tell it nothing, and some forty lines of text show the
// language.
#include "statistical.h"

#ifndef TEXTSUBS_HAVE_UCHARDET
#define TEXTSUBS_HAVE_UCHARDET 0
#endif

#include <memory>
#include <string_view>
#if TEXTSUBS_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

namespace textsubs_charset {

namespace {

constexpr size_t SAMPLE_SIZE = 2 * 1024;

// The next line from position on that holds a byte outside ASCII, with its
// line end; empty at the end of the data.
std::string_view next_text_line(const unsigned char *data, size_t size, size_t &position)
{
    while (position < size) {
        const size_t start = position;
        bool non_ascii = false;
        while (position < size && data[position] != '\n')
            non_ascii |= data[position++] >= 0x80;
        if (position < size)
            position++;
        if (non_ascii)
            return std::string_view(reinterpret_cast<const char *>(data) + start, position - start);
    }
    return {};
}

struct wider_page {
    const char *folded_name;
    const char *charset;
};

// Each Windows page here assigns every printable character of the older
// charset to the same byte, and fills bytes the older one leaves to control
// codes or unassigned. CP932 also keeps 0x5C a backslash and 0x7E a tilde,
// which SubStation escapes and markup need, where iconv's SHIFT_JIS gives
// the yen sign and the overline.
constexpr wider_page WIDER_PAGES[] = {
    {"ISO88591", "WINDOWS-1252"}, {"LATIN1", "WINDOWS-1252"}, {"ISO88599", "WINDOWS-1254"},
    {"LATIN5", "WINDOWS-1254"},   {"ISO88598", "WINDOWS-1255"}, {"ISO88598I", "WINDOWS-1255"},
    {"TIS620", "WINDOWS-874"},    {"ISO885911", "WINDOWS-874"}, {"SHIFTJIS", "CP932"},
    {"SJIS", "CP932"},            {"MSKANJI", "CP932"},         {"EUCKR", "CP949"},
    {"GB2312", "GB18030"},        {"GBK", "GB18030"},           {"EUCCN", "GB18030"},
    {"CP936", "GB18030"},         {"BIG5", "CP950"},
};

#if TEXTSUBS_HAVE_UCHARDET
struct detector_deleter {
    void operator()(uchardet *detector) const { uchardet_delete(detector); }
};
#endif

} // namespace

std::string folded_name(const std::string &name)
{
    std::string key;
    for (char c : name) {
        if (c >= 'a' && c <= 'z')
            key += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += c;
    }
    return key;
}

bool has_detector() { return TEXTSUBS_HAVE_UCHARDET; }

#if TEXTSUBS_HAVE_UCHARDET
std::string guess_charset(const unsigned char *data, size_t size)
{
    const std::unique_ptr<uchardet, detector_deleter> detector(uchardet_new());
    if (!detector)
        return "";
    std::string sample;
    size_t position = 0;
    while (sample.size() < SAMPLE_SIZE) {
        const std::string_view line = next_text_line(data, size, position);
        if (line.empty())
            break;
        sample.append(line.substr(0, SAMPLE_SIZE - sample.size()));
    }
    if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0)
        return "";
    uchardet_data_end(detector.get());
    const char *name = uchardet_get_charset(detector.get());
    return name ? name : "";
}
#else
std::string guess_charset(const unsigned char *, size_t) { return ""; }
#endif

std::string widest_form(const std::string &name)
{
    const std::string key = folded_name(name);
    for (const wider_page &page : WIDER_PAGES) {
        if (key == page.folded_name)
            return page.charset;
    }
    return name;
}

} // namespace textsubs_charset
