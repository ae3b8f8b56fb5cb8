// SPDX-License-Identifier: MIT
// The JSON Lines form: each object of json_objects.h on a line of its own.
#include <cstdio>
#include <string>

#include "json_objects.h"

namespace dump {

namespace {

class json_report : public report {
  public:
    explicit json_report(std::FILE *out) : out_(out) {}

    void file(const file_info &info) override
    {
        subtitles_ = &info.subtitles;
        write(file_object(info));
    }

    void entry(const entry_info &info) override { write(entry_object(*subtitles_, info)); }

    void end_file(bool) override { subtitles_ = nullptr; }

  private:
    void write(const json &object)
    {
        const std::string line = object.dump();
        std::fwrite(line.data(), 1, line.size(), out_);
        std::fputc('\n', out_);
    }

    std::FILE *out_;
    const textsubs::Subtitles *subtitles_ = nullptr;
};

} // namespace

std::unique_ptr<report> make_json_report(std::FILE *out) { return std::make_unique<json_report>(out); }

} // namespace dump
