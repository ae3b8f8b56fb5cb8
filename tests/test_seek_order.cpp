// SPDX-License-Identifier: MIT
// Seeking by time gives exactly the linear rule's position on every index:
// ascending ones (searched by halves), ones that do not ascend, ones whose
// filling pass failed, and ones put in place after the scan.
#include "support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/formats.h"
#include "index/index_order.h"
#include "ssa/event_line.h"

using testsupport::LibraryTest;
using testsupport::MemoryFile;
using testsupport::OpenedFile;

namespace {

constexpr uint32_t LAST_TIME = 0xFFFFFFFFu;
constexpr uint32_t TEN_HOURS_MS = 36000000;

// The position the rule defines: the entry before the first one, in index
// order, that starts at or after the time; -1 when that is the first entry
// or when none starts that late.
int32_t linear_position(const textsubs_context *h, uint32_t time_ms)
{
    for (uint32_t i = 0; i < h->index_count; i++) {
        if (h->index[i].start_ms >= time_ms)
            return i > 0 ? int32_t(i - 1) : -1;
    }
    return -1;
}

// Seeks to every start, one either side of it, both ends of the clock and
// some random times, from a position the seek must overwrite.
void expect_linear_positions(textsubs_context *h, std::mt19937 &rng, const std::string &label)
{
    std::vector<uint32_t> times = {0, 1, LAST_TIME - 1, LAST_TIME};
    for (uint32_t i = 0; i < h->index_count; i++) {
        const uint32_t s = h->index[i].start_ms;
        times.insert(times.end(), {s - 1, s, s + 1});
    }
    for (int i = 0; i < 64; i++)
        times.push_back(rng() % (TEN_HOURS_MS + 1000));
    for (uint32_t t : times) {
        h->index_position = int32_t(h->index_count) - 1;
        ASSERT_EQ(zntextsubs_seek(h, t), ZN_OK);
        ASSERT_EQ(h->index_position, linear_position(h, t)) << label << ", time " << t;
    }
}

std::string clock_srt(uint32_t ms)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u,%03u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return text;
}

std::string srt_file(const std::vector<uint32_t> &starts)
{
    std::string out;
    for (size_t i = 0; i < starts.size(); i++)
        out += std::to_string(i + 1) + "\n" + clock_srt(starts[i]) + " --> " + clock_srt(starts[i] + 1500) + "\nx\n\n";
    return out;
}

std::string ass_file(const std::vector<uint32_t> &starts)
{
    std::string out;
    char line[128];
    for (uint32_t ms : starts) {
        const uint32_t cs = ms / 10;
        std::snprintf(line, sizeof line, "Dialogue: 0,%u:%02u:%02u.%02u,9:59:59.99,Default,,0,0,0,,x\n", cs / 360000,
                      cs / 6000 % 60, cs / 100 % 60, cs % 100);
        out += line;
    }
    return out;
}

std::string microdvd_file(const std::vector<uint32_t> &start_frames)
{
    std::string out;
    for (uint32_t f : start_frames)
        out += "{" + std::to_string(f) + "}{" + std::to_string(f + 25) + "}x\n";
    return out;
}

enum class order { ascending, with_repeats, shuffled, descending, one_late_entry, all_equal };

const struct {
    order kind;
    const char *label;
} ORDERS[] = {
    {order::ascending, "ascending"},           {order::with_repeats, "ascending with repeated starts"},
    {order::shuffled, "shuffled"},             {order::descending, "descending"},
    {order::one_late_entry, "one late entry"}, {order::all_equal, "all equal"},
};

// Start times in whole centiseconds below ten hours, so that every format
// writes them exactly.
std::vector<uint32_t> starts_in_order(order kind, uint32_t count, std::mt19937 &rng)
{
    std::vector<uint32_t> starts(count);
    for (uint32_t &s : starts)
        s = rng() % (TEN_HOURS_MS / 10) * 10;
    if (kind == order::with_repeats) {
        for (uint32_t i = 1; i < count; i += 3)
            starts[i] = starts[i - 1];
    }
    if (kind == order::all_equal)
        std::fill(starts.begin(), starts.end(), 5000);
    if (kind != order::shuffled)
        std::sort(starts.begin(), starts.end());
    if (kind == order::descending)
        std::reverse(starts.begin(), starts.end());
    if (kind == order::one_late_entry && count > 2) {
        const uint32_t at = rng() % (count - 1);
        starts.insert(starts.begin() + at, starts.back() + 10);
        starts.pop_back();
    }
    return starts;
}

bool ascends(const textsubs_context *h)
{
    for (uint32_t i = 1; i < h->index_count; i++) {
        if (h->index[i].start_ms < h->index[i - 1].start_ms)
            return false;
    }
    return true;
}

const uint32_t COUNTS[] = {1, 2, 3, 17, 256, 1001};

// A handle opened without a file whose index is then built by the scan's
// two passes as open builds it, with the event columns set by hand (the
// header scanner sets them when it reads a script).
class HandBuiltIndex {
  public:
    HandBuiltIndex(uint32_t format, const std::string &text) : file_(text)
    {
        textsubs_profile profile = {format, 0, 25, 1};
        EXPECT_EQ(zntextsubs_open(nullptr, &profile, &h_), ZN_OK);
        h_->file = file_.get();
        h_->event_columns[textsubs::EVENT_START] = 1;
        h_->event_columns[textsubs::EVENT_END] = 2;
    }
    ~HandBuiltIndex() { zntextsubs_close(h_); }
    HandBuiltIndex(const HandBuiltIndex &) = delete;
    HandBuiltIndex &operator=(const HandBuiltIndex &) = delete;

    // Counts and allocates; the filling pass is left to the test.
    void count()
    {
        ASSERT_EQ(textsubs::build_timing_index(h_, &h_->index_capacity), ZN_OK);
        ASSERT_GT(h_->index_capacity, 0u);
        h_->index = static_cast<textsubs_index_entry *>(ZNMalloc(h_->index_capacity * sizeof(textsubs_index_entry)));
        ASSERT_NE(h_->index, nullptr);
    }
    textsubs_context *get() const { return h_; }
    textsubs_context *operator->() const { return h_; }

  private:
    MemoryFile file_;
    textsubs_context *h_ = nullptr;
};

class SeekOrder : public LibraryTest {};

TEST_F(SeekOrder, EveryOrderOfEveryFormatGivesTheLinearPosition)
{
    std::mt19937 rng(20240607);
    for (const auto &o : ORDERS) {
        for (uint32_t count : COUNTS) {
            const std::vector<uint32_t> starts = starts_in_order(o.kind, count, rng);
            std::vector<uint32_t> frames;
            for (uint32_t s : starts)
                frames.push_back(s / 40); // 25 frames per second
            const std::string label = std::string(o.label) + ", " + std::to_string(count) + " entries";

            OpenedFile srt(TEXTSUBS_FORMAT_SRT, srt_file(starts));
            ASSERT_EQ(srt.status(), ZN_OK);
            ASSERT_EQ(srt->index_count, count);
            expect_linear_positions(srt.handle(), rng, "SubRip " + label);

            OpenedFile dvd(TEXTSUBS_FORMAT_MICRODVD, microdvd_file(frames));
            ASSERT_EQ(dvd->index_count, count);
            expect_linear_positions(dvd.handle(), rng, "MicroDVD " + label);

            // The scan sorts SubStation entries, so these always ascend.
            HandBuiltIndex ass(TEXTSUBS_FORMAT_ASS, ass_file(starts));
            ass.count();
            ASSERT_EQ(textsubs::build_timing_index(ass.get(), nullptr), ZN_OK);
            ASSERT_TRUE(ascends(ass.get()));
            expect_linear_positions(ass.get(), rng, "ASS " + label);
        }
    }
}

TEST_F(SeekOrder, HalvingCoversExactlyTheEntriesThatAscend)
{
    std::mt19937 rng(7);
    OpenedFile sorted(TEXTSUBS_FORMAT_SRT, srt_file(starts_in_order(order::with_repeats, 500, rng)));
    EXPECT_EQ(textsubs::known_ascending_entries(sorted.handle()), 500u) << "the whole index is searched by halves";

    OpenedFile late(TEXTSUBS_FORMAT_SRT, srt_file({1000, 2000, 3000, 2500, 4000}));
    EXPECT_EQ(textsubs::known_ascending_entries(late.handle()), 3u) << "the walk takes over after 3000";
    expect_linear_positions(late.handle(), rng, "late entry");

    OpenedFile none(TEXTSUBS_FORMAT_SRT, "no entries\n");
    EXPECT_EQ(textsubs::known_ascending_entries(none.handle()), 0u);
    EXPECT_EQ(zntextsubs_seek(none.handle(), 5), ZN_OK);
    EXPECT_EQ(none->index_position, -1);
}

// Fails the filling pass at the position query before line `line`, so the
// index keeps line - 1 entries, in file order.
ZNstatus fill_failing_at(textsubs_context *h, uint32_t line)
{
    zn_fault_fail_nth(ZN_FAULT_POSITION, line, ZN_ERROR, 0);
    ZNstatus st = textsubs::build_timing_index(h, nullptr);
    zn_faults_reset();
    return st;
}

TEST_F(SeekOrder, SubStationIndexWhoseFillingPassFailedIsWalked)
{
    std::mt19937 rng(11);
    const std::vector<uint32_t> starts = starts_in_order(order::shuffled, 300, rng);
    HandBuiltIndex ass(TEXTSUBS_FORMAT_ASS, ass_file(starts));
    ass.count();
    ASSERT_EQ(fill_failing_at(ass.get(), 201), ZN_ERROR);
    ASSERT_EQ(ass->index_count, 200u);
    ASSERT_FALSE(ascends(ass.get())) << "left unsorted";
    EXPECT_EQ(textsubs::known_ascending_entries(ass.get()), 0u);
    expect_linear_positions(ass.get(), rng, "failed SubStation pass");
}

TEST_F(SeekOrder, FailedRefillForgetsWhatTheFirstFillLearned)
{
    // A first fill learns that its index ascends; a second fill of the same
    // allocation from a shuffled file fails half way. Nothing of the first
    // may be trusted for the entries the second left behind.
    std::mt19937 rng(13);
    const std::vector<uint32_t> frames = {25, 50, 75, 100, 125, 150, 175, 200};
    HandBuiltIndex dvd(TEXTSUBS_FORMAT_MICRODVD, microdvd_file(frames));
    dvd.count();
    ASSERT_EQ(textsubs::build_timing_index(dvd.get(), nullptr), ZN_OK);
    ASSERT_EQ(textsubs::known_ascending_entries(dvd.get()), 8u);

    MemoryFile shuffled(microdvd_file({200, 25, 175, 50, 150, 75, 125, 100}));
    dvd->file = shuffled.get();
    ASSERT_EQ(fill_failing_at(dvd.get(), 7), ZN_ERROR);
    ASSERT_EQ(dvd->index_count, 6u);
    EXPECT_EQ(textsubs::known_ascending_entries(dvd.get()), 0u);
    expect_linear_positions(dvd.get(), rng, "failed refill");
}

TEST_F(SeekOrder, IndexPutInPlaceAfterTheScanIsWalked)
{
    std::mt19937 rng(17);
    OpenedFile srt(TEXTSUBS_FORMAT_SRT, srt_file({1000, 2000, 3000}));
    ASSERT_EQ(textsubs::known_ascending_entries(srt.handle()), 3u);
    textsubs_index_entry *scanned = srt->index;
    const textsubs_index_entry descending[] = {{9000, 0, 0}, {5000, 0, 0}, {1000, 0, 0}};
    srt->index = static_cast<textsubs_index_entry *>(ZNMalloc(sizeof descending));
    std::copy(std::begin(descending), std::end(descending), srt->index);
    EXPECT_EQ(textsubs::known_ascending_entries(srt.handle()), 0u);
    expect_linear_positions(srt.handle(), rng, "replaced index");
    ZNFree(scanned);
}

} // namespace
