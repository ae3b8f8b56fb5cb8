// SPDX-License-Identifier: MIT
// What the tool prints, in either of its two forms (text or JSON Lines).
#ifndef TEXTSUBS_DUMP_REPORT_H
#define TEXTSUBS_DUMP_REPORT_H

#include <memory>
#include <string>

#include "charset.h"
#include "options.h"
#include "source.h"
#include "textsubs.hpp"

namespace dump {

struct file_info {
    std::string path;
    uint32_t format;
    frame_rate rate;       // MicroDVD only
    rate_origin origin;    // MicroDVD only
    const textsubs::Subtitles &subtitles;
    const textsubs_charset::decoded_text &charset; // what the file was read as
};

struct entry_info {
    const textsubs::Entry &entry;
    const textsubs::Line *line; // null with --raw
    ZNstatus render_status;
    bool rate_line; // the MicroDVD file's rate line, not a subtitle
};

class report {
  public:
    virtual ~report() = default;
    virtual void file(const file_info &info) = 0;
    virtual void entry(const entry_info &info) = 0;
    // After the entries; with --at, no_entry tells that the index is empty.
    virtual void end_file(bool no_entry) = 0;
    // A file the tool could not read, with the reason it prints; before
    // file() when it could not be opened, else before end_file().
    virtual void file_failed(const std::string &, const std::string &) {}
    // False when some output could not be written (the report said why).
    virtual bool all_written() const { return true; }
};

std::unique_ptr<report> make_text_report(std::FILE *out);
std::unique_ptr<report> make_json_report(std::FILE *out);
// One preview page per file: on out, or with a directory, in it as NAME.html.
std::unique_ptr<report> make_html_report(std::FILE *out, const std::string &dir);

} // namespace dump

#endif
