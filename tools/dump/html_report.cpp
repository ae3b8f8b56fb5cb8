// SPDX-License-Identifier: MIT
// The HTML form: one self-contained preview page per file, holding the same
// objects as the JSON Lines form (the file object, then the entries) as its
// data. One file goes to the output; with a directory, each file's page is
// written there under the file's name with ".html" added.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "html_page.h"
#include "json_objects.h"
#include "report.h"
#include "text_escape.h"

namespace dump {

namespace {

constexpr const char *PAGE_SUFFIX = ".html";
constexpr const char *STDIN_PAGE = "stdin";

class html_report : public report {
  public:
    html_report(std::FILE *out, std::string dir) : out_(out), dir_(std::move(dir)) {}

    void file(const file_info &info) override
    {
        begin(info.path);
        subtitles_ = &info.subtitles;
        records_.push_back(file_object(info));
    }

    void entry(const entry_info &info) override { records_.push_back(entry_object(*subtitles_, info)); }

    void end_file(bool) override
    {
        finish();
        subtitles_ = nullptr;
    }

    // The page of a file that could not be read says why: a page of its
    // own, or beside the entries when the file opened.
    void file_failed(const std::string &path, const std::string &reason) override
    {
        const bool page_open = subtitles_ != nullptr;
        if (!page_open)
            begin(path);
        records_.push_back(json{{"type", "error"},
                                {"path", utf8_or_escaped(path.c_str())},
                                {"message", utf8_or_escaped(reason.c_str())}});
        if (!page_open)
            finish();
    }

    bool all_written() const override { return all_written_; }

  private:
    void begin(const std::string &path)
    {
        records_ = json::array();
        path_ = path;
    }

    // The page's name in the directory: the file's own name, made unique
    // when two files of the run share it.
    std::string page_path(const std::string &path)
    {
        std::string name = path == "-" ? STDIN_PAGE : std::filesystem::path(path).filename().string();
        if (name.empty() || name == "." || name == "..")
            name = STDIN_PAGE;
        std::string candidate = name + PAGE_SUFFIX;
        for (unsigned n = 2; used_.count(candidate); n++)
            candidate = name + "-" + std::to_string(n) + PAGE_SUFFIX;
        used_.insert(candidate);
        return (std::filesystem::path(dir_) / candidate).string();
    }

    void finish()
    {
        if (dir_.empty()) {
            if (!write_page(out_, records_))
                write_failed("standard output", errno);
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(dir_, error);
        const std::string page = page_path(path_);
        std::FILE *out = std::fopen(page.c_str(), "wb");
        bool ok = out && write_page(out, records_);
        int write_errno = errno;
        if (out && std::fclose(out) != 0) {
            if (ok)
                write_errno = errno;
            ok = false;
        }
        if (!ok)
            write_failed(page, write_errno);
    }

    void write_failed(const std::string &where, int cause)
    {
        std::fprintf(stderr, "textsubs-dump: %s: cannot write the page: %s\n", where.c_str(), std::strerror(cause));
        all_written_ = false;
    }

    std::FILE *out_;
    std::string dir_;
    std::string path_;
    const textsubs::Subtitles *subtitles_ = nullptr;
    json records_ = json::array();
    std::set<std::string> used_;
    bool all_written_ = true;
};

} // namespace

std::unique_ptr<report> make_html_report(std::FILE *out, const std::string &dir)
{
    return std::make_unique<html_report>(out, dir);
}

} // namespace dump
