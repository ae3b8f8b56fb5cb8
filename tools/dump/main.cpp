// SPDX-License-Identifier: MIT
// textsubs-dump: opens each subtitle file as a host would (the platform's
// file, zntextsubs_open with a profile), then prints the script header and
// styles, and every entry with its rendered line; or only the entries on
// screen at a time (--at), or the one a seek gives (--seek). When a file
// gives no entry, it says why.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "charset.h"
#include "diagnose.h"
#include "inputs.h"
#include "names.h"
#include "options.h"
#include "png_frame.h"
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

// Why the input gave no entry, from the text the library read.
std::string explain(dump::input &in, ZNstatus open_status)
{
    const std::string why = textsubs_diagnose::explain_failure(in.text(), in.text_size(), in.format, open_status);
    if (!in.decoded.converted)
        return why;
    return "in the text decoded from " + in.decoded.charset + ", " + why;
}

// Prints one entry; false when it could not be read (it is printed with
// what was read all the same).
bool dump_entry(dump::report &report, const dump::options &opts, const std::string &path,
                const textsubs::Subtitles &subs, const dump::rate_line &rate_line, const textsubs::Entry &entry,
                textsubs::Line &line)
{
    ZNstatus render_status = ZN_OK;
    if (!opts.raw)
        render_status = line.render(subs, entry);
    report.entry({entry, opts.raw ? nullptr : &line, render_status, rate_line.is_entry(subs, entry)});
    if (entry.ok())
        return true;
    fail(path, "entry " + std::to_string(entry.index) + " could not be read: " + dump::status_name(entry.status));
    return false;
}

// Prints the entries the options ask for; false when one could not be read.
bool dump_entries(dump::report &report, const dump::options &opts, const std::string &path,
                  textsubs::Subtitles &subs, const dump::rate_line &rate_line)
{
    textsubs::Line line;
    bool any = false, all_read = true;
    if (opts.has_seek) {
        subs.seek(opts.seek_ms);
        const textsubs::Entry entry = subs.current();
        any = entry.index >= 0;
        if (any)
            all_read = dump_entry(report, opts, path, subs, rate_line, entry, line);
    } else if (opts.has_at) {
        for (const textsubs::Entry &entry : subs.active_at(opts.at_ms)) {
            all_read = dump_entry(report, opts, path, subs, rate_line, entry, line) && all_read;
            any = true;
        }
    } else {
        for (const textsubs::Entry &entry : subs.entries())
            all_read = dump_entry(report, opts, path, subs, rate_line, entry, line) && all_read;
    }
    report.end_file((opts.has_at || opts.has_seek) && !any);
    return all_read;
}

// The frame rate a MicroDVD file is timed with: --fps, else the file's own
// rate line, else the fallback.
dump::frame_rate input_rate(const dump::options &opts, const dump::rate_line &rate_line, dump::rate_origin &origin)
{
    origin = dump::rate_origin::fallback;
    if (opts.has_rate) {
        origin = dump::rate_origin::option;
        return opts.rate;
    }
    if (rate_line.found()) {
        origin = dump::rate_origin::file;
        return rate_line.rate();
    }
    return dump::FALLBACK_RATE;
}

// Opens, prints and closes one input; false when it could not be opened,
// gave no entry although it is not empty, or an entry could not be read.
bool dump_input(dump::report &report, const dump::options &opts, dump::input &in)
{
    textsubs::File file;
    std::string problem;
    if (dump::open_input(in, opts.charset, file, problem) != ZN_OK)
        return unreadable(report, in.path, problem);
    const dump::rate_line rate_line(in.format, in.text(), in.text_size());
    dump::rate_origin origin = dump::rate_origin::fallback;
    const dump::frame_rate rate = input_rate(opts, rate_line, origin);
    const textsubs_profile profile = {in.format, 0, rate.num, rate.den};
    textsubs::Subtitles subs;
    const ZNstatus status = subs.open(file.get(), profile);
    if (status != ZN_OK)
        return unreadable(report, in.path,
                          std::string("the library cannot open it as ") + dump::format_name(in.format) + " (" +
                              dump::status_name(status) + "): " + explain(in, status));
    report.file({in.path, in.format, rate, origin, subs, in.decoded});
    bool fine = true;
    if (subs.entry_count() == 0) {
        if (in.text_size() != 0)
            fine = unreadable(report, in.path, "no entry: " + explain(in, status));
    } else {
        // Warnings for a file that gave entries; one that gave none gets its reason alone.
        const std::string replaced = textsubs_charset::replacement_warning(in.decoded);
        if (!replaced.empty())
            fail(in.path, "warning: " + replaced);
        const std::string warning = textsubs_diagnose::warn_skipped(in.text(), in.text_size(), in.format);
        if (!warning.empty())
            fail(in.path, "warning: " + warning);
    }
    return dump_entries(report, opts, in.path, subs, rate_line) && fine;
}

// --png: opens the one input and draws its frame at the time asked.
bool draw_input(const dump::options &opts, dump::input &in)
{
    textsubs::File file;
    std::string problem;
    if (dump::open_input(in, opts.charset, file, problem) != ZN_OK) {
        fail(in.path, problem);
        return false;
    }
    const dump::rate_line rate_line(in.format, in.text(), in.text_size());
    dump::rate_origin origin = dump::rate_origin::fallback;
    const dump::frame_rate rate = input_rate(opts, rate_line, origin);
    textsubs::Subtitles subs;
    const ZNstatus status = subs.open(file.get(), {in.format, 0, rate.num, rate.den});
    if (status != ZN_OK) {
        fail(in.path, std::string("the library cannot open it as ") + dump::format_name(in.format) + " (" +
                          dump::status_name(status) + ")");
        return false;
    }
    if (!dump::write_png_frame(opts, subs, rate_line, problem)) {
        fail(in.path, problem);
        return false;
    }
    return true;
}

void print_version()
{
    // The tool is built with the headers of its own version; the library is
    // the one loaded.
    std::printf("%s %s\nlibrary %s\ncharset detection: %s%s\n", PROGRAM, TEXTSUBS_VERSION_STRING,
                zntextsubs_version(),
                textsubs_charset::has_statistical_detector() ? "uchardet" : "no statistical detector in this build",
                textsubs_charset::has_legacy_charsets() ? "" : "; iconv here converts Unicode forms only");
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
        print_version();
        return 0;
    case dump::parse_result::usage_error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, error.c_str(), PROGRAM);
        return EXIT_USAGE;
    case dump::parse_result::run:
        break;
    }

    // Every input needs a format before any is printed.
    std::vector<dump::input> inputs;
    std::string path;
    if (!dump::resolve_inputs(opts, inputs, path, error)) {
        fail(path, error);
        return EXIT_USAGE;
    }

    if (opts.has_png)
        return draw_input(opts, inputs[0]) ? 0 : EXIT_FILE_FAILED;

    std::unique_ptr<dump::report> report = opts.html   ? dump::make_html_report(stdout, opts.output_dir)
                                           : opts.json ? dump::make_json_report(stdout)
                                                       : dump::make_text_report(stdout);
    int exit_code = 0;
    for (dump::input &in : inputs) {
        if (!dump_input(*report, opts, in))
            exit_code = EXIT_FILE_FAILED;
        std::fflush(stdout);
    }
    if (!report->all_written())
        exit_code = EXIT_FILE_FAILED;
    return exit_code;
}
