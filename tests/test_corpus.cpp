// SPDX-License-Identifier: MIT
// Real subtitle files from other projects' test data, read and rendered in
// place. The corpus is not part of this repository: it is found through
// TEXTSUBS_CORPUS or beside the checkout, and the tests skip without it.
//
// Every file is opened with the format of its folder, every entry is read
// and rendered in both encodings, and what comes out must be sane: raw times
// are the index's, runs are contiguous and inside the output text, nothing is
// left allocated. Files whose entry count is not what a reader of the file
// would expect carry the rule that gives the count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/render_support.h"
#include "support/test_support.h"
#include "textsubs.h"
#include "zn_platform_ref.h"

namespace {

namespace fs = std::filesystem;

// Both render helpers allocate exactly this many bytes and pass the same number to
// zntextsubs_process_line, so the limit the library is told always matches the real buffer.
constexpr uint32_t OUTPUT_SIZE = 2048;

// The folder a file sits in decides its format, not its extension: a .sub file is opened as
// MicroDVD because it lies in microdvd/.
struct CorpusFolder {
    const char *name;
    uint32_t format;
};

// The order of the rows has no effect on the tests, since corpus_files sorts what it finds by
// path.
const CorpusFolder CORPUS_FOLDERS[] = {
    {"srt", TEXTSUBS_FORMAT_SRT},           {"ssa", TEXTSUBS_FORMAT_SSA},   {"ass", TEXTSUBS_FORMAT_ASS},
    {"microdvd", TEXTSUBS_FORMAT_MICRODVD}, {"sami", TEXTSUBS_FORMAT_SAMI},
};

// The entry count is compared only when opening gives ZN_OK, so the 0 in a ZN_ERROR row is never
// checked. The rule is printed when either comparison fails. Rows are looked up by bare file name,
// so files of the same name in two folders would share one row.
struct Expected {
    ZNstatus open_status;
    uint32_t entries;
    const char *rule; // why the count is what it is, where that is not obvious
};

// Entry counts by file. A count that differs from the entries a person sees
// in the file names the indexing rule that decides it.
const std::map<std::string, Expected> EXPECTED_COUNTS = {
    // SubRip
    {"astisub-cr-only-bom.srt",
     {ZN_OK, 0, "the line reader ends lines at LF only: the CR-only file is one long line, and none of the pieces it is "
         "read in holds \"-->\" at offset 13"}},
    {"astisub-font-color.srt", {ZN_OK, 10, ""}},
    {"astisub-html-entities-bom.srt", {ZN_OK, 3, ""}},
    {"astisub-no-indexes-mixed-ms.srt",
     {ZN_OK, 0, "a timing line needs \"-->\" at offset 13 and 29 characters; every time here has fewer than three "
         "millisecond digits"}},
    {"exo-ass-tags-3digit-seconds.srt", {ZN_OK, 4, ""}},
    {"exo-bad-timestamps.srt",
     {ZN_OK, 2, "a four-digit millisecond field still matches (the number is cut at offset 29); a two-digit one makes "
         "the line shorter than 29 characters"}},
    {"exo-extra-blank-line.srt", {ZN_OK, 3, ""}},
    {"exo-missing-timecode.srt",
     {ZN_OK, 3, "a line of blanks before \"-->\" at offset 13 is a timing line (its times convert to 0); a line without "
         "its end time is shorter than 29 characters"}},
    {"exo-negative-timestamps.srt",
     {ZN_OK, 2, "\"-0:00:04,567 --> ...\" has \"-->\" at offset 13 and is a timing line; \"-00:...\" moves it to 14"}},
    {"exo-no-hours-and-millis.srt", {ZN_OK, 1, "times without hours or without milliseconds make lines shorter than 29"}},
    {"gnome-cc-crlf-8bit.srt", {ZN_OK, 92, ""}},
    {"jellyfin-blank-lines-in-text.srt", {ZN_OK, 2, ""}},
    {"pysrt-capability-tester-bom-crlf.srt", {ZN_OK, 37, ""}},
    {"pysrt-cp1252-crlf.srt", {ZN_OK, 1332, ""}},
    {"pysrt-empty-texts-bom.srt", {ZN_OK, 7, ""}},
    {"pysrt-no-indexes-bom.srt", {ZN_OK, 7, ""}},
    // SubStation
    {"exo-colon-centiseconds.ass", {ZN_OK, 3, ""}},
    {"exo-invalid-timecodes.ass",
     {ZN_OK, 8, "a Dialogue line is an entry when its Start and End fields run 11 characters to the line's end; "
                "the fields are not validated, text without digits converts to 0"}},
    {"exo-overlapping-out-of-order.ass",
     {ZN_OK, 0, "the comma walk never reaches column 0, so a Format line with Start first gives no entries"}},
    {"exo-positioning-move.ass", {ZN_OK, 6, ""}},
    {"exo-primary-colour-forms.ass",
     {ZN_ERROR, 0, "a column name counts only where a comma, CR, LF or the line's end follows it: \"Start     ,\" "
                   "is not the Start column, and a script without Start and End columns fails to open"}},
    {"fontcollector-drawing-fn.ass", {ZN_OK, 2, ""}},
    {"fontcollector-many-styles-bom.ass", {ZN_OK, 11, ""}},
    {"fontcollector-wrapstyle.ass", {ZN_OK, 1, ""}},
    {"jellyfin-basic.ass", {ZN_OK, 1, ""}},
    {"jso-feature-test-crlf.ass", {ZN_OK, 40, ""}},
    {"libass-compare-bom-transform.ass", {ZN_OK, 1, ""}},
    {"pysubs2-graphics-section-bom.ass", {ZN_OK, 1, ""}},
    {"subsrt-leading-spaces.ass",
     {ZN_ERROR, 0, "\"Format:\" is matched at the start of a line: with every line indented no event columns "
                   "are found, and the script fails to open"}},
    {"astisub-v4-cr-only.ssa",
     {ZN_ERROR, 0, "the file line reader ends lines at LF only: the CR-only script is one line, no event "
                   "columns are found, and it fails to open"}},
    {"astisub-v4-unknown-lines.ssa", {ZN_OK, 6, ""}},
    {"jellyfin-v4-basic.ssa", {ZN_OK, 1, ""}},
    {"subsrt-v4-leading-spaces.ssa",
     {ZN_ERROR, 0, "\"Format:\" is matched at the start of a line: with every line indented no event columns "
                   "are found, and the script fails to open"}},
    {"subtitlesparser-divxland.ssa", {ZN_OK, 933, ""}},
    {"subtitlesparser-hellboy2-latin1.ssa", {ZN_OK, 849, ""}},
    {"subtitlesparser-hp2-8bit.ssa", {ZN_OK, 622, ""}},
    // MicroDVD
    {"gnome-bom-y-codes.sub", {ZN_OK, 934, ""}},
    {"pycaption-example.sub", {ZN_OK, 21, ""}},
    {"subsrt-pipes.sub", {ZN_OK, 5, ""}},
    {"subtitlesparser-fps12.5.sub", {ZN_OK, 749, ""}},
    {"subtitlesparser-fps29.97.sub", {ZN_OK, 421, ""}},
    {"subtitlesparser-latin1.sub", {ZN_OK, 714, ""}},
    // SAMI
    {"pycaption-quoted-attrs.smi", {ZN_OK, 2186, ""}},
    {"sami-parser-broken-tags.smi", {ZN_OK, 8, ""}},
    {"sami-parser-kmplayer-no-css.smi", {ZN_OK, 6, ""}},
    {"sami-parser-normal-crlf.smi", {ZN_OK, 7, ""}},
    {"sami-parser-two-languages-crlf.smi", {ZN_OK, 20, ""}},
    {"subsrt-korean.smi", {ZN_OK, 11, ""}},
};

// The environment variable wins whenever it is set, even to an empty string; the folder names are
// then resolved against the working directory. Whether the root exists is not checked here,
// because corpus_files passes over folders it cannot find.
fs::path corpus_root()
{
    if (const char *env = std::getenv("TEXTSUBS_CORPUS"))
        return env;
    return TEXTSUBS_DEFAULT_CORPUS_DIR;
}

struct CorpusFile {
    fs::path path;
    uint32_t format;
};

// Looks only at the top level of each format folder. If a folder cannot be opened, the error_code
// form of the iterator compares equal to the end, so that folder adds no files instead of
// throwing.
std::vector<CorpusFile> corpus_files()
{
    std::vector<CorpusFile> files;
    std::error_code error;
    for (const CorpusFolder &folder : CORPUS_FOLDERS) {
        fs::path dir = corpus_root() / folder.name;
        // A corpus holding only some of the format folders is still tested with those; the fixture
        // skips only when all of them together yield nothing.
        if (!fs::is_directory(dir, error))
            continue;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir, error)) {
            if (entry.is_regular_file(error))
                files.push_back({entry.path(), folder.format});
        }
    }
    // Directory iteration has no specified order, so sorting keeps the sequence of files, and of
    // failure messages, the same from run to run.
    std::sort(files.begin(), files.end(), [](const CorpusFile &a, const CorpusFile &b) { return a.path < b.path; });
    return files;
}

// Renders one raw entry and checks the runs against the output text.
void render_and_check(textsubs_context *handle, const textsubs_raw_entry &raw, const std::string &where)
{
    // process_line takes a writable text pointer, while raw.text points into the handle's own
    // entry buffer. Rendering a copy keeps that buffer out of its reach; the + 1 brings the
    // terminator along.
    std::vector<char> text(raw.text, raw.text + std::strlen(raw.text) + 1);
    // The filler is deliberately not zero: a zero byte found below must have been written by the
    // library. In a zeroed buffer the terminator check would pass even if nothing had been
    // written.
    std::vector<char> out(OUTPUT_SIZE, '\x7f');
    textsubs_line line;
    // Starts the line with no runs, so the checks and the free below see a count of 0 if the call
    // returns without filling it in.
    std::memset(&line, 0, sizeof line);
    ZNstatus status = zntextsubs_process_line(handle, text.data(), out.data(), OUTPUT_SIZE, &line, 0, raw.start_ms,
                                              raw.end_ms);
    EXPECT_EQ(status, ZN_OK) << where;
    // This has to be fatal, because the loop below uses the count to index the fixed array of run
    // pointers.
    ASSERT_LE(line.segment_count, uint32_t(TEXTSUBS_MAX_SEGMENTS)) << where;
    // The search is bounded by the buffer size, so unterminated output is reported as a failure
    // instead of being read past its end, as strlen would do.
    const char *terminator = static_cast<const char *>(std::memchr(out.data(), 0, out.size()));
    ASSERT_NE(terminator, nullptr) << where << ": output not terminated";
    uint32_t length = uint32_t(terminator - out.data());
    // Seeded with the first run's own start, so the first comparison always holds and text before
    // the first run is allowed. Only gaps and overlaps between runs fail: 0-5 then 5-9 passes, 0-5
    // then 6-9 fails at run 1.
    uint32_t previous_end = line.segment_count ? line.segments[0]->text_start : 0;
    for (uint32_t i = 0; i < line.segment_count; i++) {
        const textsubs_segment *run = line.segments[i];
        EXPECT_EQ(run->text_start, previous_end) << where << ": run " << i << " is not contiguous";
        EXPECT_LT(run->text_start, run->text_end) << where << ": run " << i << " is empty";
        // The end offset is exclusive, so a run reaching the last byte of a 9-byte text ends at 9,
        // equal to the length.
        EXPECT_LE(run->text_end, length) << where << ": run " << i << " ends past the text";
        EXPECT_LE(run->transform_count, uint32_t(TEXTSUBS_MAX_TRANSFORMS)) << where;
        previous_end = run->text_end;
    }
    textsubs_free_runs(&line);
}

// Reads and renders every entry in index order.
void read_every_entry(textsubs_context *handle, const std::string &name)
{
    // Makes entry 0 current, which is why the loop calls next_entry only from the second entry on.
    // It must also succeed on a file with no entries, where the loop does not run at all.
    ASSERT_EQ(zntextsubs_seek(handle, 0), ZN_OK);
    for (uint32_t i = 0; i < handle->index_count; i++) {
        std::string where = name + " entry " + std::to_string(i);
        if (i > 0) {
            uint32_t end = 0;
            ASSERT_EQ(zntextsubs_next_entry(handle, &end), ZN_OK) << where;
            // next_entry reports the end time of the entry it has just moved to, not of the one it
            // leaves.
            EXPECT_EQ(end, handle->index[i].end_ms) << where;
        }
        textsubs_raw_entry raw;
        ZNstatus status = zntextsubs_get_current_entry(handle, &raw);
        // The last SAMI entry runs to the end of the file, and a SubRip entry
        // may have no text; both report the end of data with their times.
        ASSERT_TRUE(status == ZN_OK || status == ZN_END_OF_DATA) << where << ": status " << status;
        // This compares addresses, not characters: the raw entry must refer to the handle's own
        // buffer.
        ASSERT_EQ(raw.text, handle->entry_text) << where;
        EXPECT_EQ(raw.start_ms, handle->index[i].start_ms) << where;
        EXPECT_EQ(raw.end_ms, handle->index[i].end_ms) << where;
        EXPECT_LE(std::strlen(raw.text), size_t(TEXTSUBS_MAX_ENTRY_CHARS)) << where;
        render_and_check(handle, raw, where);
    }
    uint32_t end = 0;
    // One step past the last entry must report the end of data. For a file with an empty index
    // this and the seek are the only checks made.
    EXPECT_EQ(zntextsubs_next_entry(handle, &end), ZN_END_OF_DATA) << name;
}

class CorpusTest : public testsupport::LibraryTest {
  protected:
    void SetUp() override
    {
        testsupport::LibraryTest::SetUp();
        files_ = corpus_files();
        // Skipping in SetUp keeps the test body from running, which also covers the tests below
        // that open corpus files by fixed path and never look at files_.
        if (files_.empty())
            GTEST_SKIP() << "no subtitle corpus at " << corpus_root()
                         << " (set TEXTSUBS_CORPUS to a folder with srt/, ssa/, ass/, microdvd/, sami/)";
    }
    std::vector<CorpusFile> files_;
};

TEST_F(CorpusTest, EveryFileOpensReadsAndRendersInBothEncodings)
{
    const uint32_t encodings[] = {TEXTSUBS_ENCODING_SINGLE_BYTE, 0};
    for (const CorpusFile &file : files_) {
        std::string name = file.path.filename().string();
        // The file and the handle are opened afresh for each encoding, so no reading position
        // carries over from the first pass to the second.
        for (uint32_t encoding : encodings) {
            SCOPED_TRACE(name + (encoding ? " (single-byte)" : " (UTF-8)"));
            ZNfile zn_file = nullptr;
            ASSERT_EQ(ZNOpenFile(file.path.c_str(), &zn_file), ZN_OK);
            textsubs_profile profile = {file.format, encoding, 25, 1};
            textsubs_context *handle = nullptr;
            ZNstatus status = zntextsubs_open(zn_file, &profile, &handle);
            // A file without a row must simply open with ZN_OK and read through, so new corpus
            // files need a row only to pin their count or to expect a failure.
            auto expected = EXPECTED_COUNTS.find(name);
            if (expected != EXPECTED_COUNTS.end()) {
                EXPECT_EQ(status, expected->second.open_status) << expected->second.rule;
                if (status == ZN_OK) {
                    EXPECT_EQ(handle->index_count, expected->second.entries) << expected->second.rule;
                }
            } else {
                EXPECT_EQ(status, ZN_OK);
            }
            if (status == ZN_OK)
                read_every_entry(handle, name);
            // Called whatever the status was, because a failed open can still hand back a handle
            // that has to be released. The handle goes before the file it was opened on.
            zntextsubs_close(handle);
            ZNCloseFile(zn_file);
        }
    }
}

struct RenderedEntry {
    uint32_t start_ms;
    std::string text;
};

// Every entry of a corpus file as a player shows it: its start and its text.
std::vector<RenderedEntry> rendered_entries(const fs::path &path, uint32_t format)
{
    std::vector<RenderedEntry> entries;
    ZNfile zn_file = nullptr;
    // The ASSERT macros need a function returning void, so this one records the failure and
    // returns an empty list, which the callers' size checks then catch.
    if (ZNOpenFile(path.c_str(), &zn_file) != ZN_OK) {
        ADD_FAILURE() << "cannot open " << path;
        return entries;
    }
    textsubs_profile profile = {format, 0, 25, 1};
    textsubs_context *handle = nullptr;
    EXPECT_EQ(zntextsubs_open(zn_file, &profile, &handle), ZN_OK) << path;
    // There is no seek here, unlike in read_every_entry: the first get_current_entry straight
    // after opening is relied on to deliver entry 0. The test of the handle covers an open that
    // returned none.
    for (uint32_t i = 0; handle && i < handle->index_count; i++) {
        uint32_t end = 0;
        if (i > 0) {
            EXPECT_EQ(zntextsubs_next_entry(handle, &end), ZN_OK);
        }
        textsubs_raw_entry raw = {};
        const ZNstatus status = zntextsubs_get_current_entry(handle, &raw);
        EXPECT_TRUE(status == ZN_OK || status == ZN_END_OF_DATA) << path << " entry " << i;
        std::vector<char> text(raw.text, raw.text + std::strlen(raw.text) + 1);
        // Zero-filled, so the string built from it below ends properly even if rendering fails
        // before writing anything.
        std::vector<char> out(OUTPUT_SIZE);
        textsubs_line line;
        std::memset(&line, 0, sizeof line);
        EXPECT_EQ(zntextsubs_process_line(handle, text.data(), out.data(), OUTPUT_SIZE, &line, 0, raw.start_ms,
                                          raw.end_ms),
                  ZN_OK);
        textsubs_free_runs(&line);
        // The text is copied up to its terminator, so the result stays valid after the handle is
        // closed.
        entries.push_back({raw.start_ms, out.data()});
    }
    zntextsubs_close(handle);
    ZNCloseFile(zn_file);
    return entries;
}

// Scripts whose [Events] Format line has six columns, Text last: every
// entry shows its text, commas in it included, as other readers show it.
TEST_F(CorpusTest, SixColumnScriptsShowTheirText)
{
    // The first number is the total count and the second a zero-based index: 6 and 2 mean six
    // entries, of which the third is compared.
    const struct {
        const char *file;
        uint32_t entries;
        uint32_t entry;
        const char *text;
    } cases[] = {
        {"ass/exo-positioning-move.ass", 6, 2, "Third subtitle, (only last counts)."},
        {"ass/exo-colon-centiseconds.ass", 3, 2, "This is the third subtitle, with a comma."},
        {"ass/exo-invalid-timecodes.ass", 8, 7, "This is the last subtitle."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<RenderedEntry> entries = rendered_entries(corpus_root() / c.file, TEXTSUBS_FORMAT_ASS);
        // Fatal, so that the indexing by c.entry below cannot run past a list that came out short.
        ASSERT_EQ(entries.size(), c.entries);
        for (const RenderedEntry &entry : entries)
            EXPECT_FALSE(entry.text.empty()) << "at " << entry.start_ms << " ms";
        EXPECT_EQ(entries[c.entry].text, c.text);
    }
}

// A SAMI file writing its start values in quotes (Start="9209"): the
// entries start when other readers start them, in file order.
TEST_F(CorpusTest, QuotedSamiStartsAreRead)
{
    const std::vector<RenderedEntry> entries =
        rendered_entries(corpus_root() / "sami/pycaption-quoted-attrs.smi", TEXTSUBS_FORMAT_SAMI);
    // The same count as in EXPECTED_COUNTS; both must change together if the file does. It also
    // guards the indexing and the call to back() below.
    ASSERT_EQ(entries.size(), 2186u);
    const uint32_t first_starts[] = {9209, 12312, 14848, 17350, 18752, 20887};
    for (uint32_t i = 0; i < sizeof first_starts / sizeof first_starts[0]; i++)
        EXPECT_EQ(entries[i].start_ms, first_starts[i]) << "entry " << i;
    // 6534661 ms is 1:48:54.661, so the quoted values are checked at the far end of the file as
    // well as at its beginning.
    EXPECT_EQ(entries.back().start_ms, 6534661u);
    // Strictly increasing, so two entries with equal starts fail too. The assertion stops at the
    // first break instead of reporting each later pair.
    for (size_t i = 1; i < entries.size(); i++)
        ASSERT_LT(entries[i - 1].start_ms, entries[i].start_ms) << "entry " << i;
    EXPECT_NE(entries[0].text.find("( clock ticking )"), std::string::npos) << entries[0].text;
}

} // namespace
