// SPDX-License-Identifier: MIT
#include "inputs.h"

#include <cstdio>

#include "diagnose.h"
#include "names.h"
#include "source.h"

namespace dump {

namespace {

// Turns command-line names into inputs with a format, then opens them through the library.
// resolve_inputs reads standard input at once, but looks into a file's content only when neither
// the option nor the extension settles the format. input::load keeps either the bytes or the read
// error for later calls.
const char GIVE_FORMAT[] = "give --format srt|ssa|ass|microdvd|sami";

// The format from the content; 0 with problem set when nothing fits.
uint32_t format_from_content(input &in, std::string &problem)
{
    if (!in.load())
        return 0;
    const uint32_t format = textsubs_diagnose::detect_format(in.bytes.data(), in.bytes.size());
    if (format == 0)
        problem = "cannot tell the format from the content: " +
                  textsubs_diagnose::explain_failure(in.bytes.data(), in.bytes.size(), 0, ZN_OK) + "; " + GIVE_FORMAT;
    return format;
}

} // namespace

bool input::load()
{
    if (bytes.loaded())
        return true;
    // The first failure stays in read_error, so later calls return false without reading again.
    if (read_error.empty() && !(is_stdin() ? bytes.read_all(stdin, read_error) : bytes.map(path, read_error)))
        return false;
    return read_error.empty();
}

// problem must come in empty, because the check after content detection tests it. On false, path
// names the input that failed, as it is set before each input is examined.
bool resolve_inputs(const options &opts, std::vector<input> &inputs, std::string &path, std::string &problem)
{
    bool stdin_taken = false;
    for (const std::string &name : opts.files) {
        input in;
        in.path = name;
        path = name;
        if (in.is_stdin()) {
            if (stdin_taken) {
                problem = "standard input can be read only once";
                return false;
            }
            stdin_taken = true;
            in.load();
        }
        if (opts.has_format) {
            in.format = opts.format;
        } else if (in.is_stdin() || !format_from_extension(name, in.format)) {
            in.format = format_from_content(in, problem);
            // Format 0 with no problem means the bytes could not be read; the input is kept, and
            // the failure is left to open_input.
            if (in.format == 0 && !problem.empty())
                return false;
            if (in.format != 0)
                std::fprintf(stderr, "textsubs-dump: %s: %s; reading it as %s, which the content looks like\n",
                             name.c_str(), in.is_stdin() ? "no --format given" : "no known file name extension",
                             format_name(in.format));
        }
        // Moved because file_bytes cannot be copied; a mapping made for detection goes along.
        inputs.push_back(std::move(in));
    }
    return true;
}

ZNstatus open_input(input &in, textsubs::File &file, std::string &problem)
{
    if (in.is_stdin()) {
        if (!in.load()) {
            problem = "cannot read standard input: " + in.read_error;
            return ZN_ERROR;
        }
        // The cast below would cut a larger size: 4 GiB + 5 bytes would become 5.
        if (in.bytes.size() > UINT32_MAX) {
            problem = "standard input is too large to read into memory";
            return ZN_ERROR;
        }
        const ZNstatus status = file.open_memory(in.bytes.data(), uint32_t(in.bytes.size()));
        if (status != ZN_OK)
            problem = std::string("cannot open standard input in memory: ") + status_name(status);
        return status;
    }
    // Asked first to get a specific reason; a failure of file.open itself gives only "cannot open"
    // and its status.
    const std::string reason = unreadable_reason(in.path);
    if (!reason.empty()) {
        problem = "cannot open: " + reason;
        return ZN_ERROR;
    }
    const ZNstatus status = file.open(in.path.c_str());
    if (status != ZN_OK)
        problem = "cannot open";
    return status;
}

} // namespace dump
