// SPDX-License-Identifier: MIT
// The diagnosis explains the index: for every file of the samples, the fuzz
// corpora of the targets that open files and the real-file corpus, opened
// in every format, the lines the diagnosis takes as entries are the lines
// the library indexes, and no line it reports as skipped is in the index.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/line_facts.h"
#include "format_checks.h"
#include "support/test_support.h"
#include "textsubs.h"

namespace {

namespace fs = std::filesystem;

struct FileSource {
    const char *name;
    fs::path folder;
    bool optional; // skipped where the folder is missing
};

void PrintTo(const FileSource &source, std::ostream *out) { *out << source.folder; }

const fs::path SOURCE_DIR = TEXTSUBS_SOURCE_DIR;

const FileSource FILE_SOURCES[] = {
    {"samples", SOURCE_DIR / "examples/samples", false},
    {"fuzz_seeds_open_file", SOURCE_DIR / "fuzz/seeds/open_file", false},
    {"fuzz_corpus_open_file", SOURCE_DIR / "fuzz/corpus/open_file", false},
    {"fuzz_regressions_open_file", SOURCE_DIR / "fuzz/regressions/open_file", false},
    {"fuzz_seeds_header_memory", SOURCE_DIR / "fuzz/seeds/header_memory", false},
    {"fuzz_corpus_header_memory", SOURCE_DIR / "fuzz/corpus/header_memory", false},
    {"fuzz_regressions_header_memory", SOURCE_DIR / "fuzz/regressions/header_memory", false},
    {"corpus", testsupport::corpus_root(), true},
};

// A piece of a long line as the timing scan reads it.
constexpr size_t TIMING_PIECE_LENGTH = textsubs::TIMING_LINE_CAPACITY - 1;

const uint32_t FORMATS[] = {TEXTSUBS_FORMAT_SRT, TEXTSUBS_FORMAT_SSA, TEXTSUBS_FORMAT_ASS, TEXTSUBS_FORMAT_MICRODVD,
                            TEXTSUBS_FORMAT_SAMI};

std::vector<fs::path> files_under(const fs::path &folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number (from 1) of the line holding the byte at offset.
size_t line_of(const std::string &data, size_t offset)
{
    return 1 + size_t(std::count(data.begin(), data.begin() + std::min(offset, data.size()), '\n'));
}

// The lines of the entries the library indexes: a SubRip entry's text begins
// after its timing line, every other entry's with its line.
std::set<size_t> indexed_lines(const testsupport::OpenedFile &opened, const std::string &data, uint32_t format)
{
    std::set<size_t> lines;
    if (opened.status() != ZN_OK)
        return lines;
    for (uint32_t i = 0; i < opened->index_count; i++) {
        const size_t offset = opened->index[i].file_offset;
        lines.insert(format == TEXTSUBS_FORMAT_SRT ? line_of(data, offset - 1) : line_of(data, offset));
    }
    return lines;
}

std::string listed(const std::set<size_t> &lines)
{
    std::ostringstream out;
    for (size_t line : lines)
        out << ' ' << line;
    return out.str();
}

// Checks one file opened in every format.
void expect_diagnosis_explains_index(const std::string &name, const std::string &data)
{
    for (uint32_t format : FORMATS) {
        const testsupport::OpenedFile opened(format, data);
        const std::set<size_t> indexed = indexed_lines(opened, data, format);
        const textsubs_diagnose::skipped_lines seen = textsubs_diagnose::format_check_for(format)->find_skipped(data);
        const std::set<size_t> entries(seen.entries.begin(), seen.entries.end());
        std::set<size_t> skipped_yet_indexed;
        for (size_t line : seen.lines) {
            if (indexed.count(line))
                skipped_yet_indexed.insert(line);
        }
        const std::string where = name + " as format " + std::to_string(format);
        EXPECT_EQ(entries, indexed) << where << ": the diagnosis takes lines" << listed(entries)
                                    << ", the library indexes" << listed(indexed);
        EXPECT_TRUE(skipped_yet_indexed.empty()) << where << ": reported skipped but indexed:"
                                                 << listed(skipped_yet_indexed);
    }
}

class SkippedLines : public ::testing::TestWithParam<FileSource> {};

TEST_P(SkippedLines, AreExactlyTheLinesLeftOutOfTheIndex)
{
    const FileSource &source = GetParam();
    if (!fs::is_directory(source.folder)) {
        ASSERT_TRUE(source.optional) << source.folder << " is missing";
        GTEST_SKIP() << "no folder " << source.folder;
    }
    for (const fs::path &path : files_under(source.folder))
        expect_diagnosis_explains_index(path.string(), contents(path));
}

INSTANTIATE_TEST_SUITE_P(Files, SkippedLines, ::testing::ValuesIn(FILE_SOURCES),
                         [](const ::testing::TestParamInfo<FileSource> &info) { return std::string(info.param.name); });

// Files at the edges of the line rules: lengths one short of a rule, the
// CR a line keeps, lines cut into pieces by the line buffer (after a
// byte-order mark too), NUL bytes, and the SubStation header's sections.
const std::string BOM = "\xEF\xBB\xBF";
const std::string PIECE(TIMING_PIECE_LENGTH, 'x');
const std::string SRT_TIMING = "00:00:01,000 --> 00:00:02,000";
const std::string SSA_HEADER = "[Script Info]\nTitle: t\n\n[Events]\nFormat: Layer, Start, End, Style, Text\n";

const std::pair<const char *, std::string> EDGE_FILES[] = {
    {"srt_lengths", "1\n" + SRT_TIMING + "\nHi\n\n00:00:01,000 --> 00:00:02,00\nx\n00:00:01,000  --> 00:00:02,000\n"},
    {"srt_kept_cr", "00:00:01,000 --> 00:00:02,00\r\nHi\r\n"},
    {"srt_pieces", PIECE + SRT_TIMING + "\n" + PIECE + "\n" + SRT_TIMING + "\n"},
    {"srt_pieces_after_bom", BOM + PIECE + SRT_TIMING + "\nHi\n"},
    {"srt_nul", SRT_TIMING + std::string("\0tail\n", 6) + std::string("00:\0:01,000 --> 00:00:02,000\n", 30)},
    {"srt_cr_only", SRT_TIMING + "\rHi\r\r" + SRT_TIMING + "\rHo\r"},
    {"microdvd", "{1}{1}25\n{1}{25}Hi\n{1}Hi\n {1}{2}x\n[1][2]x\n{}}x\n"},
    {"microdvd_pieces_after_bom", BOM + PIECE + "{1}{2}x\n"},
    {"sami", "<SAMI>\n<SYNC Start=0><P>\n<sync start=0>Hi\n<SYNC Start=10>\n<SYNC  Start=10><P>x\n"
             "<P><SYNC Start=5>\n"},
    {"ssa_fields", SSA_HEADER + "Dialogue: 0,0:00:01.00,0:00:02.00\nDialogue: 0,0:00:01.00,0:00:02.0\n"
                                "Dialogue: 0,0:00:01.00\ndialogue: 0,0:00:01.00,0:00:02.00,x\n"
                                " Dialogue: 0,0:00:01.00,0:00:02.00,x\nDialogue:0:00:01.00,0:00:02.00,Default,x\n"},
    {"ssa_clock_lengths", SSA_HEADER + "Dialogue: 0,0:00:01.00,0:00:02.00x\nDialogue: 0,0:00:01.00,0:00:02.00\r\n"},
    {"ssa_start_last", "[Events]\nFormat: Layer, End, Start\nDialogue: 0,0:00:02.00,0:00:01.00x\n"
                       "Dialogue: 0,0:00:02.00,0:00:01.00\n"},
    {"ssa_sections", "[Script Info]\n; [Events]\n[Fonts]\n;[Events]\nFormat: Layer, Start, End, Text\n"
                     "[V4+ Styles]\nFormat: Name, Start\n[Events]\nFormat: Start, End, Text\n"
                     "Dialogue: 0:00:01.00,0:00:02.00,x\n"},
    {"ssa_pieces", SSA_HEADER + PIECE + "Dialogue: 0,0:00:01.00,0:00:02.00,x\n"},
    {"ssa_pieces_after_bom", BOM + PIECE + "Dialogue: 0,0:00:01.00,0:00:02.00,x\n" + SSA_HEADER},
    {"ssa_comment_after_bom",
     BOM + "; [Events]\nFormat: Layer, Start, End, Text\nDialogue: 0,0:00:01.00,0:00:02.00,x\n"},
};

TEST(SkippedLines, AtTheEdgesOfTheRules)
{
    for (const auto &[name, data] : EDGE_FILES)
        expect_diagnosis_explains_index(name, data);
}

} // namespace
