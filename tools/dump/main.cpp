// SPDX-License-Identifier: MIT
// textsubs-dump: opens each subtitle file as a host would (the platform's
// file, zntextsubs_open with a profile), then prints the script header and
// styles, and every entry with its rendered line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "names.h"
#include "options.h"
#include "report.h"
#include "source.h"
#include "textsubs.hpp"

namespace {

constexpr int EXIT_FILE_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr const char *PROGRAM = "textsubs-dump";

void fail(const std::string &path, const std::string &problem)
{
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, path.c_str(), problem.c_str());
}

// A file that gives no entries of its own: the report is told why too.
bool unreadable(dump::report &report, const std::string &path, const std::string &problem)
{
    fail(path, problem);
    report.file_failed(path, problem);
    return false;
}

// Prints one entry; false when it could not be read (it is printed with
// what was read all the same).
bool dump_entry(dump::report &report, const dump::options &opts, const std::string &path,
                const textsubs::Subtitles &subs, const textsubs::Entry &entry, textsubs::Line &line)
{
    ZNstatus render_status = ZN_OK;
    if (!opts.raw)
        render_status = line.render(subs, entry);
    report.entry({entry, opts.raw ? nullptr : &line, render_status});
    // The end of the file ends the last SAMI entry: that one is complete.
    if (entry.status == ZN_OK || entry.status == ZN_END_OF_DATA)
        return true;
    fail(path, "entry " + std::to_string(entry.index) + " could not be read: " + dump::status_name(entry.status));
    return false;
}

// Opens, prints and closes one file; false when it could not be opened or
// an entry could not be read.
bool dump_file(dump::report &report, const dump::options &opts, const std::string &path, uint32_t format)
{
    const std::string reason = dump::unreadable_reason(path);
    if (!reason.empty()) {
        return unreadable(report, path, "cannot open: " + reason);
    }
    textsubs::File file;
    if (file.open(path.c_str()) != ZN_OK) {
        return unreadable(report, path, "cannot open");
    }
    dump::frame_rate rate = dump::FALLBACK_RATE;
    dump::rate_origin origin = dump::rate_origin::fallback;
    if (opts.has_rate) {
        rate = opts.rate;
        origin = dump::rate_origin::option;
    } else if (format == TEXTSUBS_FORMAT_MICRODVD && dump::read_rate_hint(file.get(), rate)) {
        origin = dump::rate_origin::file;
    }
    const textsubs_profile profile = {format, 0, rate.num, rate.den};
    textsubs::Subtitles subs;
    const ZNstatus status = subs.open(file.get(), profile);
    if (status != ZN_OK) {
        return unreadable(report, path, std::string("the library cannot open it as ") + dump::format_name(format) +
                                            ": " + dump::status_name(status));
    }
    report.file({path, format, rate, origin, subs});
    textsubs::Line line;
    if (opts.has_at)
        subs.seek(opts.at_ms);
    bool any = false, all_read = true;
    for (const textsubs::Entry &entry : subs.entries()) {
        all_read = dump_entry(report, opts, path, subs, entry, line) && all_read;
        any = true;
        if (opts.has_at)
            break;
    }
    report.end_file(opts.has_at && !any);
    return all_read;
}

} // namespace

int main(int argc, char **argv)
{
    dump::options opts;
    std::string error;
    switch (dump::parse_options(argc, argv, opts, error)) {
    case dump::parse_result::help:
        dump::print_usage(stdout);
        return 0;
    case dump::parse_result::version:
        std::printf("%s %s\n", PROGRAM, TEXTSUBS_VERSION);
        return 0;
    case dump::parse_result::usage_error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, error.c_str(), PROGRAM);
        return EXIT_USAGE;
    case dump::parse_result::run:
        break;
    }

    // Every file needs a format before any is read.
    std::vector<uint32_t> formats;
    for (const std::string &path : opts.files) {
        uint32_t format = opts.format;
        if (!opts.has_format && !dump::format_from_extension(path, format)) {
            fail(path, "unknown file name extension; give --format srt|ssa|ass|microdvd|sami");
            return EXIT_USAGE;
        }
        formats.push_back(format);
    }

    std::unique_ptr<dump::report> report = opts.html   ? dump::make_html_report(stdout, opts.output_dir)
                                           : opts.json ? dump::make_json_report(stdout)
                                                       : dump::make_text_report(stdout);
    int exit_code = 0;
    for (size_t i = 0; i < opts.files.size(); i++) {
        if (!dump_file(*report, opts, opts.files[i], formats[i]))
            exit_code = EXIT_FILE_FAILED;
        std::fflush(stdout);
    }
    if (!report->all_written())
        exit_code = EXIT_FILE_FAILED;
    return exit_code;
}
