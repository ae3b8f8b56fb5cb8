// SPDX-License-Identifier: MIT
// Failure sweeps: every allocation, seek, position query and line read of an
// operation is made to fail in turn, until the operation runs without
// meeting the fault. Each time the result must be the documented one, and
// after closing nothing may be left allocated.
#include "support/test_support.h"

#include <string>
#include <vector>

using testsupport::LibraryTest;
using testsupport::MemoryFile;

namespace {

// Seeing 77 come back from open or a read shows that the failing call's own status was handed
// through, while ZN_ERROR or ZN_OUT_OF_MEMORY shows that the library put its own in its place. The
// sweeps tell the two apart by this value.
constexpr ZNstatus INJECTED = 77; // a status no library code produces itself

struct Sample {
    const char *label;
    uint32_t format;
    std::string text;
};

const std::vector<Sample> &samples()
{
    // The SRT text ends its lines with CRLF and the others with a bare line feed, and the MicroDVD
    // text begins with a UTF-8 byte order mark, so the sweeps run over those variants too. A text
    // needs more than one entry here, or losing one could not be told from losing all.
    static const std::vector<Sample> all = {
        {"srt", TEXTSUBS_FORMAT_SRT,
         "1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>one</i>\r\ntwo\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nthree\r\n"},
        {"microdvd", TEXTSUBS_FORMAT_MICRODVD, "\xEF\xBB\xBF{25}{50}{y:i}a|b\n{75}{100}c\n"},
        {"sami", TEXTSUBS_FORMAT_SAMI, "<SAMI>\n<SYNC Start=1000><P>a\nb<br>\n<SYNC Start=2000><P>c\n</SAMI>\n"},
    };
    return all;
}

// What is left to check once the handle is gone. Status and handle are kept apart because open can
// report a failure and still give out a handle.
struct OpenResult {
    ZNstatus status;
    bool handle;
    uint32_t capacity, count;
    bool index;
};

OpenResult open_and_close(const Sample &s)
{
    MemoryFile file(s.text);
    textsubs_profile profile = {s.format, 0, 25, 1};
    textsubs_context *h = nullptr;
    // A braced list is evaluated from left to right, so open has set h before h != nullptr is
    // read. Plain function arguments would not give that order.
    OpenResult r = {zntextsubs_open(file.get(), &profile, &h), h != nullptr, 0, 0, false};
    // The test is on the handle and not on the status: a failed index allocation returns ZN_ERROR
    // with a live handle, which would leak if it were not closed. The fields are copied first
    // because close frees the handle.
    if (h) {
        r.capacity = h->index_capacity;
        r.count = h->index_count;
        r.index = h->index != nullptr;
        EXPECT_LE(h->index_count, h->index_capacity);
        zntextsubs_close(h);
    }
    return r;
}

OpenResult clean_open(const Sample &s)
{
    zn_faults_reset();
    OpenResult r = open_and_close(s);
    // EXPECT and not ASSERT, since an ASSERT macro returns without a value and cannot be used in a
    // function that returns a result.
    EXPECT_EQ(r.status, ZN_OK) << s.label;
    return r;
}

class FailureSweep : public LibraryTest {};

TEST_F(FailureSweep, EveryAllocationOfOpenFailing)
{
    for (const Sample &s : samples()) {
        clean_open(s);
        // The loop has no upper limit; it ends in the first run that makes fewer than n calls.
        // With two allocations, n=1 fails the handle, n=2 fails the index, and n=3 counts two
        // calls, meets no fault and breaks.
        for (uint32_t n = 1;; n++) {
            // The count compared with n must belong to this run alone, so the reset comes before
            // the fault is armed.
            zn_faults_reset();
            zn_fault_fail_nth(ZN_FAULT_MALLOC, n, ZN_OK, 0);
            OpenResult r = open_and_close(s);
            if (zn_fault_calls(ZN_FAULT_MALLOC) < n) {
                EXPECT_EQ(r.status, ZN_OK) << s.label;
                break;
            }
            if (n == 1) { // the handle
                EXPECT_EQ(r.status, ZN_OUT_OF_MEMORY) << s.label;
                EXPECT_FALSE(r.handle);
            } else { // the index
                EXPECT_EQ(r.status, ZN_ERROR) << s.label << " n=" << n;
                EXPECT_TRUE(r.handle);
                EXPECT_EQ(r.capacity, 0u);
                EXPECT_FALSE(r.index);
            }
            EXPECT_LE(n, 2u) << s.label << ": open allocates only the handle and the index";
        }
    }
}

TEST_F(FailureSweep, EverySeekOfOpenFailing)
{
    for (const Sample &s : samples()) {
        const OpenResult clean = clean_open(s);
        for (uint32_t n = 1;; n++) {
            zn_faults_reset();
            zn_fault_fail_nth(ZN_FAULT_SEEK, n, INJECTED, 0);
            OpenResult r = open_and_close(s);
            if (zn_fault_calls(ZN_FAULT_SEEK) < n) {
                EXPECT_EQ(r.status, ZN_OK);
                EXPECT_EQ(r.count, clean.count);
                break;
            }
            // The seek that starts a pass passes its status back.
            EXPECT_EQ(r.status, INJECTED) << s.label << " n=" << n;
            EXPECT_EQ(r.count, 0u);
            // Open makes two passes, each begun by a seek. Failing the first leaves no index;
            // failing the second comes after the count has been used to allocate the index, which
            // is there but holds no entries.
            EXPECT_EQ(r.index, n == 2) << "the counting pass ran, so the index exists";
        }
    }
}

TEST_F(FailureSweep, EveryPositionQueryOfOpenFailing)
{
    for (const Sample &s : samples()) {
        const OpenResult clean = clean_open(s);
        for (uint32_t n = 1;; n++) {
            zn_faults_reset();
            zn_fault_fail_nth(ZN_FAULT_POSITION, n, INJECTED, 0);
            OpenResult r = open_and_close(s);
            if (zn_fault_calls(ZN_FAULT_POSITION) < n) {
                EXPECT_EQ(r.status, ZN_OK);
                break;
            }
            if (s.format == TEXTSUBS_FORMAT_SRT) {
                // The timing line whose position cannot be known is no entry.
                EXPECT_EQ(r.status, ZN_OK) << s.label << " n=" << n;
                EXPECT_EQ(r.count, clean.count - 1);
            } else {
                EXPECT_EQ(r.status, ZN_ERROR) << s.label << " n=" << n;
                // How many entries were stored before the scan gave up depends on n, so there is
                // no exact count to expect here, unlike SRT, which loses one entry and goes on.
                EXPECT_LT(r.count, clean.count);
            }
        }
    }
}

TEST_F(FailureSweep, EveryLineReadOfOpenFailing)
{
    for (const Sample &s : samples()) {
        const OpenResult clean = clean_open(s);
        for (uint32_t n = 1;; n++) {
            zn_faults_reset();
            zn_fault_fail_nth(ZN_FAULT_READ_LINE, n, INJECTED, 0);
            OpenResult r = open_and_close(s);
            if (zn_fault_calls(ZN_FAULT_READ_LINE) < n)
                break;
            // A failed read ends a pass like the end of the file.
            EXPECT_EQ(r.status, ZN_OK) << s.label << " n=" << n;
            // A read failing in the counting pass makes the index smaller, and one failing in the
            // filling pass leaves it partly filled. If counting stops after one of two entries,
            // filling can still read both but must store no more than one.
            EXPECT_LE(r.count, r.capacity);
            EXPECT_LE(r.capacity, clean.capacity);
        }
    }
}

// Reads every entry of an open handle, with the nth call of one kind failing.
struct ReadSweep {
    std::vector<ZNstatus> statuses;
    std::vector<std::string> texts;
};

// Walks the index from entry 0 and goes on after an entry that failed, so that slot i of both
// vectors belongs to entry i whichever call was made to fail. A null text is recorded as an empty
// string.
ReadSweep read_all(textsubs_context *h)
{
    ReadSweep out;
    zntextsubs_seek(h, 0);
    uint32_t end;
    do {
        textsubs_raw_entry raw = {nullptr, 0, 0};
        out.statuses.push_back(zntextsubs_get_current_entry(h, &raw));
        out.texts.push_back(raw.text ? raw.text : "");
        EXPECT_GE(h->index_position, 0);
    } while (zntextsubs_next_entry(h, &end) == ZN_OK);
    return out;
}

// One handle serves all the runs for a sample, so the sweep also shows that a failed read does no
// lasting harm: the next run must again read every other entry as before.
TEST_F(FailureSweep, EveryCallOfReadingFailing)
{
    for (const Sample &s : samples()) {
        zn_faults_reset();
        testsupport::OpenedFile f(s.format, s.text);
        ASSERT_EQ(f.status(), ZN_OK);
        ASSERT_GT(f->index_count, 0u) << s.label;
        zn_faults_reset();
        const ReadSweep clean = read_all(f.handle());
        for (zn_fault_kind kind : {ZN_FAULT_MALLOC, ZN_FAULT_SEEK, ZN_FAULT_READ_LINE}) {
            for (uint32_t n = 1;; n++) {
                zn_faults_reset();
                zn_fault_fail_nth(kind, n, INJECTED, 0);
                const ReadSweep r = read_all(f.handle());
                if (zn_fault_calls(kind) < n) {
                    EXPECT_EQ(r.texts, clean.texts);
                    break;
                }
                size_t changed = 0;
                for (size_t i = 0; i < r.statuses.size(); i++) {
                    if (r.statuses[i] == clean.statuses[i] && r.texts[i] == clean.texts[i])
                        continue;
                    changed++;
                    const ZNstatus expected = kind == ZN_FAULT_MALLOC ? ZN_OUT_OF_MEMORY : INJECTED;
                    EXPECT_EQ(r.statuses[i], expected) << s.label << " kind=" << kind << " n=" << n;
                    // A line read can fail after earlier lines of the entry were gathered, so its
                    // text may be partial. An allocation or seek that fails leaves nothing.
                    if (kind != ZN_FAULT_READ_LINE) {
                        EXPECT_EQ(r.texts[i], "") << "nothing gathered before the failure";
                    }
                }
                // Zero changes would mean a failure was swallowed, and two that it spread to a
                // neighbouring entry.
                EXPECT_EQ(changed, 1u) << s.label << " kind=" << kind << " n=" << n;
            }
        }
    }
}

} // namespace
