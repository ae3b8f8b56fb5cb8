// SPDX-License-Identifier: MIT
// What the charset decoding costs against the open of the same text: for
// each generated file (UTF-8 or ASCII, so one validation pass) and for a
// SubRip file in Windows-1251 (the statistical detector and a conversion),
// the best of several runs of the decoding and of zntextsubs_open over the
// decoded text in memory, as textsubs-dump opens it.
//   textsubs_bench_charset DIR [ENTRIES...]
#include <chrono>
#include <cstdio>
#include <iconv.h>
#include <string>
#include <vector>

#include "charset.h"
#include "generator/seeded_random.h"
#include "generator/file_set.h"
#include "textsubs.h"
#include "zn_platform_ref.h"

namespace {

constexpr int RUNS = 5;
constexpr uint32_t CYRILLIC_ENTRIES = 100000;
constexpr uint64_t CYRILLIC_SEED = 1251;

// Every letter here, ё included, exists in Windows-1251, so the text can be converted without
// loss.
const char *const RUSSIAN_WORDS[] = {
    "где", "ты", "был", "вчера", "вечером", "я", "не", "знаю", "что", "сказать", "мы", "пойдём", "домой",
    "сейчас", "это", "очень", "хорошо", "почему", "она", "молчит", "давай", "поговорим", "завтра", "утром",
    "спасибо", "большое", "смотри", "там", "кто-то", "есть", "ещё", "лёгкий", "ветер", "над", "рекой",
};

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string read_file(const std::string &path)
{
    std::string bytes;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

// A SubRip file of Russian lines, in UTF-8.
std::string russian_srt(uint32_t entries)
{
    // The fixed seed gives the same text on every run, so timings of different runs compare.
    benchgen::seeded_random random(CYRILLIC_SEED);
    const uint32_t word_count = sizeof RUSSIAN_WORDS / sizeof RUSSIAN_WORDS[0];
    std::string text;
    char timing[64];
    for (uint32_t i = 0; i < entries; i++) {
        // Entries start 3 s apart and last 2.5 s, so they ascend and do not overlap. Entry i = 21
        // is numbered 22 and runs from 00:01:03,000 to 00:01:05,500.
        const uint32_t start = i * 3000;
        std::snprintf(timing, sizeof timing, "%u\r\n%02u:%02u:%02u,%03u --> %02u:%02u:%02u,%03u\r\n", i + 1,
                      start / 3600000, start / 60000 % 60, start / 1000 % 60, start % 1000, (start + 2500) / 3600000,
                      (start + 2500) / 60000 % 60, (start + 2500) / 1000 % 60, (start + 2500) % 1000);
        text += timing;
        const uint32_t lines = random.between(1, 2);
        for (uint32_t l = 0; l < lines; l++) {
            const uint32_t words = random.between(3, 8);
            for (uint32_t w = 0; w < words; w++)
                text += std::string(w ? " " : "") + RUSSIAN_WORDS[random.below(word_count)];
            // Inner lines end in a comma and the last one in a full stop.
            text += l + 1 < lines ? ",\r\n" : ".\r\n";
        }
        // The blank line ends the SubRip entry.
        text += "\r\n";
    }
    return text;
}

std::string to_charset(const std::string &utf8, const char *charset)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    // The output gets as many bytes as the input. That is enough for a single-byte charset, where
    // a two-byte Cyrillic letter shrinks to one; a charset that needs more room than UTF-8 would
    // not fit.
    std::string out(utf8.size(), '\0');
    char *in = const_cast<char *>(utf8.data()), *to = &out[0];
    size_t in_left = utf8.size(), to_left = out.size();
    iconv(cd, &in, &in_left, &to, &to_left);
    iconv_close(cd);
    // to_left is the part of the buffer iconv did not write, and it is cut off here.
    out.resize(out.size() - to_left);
    return out;
}

// Keeps the fastest run, not the mean, because other load on the machine can only add time. The
// work is repeated RUNS times, so it must be repeatable.
template <typename F> double best_ms(F &&work)
{
    double best = 1e300;
    for (int run = 0; run < RUNS; run++) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = ms < best ? ms : best;
    }
    return best;
}

void measure(const char *name, uint32_t format, const std::string &bytes, const std::string &charset)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    textsubs_charset::decoded_text decoded;
    std::string problem;
    // Each run decodes into the same object; the text used below is what the last run left there.
    const double decode_ms = best_ms([&] {
        textsubs_charset::decode(data, bytes.size(), charset, UINT32_MAX, decoded, problem);
    });
    // Both cases give a view without a copy: of the converted text, or of the input bytes
    // themselves. The bytes and decoded must therefore outlive the opens below.
    const std::string_view text = decoded.converted ? decoded.text.view() : std::string_view(bytes);
    uint32_t entries = 0;
    // The time covers opening the memory file and closing both objects as well as the indexing.
    // The entry count is read before the handle is closed.
    const double open_ms = best_ms([&] {
        ZNfile file = nullptr;
        ZNOpenMemoryFile(text.data(), uint32_t(text.size()), &file);
        const textsubs_profile profile = {format, 0, 25, 1};
        textsubs_context *h = nullptr;
        zntextsubs_open(file, &profile, &h);
        entries = h ? h->index_count : 0;
        zntextsubs_close(h);
        ZNCloseFile(file);
    });
    // The share is decoding relative to the open, not to their sum: 2 ms of decoding against an 8
    // ms open prints 25.0 %. Sizes are in millions of bytes.
    std::printf("%-28s %-8s %8u %10.1f %-14s %10.3f %10.3f %7.1f %%\n", name, charset.c_str(), entries,
                double(bytes.size()) / 1e6, decoded.charset.c_str(), decode_ms, open_ms, 100.0 * decode_ms / open_ms);
}

} // namespace

int main(int argc, char **argv)
{
    std::string dir;
    std::vector<uint32_t> counts;
    if (!benchgen::read_file_arguments(argc, argv, dir, counts))
        return 2;
    const std::vector<benchgen::generated_file> files = benchgen::generated_files(dir, counts);
    if (files.empty()) {
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("%-28s %-8s %8s %10s %-14s %10s %10s %9s\n", "file", "asked", "entries", "MB", "read as",
                "decode ms", "open ms", "share");
    for (const benchgen::generated_file &f : files) {
        const benchgen::file_kind_info &kind = benchgen::info_of(f.kind);
        const std::string label = std::string(kind.name) + "/" + std::to_string(f.entries);
        measure(label.c_str(), kind.format, read_file(f.path), "auto");
    }
    const std::string cyrillic = to_charset(russian_srt(CYRILLIC_ENTRIES), "WINDOWS-1251");
    const std::string label = "srt_cp1251/" + std::to_string(CYRILLIC_ENTRIES);
    // The same bytes are measured twice, first with the charset to be detected and then with it
    // named, so the gap between the two rows shows what detection costs.
    measure(label.c_str(), TEXTSUBS_FORMAT_SRT, cyrillic, "auto");
    measure(label.c_str(), TEXTSUBS_FORMAT_SRT, cyrillic, "WINDOWS-1251");
    return 0;
}
