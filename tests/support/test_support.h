// SPDX-License-Identifier: MIT
// Shared test helpers: subtitle files served from memory, handles opened on
// them, and a fixture that checks every test leaves no allocated block.
#ifndef TEXTSUBS_TEST_SUPPORT_H
#define TEXTSUBS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "textsubs.h"
#include "zn_platform_faults.h"
#include "zn_platform_ref.h"

namespace testsupport {

#ifdef TEXTSUBS_DEFAULT_CORPUS_DIR
// The folder of real subtitle files from other projects: TEXTSUBS_CORPUS
// when set, else the one the build was configured with.
inline std::filesystem::path corpus_root()
{
    if (const char *env = std::getenv("TEXTSUBS_CORPUS"))
        return env;
    return TEXTSUBS_DEFAULT_CORPUS_DIR;
}
#endif

// A file over a copy of some text, closed at the end of the scope.
class MemoryFile {
  public:
    explicit MemoryFile(const std::string &text)
    {
        EXPECT_EQ(ZNOpenMemoryFile(text.data(), uint32_t(text.size()), &file_), ZN_OK);
    }
    ~MemoryFile()
    {
        if (file_)
            ZNCloseFile(file_);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    ZNfile get() const { return file_; }

  private:
    ZNfile file_ = nullptr;
};

// A handle opened on a memory file, closed at the end of the scope.
class OpenedFile {
  public:
    OpenedFile(uint32_t format, const std::string &text, uint32_t rate_num = 25, uint32_t rate_den = 1)
        : file_(text)
    {
        textsubs_profile profile = {format, 0, rate_num, rate_den};
        status_ = zntextsubs_open(file_.get(), &profile, &handle_);
    }
    ~OpenedFile()
    {
        if (handle_)
            zntextsubs_close(handle_);
    }
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;
    ZNstatus status() const { return status_; }
    textsubs_context *handle() const { return handle_; }
    textsubs_context *operator->() const { return handle_; }

  private:
    MemoryFile file_;
    textsubs_context *handle_ = nullptr;
    ZNstatus status_ = ZN_ERROR;
};

// Base fixture: fresh allocations are poisoned (the library must not rely on
// zeroed memory), no fault is scheduled, and no block may be left at the end.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        zn_faults_reset();
        zn_platform_set_poison_allocations(1);
        live_at_start_ = zn_alloc_live_blocks();
    }
    void TearDown() override
    {
        zn_faults_reset();
        EXPECT_EQ(zn_alloc_live_blocks(), live_at_start_) << "allocated blocks left behind";
    }

  private:
    int64_t live_at_start_ = 0;
};

} // namespace testsupport

#endif
