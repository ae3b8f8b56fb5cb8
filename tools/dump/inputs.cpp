// SPDX-License-Identifier: MIT
#include "inputs.h"

#include <cstdint>
#include <cstdio>

#include "diagnose.h"
#include "names.h"
#include "source.h"

namespace dump {

namespace {

// Settles which format each named input is read as, then opens it for the library. resolve_inputs
// runs first and looks at content only for standard input, or when neither --format nor the
// extension gives a format; open_input then decodes and opens one input. Both go through load and
// decode, which keep their outcome in the input, so bytes are read and decoded once however often
// they are asked for.
const char GIVE_FORMAT[] = "give --format srt|ssa|ass|microdvd|sami";

// The memory file's size is 32 bits: no decoded text may be larger.
constexpr size_t MAX_TEXT_SIZE = UINT32_MAX;

// The format from the decoded content (the bytes themselves when they
// cannot be decoded: opening says why later); 0 with problem set when
// nothing fits.
uint32_t format_from_content(input &in, const std::string &charset, std::string &problem)
{
    std::string decode_problem;
    // Leaves problem empty, so resolve_inputs keeps an unreadable file with format 0 and its error
    // comes up at opening.
    if (!in.load())
        return 0;
    in.decode(charset, decode_problem);
    const uint32_t format = textsubs_diagnose::detect_format(in.text(), in.text_size());
    if (format == 0)
        problem = "cannot tell the format from the content: " +
                  textsubs_diagnose::explain_failure(in.text(), in.text_size(), 0, ZN_OK) + "; " + GIVE_FORMAT;
    return format;
}

} // namespace

bool input::load()
{
    if (bytes.loaded())
        return true;
    // A recorded read_error also stops a second attempt: standard input that failed part way
    // cannot be read again from its start.
    if (read_error.empty() && !(is_stdin() ? bytes.read_all(stdin, read_error) : bytes.map(path, read_error)))
        return false;
    return read_error.empty();
}

bool input::decode(const std::string &charset, std::string &problem)
{
    // Later calls get the first outcome back, even when they pass another charset.
    if (!decode_tried_) {
        decode_tried_ = true;
        if (!load())
            decode_problem_ = "cannot open: " + read_error;
        else
            decode_ok_ = textsubs_charset::decode(bytes.data(), bytes.size(), charset, MAX_TEXT_SIZE, decoded,
                                                  decode_problem_);
    }
    problem = decode_problem_;
    return decode_ok_;
}

const unsigned char *input::text() const
{
    return decoded.converted ? reinterpret_cast<const unsigned char *>(decoded.text.data()) : bytes.data();
}

// Must test the same flag as text(), or the length would belong to the other buffer.
size_t input::text_size() const { return decoded.converted ? decoded.text.size() : bytes.size(); }

bool resolve_inputs(const options &opts, std::vector<input> &inputs, std::string &path, std::string &problem)
{
    bool stdin_taken = false;
    for (const std::string &name : opts.files) {
        input in;
        in.path = name;
        // Set before any check, so on failure path names the input at fault.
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
            in.format = format_from_content(in, opts.charset, problem);
            if (in.format == 0 && !problem.empty())
                return false;
            if (in.format != 0)
                std::fprintf(stderr, "textsubs-dump: %s: %s; reading it as %s, which the content looks like\n",
                             name.c_str(), in.is_stdin() ? "no --format given" : "no known file name extension",
                             format_name(in.format));
        }
        // file_bytes cannot be copied, so the input is moved; in must not be used after this.
        inputs.push_back(std::move(in));
    }
    return true;
}

ZNstatus open_input(input &in, const std::string &charset, textsubs::File &file, std::string &problem)
{
    if (in.is_stdin() && !in.load()) {
        problem = "cannot read standard input: " + in.read_error;
        return ZN_ERROR;
    }
    const std::string reason = in.is_stdin() ? "" : unreadable_reason(in.path);
    if (!reason.empty()) {
        problem = "cannot open: " + reason;
        return ZN_ERROR;
    }
    if (!in.decode(charset, problem))
        return ZN_ERROR;
    if (in.is_stdin() || in.decoded.converted) {
        // Undecoded standard input can still be too long here, and the cast below would wrap:
        // 4294967296 bytes would become 0.
        if (in.text_size() > MAX_TEXT_SIZE) {
            problem = "the text is larger than " + std::to_string(MAX_TEXT_SIZE) + " bytes, more than a memory file holds";
            return ZN_ERROR;
        }
        const ZNstatus status = file.open_memory(in.text(), uint32_t(in.text_size()));
        if (status != ZN_OK)
            problem = std::string("cannot open the text in memory: ") + status_name(status);
        return status;
    }
    const ZNstatus status = file.open(in.path.c_str());
    if (status != ZN_OK)
        problem = "cannot open";
    return status;
}

} // namespace dump
