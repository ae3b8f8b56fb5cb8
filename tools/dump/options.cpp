// SPDX-License-Identifier: MIT
// Command-line options: long options with a value either after '=' or as
// the next argument, "--" ending the options, and the files.
#include "options.h"

#include <cstring>

#include "charset.h"
#include "names.h"
#include "rate_line.h"
#include "time_text.h"

namespace dump {

namespace {

// Turns argv into an options struct. parse_options walks the arguments once: it looks each option
// up in OPTION_RULES, fetches its value if the rule asks for one, and lets apply store it.
// Conflicts between options are checked after the walk, when the file list is complete, so the
// order of options on the command line does not affect those checks. The error string is shared by
// the helpers, and some of them judge success by its being empty, so it must be empty when
// parse_options is called.
bool parse_unsigned(const std::string &text, size_t begin, size_t end, uint64_t limit, uint64_t &value)
{
    if (begin >= end)
        return false;
    // Leading zeros are accepted, so "0640" reads as 640. On a failure value may already hold the
    // digits read so far, so callers use it only after a true result.
    value = 0;
    for (size_t i = begin; i < end; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + uint64_t(text[i] - '0');
        // Testing after each digit keeps value from overflowing on long input: with a limit of
        // 8192 the largest number formed here is 81929, which is then refused.
        if (value > limit)
            return false;
    }
    return true;
}

enum class option_id { json, html, output_dir, raw, format, fps, at, seek, charset, help, version, png, size, font, no_system_fonts };

// takes_value decides whether the parser takes the next argument as this option's value, so a
// wrong flag would also shift how the rest of the line is read.
struct option_rule {
    const char *name;
    option_id id;
    bool takes_value;
};

// Two spellings of one option share an id, as --help and -h do. A new entry needs a case in apply
// as well, since an id without one ends in its final return false.
constexpr option_rule OPTION_RULES[] = {
    {"--json", option_id::json, false},  {"--raw", option_id::raw, false}, {"--format", option_id::format, true},
    {"--fps", option_id::fps, true},     {"--at", option_id::at, true},    {"--seek", option_id::seek, true},
    {"--help", option_id::help, false},  {"-h", option_id::help, false},   {"--version", option_id::version, false},
    {"--html", option_id::html, false},  {"-o", option_id::output_dir, true},
    {"--charset", option_id::charset, true},
    {"--png", option_id::png, true},     {"--size", option_id::size, true},
    {"--font", option_id::font, true},   {"--no-system-fonts", option_id::no_system_fonts, false},
};

// "WxH" with both sides from 1 to 8192.
bool parse_size(const std::string &text, uint32_t &width, uint32_t &height)
{
    constexpr uint64_t MAX_SIDE = 8192;
    // In "1920x1080" x is 4, so the sides are read from [0,4) and [5,9). "x480" fails on an empty
    // range, and "1x2x3" fails because the second x is not a digit.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parse_unsigned(text, 0, x, MAX_SIDE, w) ||
        !parse_unsigned(text, x + 1, text.size(), MAX_SIDE, h) || w == 0 || h == 0)
        return false;
    // The outputs are written after both sides have passed, so a bad size leaves the caller's
    // width and height as they were.
    width = uint32_t(w);
    height = uint32_t(h);
    return true;
}

// The whole name must match: abbreviations are not recognised, and neither is a value glued to a
// short option, as in "-oDIR". The result points into the static table and stays valid.
const option_rule *find_option(const std::string &name)
{
    for (const option_rule &rule : OPTION_RULES) {
        if (name == rule.name)
            return &rule;
    }
    return nullptr;
}

// Applies one option with its value; false with error set when the value is bad.
bool apply(const option_rule &rule, const std::string &value, options &opts, std::string &error)
{
    switch (rule.id) {
    case option_id::json:
        opts.json = true;
        return true;
    case option_id::html:
        opts.html = true;
        return true;
    case option_id::output_dir:
        opts.output_dir = value;
        return true;
    case option_id::raw:
        opts.raw = true;
        return true;
    case option_id::format:
        // The has_ flag takes the result of the parse itself, so a repeated option overwrites the
        // earlier value.
        opts.has_format = format_from_name(value.c_str(), opts.format);
        if (!opts.has_format)
            error = "unknown format '" + value + "' (expected srt, ssa, ass, microdvd or sami)";
        return opts.has_format;
    case option_id::fps:
        opts.has_rate = parse_rate(value, opts.rate);
        if (!opts.has_rate)
            error = "bad frame rate '" + value + "' (expected e.g. 25, 24000/1001 or 23.976)";
        return opts.has_rate;
    case option_id::at:
        opts.has_at = parse_time(value.c_str(), opts.at_ms);
        if (!opts.has_at)
            error = "bad time '" + value + "' (expected milliseconds or H:MM:SS.mmm)";
        return opts.has_at;
    case option_id::seek:
        opts.has_seek = parse_time(value.c_str(), opts.seek_ms);
        if (!opts.has_seek)
            error = "bad time '" + value + "' (expected milliseconds or H:MM:SS.mmm)";
        return opts.has_seek;
    case option_id::charset:
        opts.charset = value;
        if (!textsubs_charset::known_charset(value))
            error = "unknown charset '" + value + "' (expected auto or a name iconv knows; iconv -l lists them)";
        // This relies on error being empty on entry. That holds across options because
        // parse_options stops at the first one that fails.
        return error.empty();
    case option_id::png:
        opts.has_png = parse_time(value.c_str(), opts.png_ms);
        if (!opts.has_png)
            error = "bad time '" + value + "' (expected milliseconds or H:MM:SS.mmm)";
        return opts.has_png;
    case option_id::size:
        if (!parse_size(value, opts.png_width, opts.png_height))
            error = "bad size '" + value + "' (expected WIDTHxHEIGHT, each 1 to 8192)";
        return error.empty();
    case option_id::font:
        opts.png_font = value;
        return true;
    case option_id::no_system_fonts:
        opts.no_system_fonts = true;
        return true;
    case option_id::help:
    case option_id::version:
        return true;
    }
    return false;
}

// The pages of --html: rendered lines only, one file on the output or each
// in the directory of -o.
bool check_html(const options &opts, std::string &error)
{
    // A nonzero png_width stands for "--size was given", which works because parse_size refuses 0.
    const bool png_options = opts.png_width || !opts.png_font.empty() || opts.no_system_fonts;
    // The first conflict that matches is the one reported. The --png tests come first because -o
    // means a file there and a directory for --html, so the later -o tests must not see a --png
    // run.
    if (opts.has_png && (opts.html || opts.json || opts.raw || opts.has_at || opts.has_seek))
        error = "--png cannot be combined with --html, --json, --raw, --at or --seek";
    else if (opts.has_png && (opts.output_dir.empty() || opts.files.size() != 1))
        error = "--png draws one file into the PNG file that -o names";
    else if (!opts.has_png && png_options)
        error = "--size, --font and --no-system-fonts go with --png";
    else if (opts.has_png)
        return true;
    else if (opts.html && (opts.json || opts.raw))
        error = std::string("--html cannot be combined with ") + (opts.json ? "--json" : "--raw");
    else if (!opts.html && !opts.output_dir.empty())
        error = "-o names the directory for --html pages or the file for --png";
    else if (opts.html && opts.files.size() > 1 && opts.output_dir.empty())
        error = "--html with several files needs -o DIR";
    return error.empty();
}

} // namespace

bool parse_rate(const std::string &text, frame_rate &rate)
{
    return textsubs_parse_frame_rate(text.data(), text.size(), &rate.num, &rate.den);
}

parse_result parse_options(int argc, char **argv, options &opts, std::string &error)
{
    bool options_ended = false;
    parse_result result = parse_result::run;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // An empty argument and a lone "-" count as files, and so does everything after "--", even
        // "--json". Files and options may be mixed freely.
        if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
            opts.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const size_t equals = arg.find('=');
        // Without '=' equals is npos and the whole argument is the name. Only the first '='
        // splits, so "--font=a=b.ttf" gives the value "a=b.ttf".
        const std::string name = arg.substr(0, equals);
        const option_rule *rule = find_option(name);
        if (!rule) {
            error = "unknown option '" + name + "'";
            return parse_result::usage_error;
        }
        std::string value;
        if (rule->takes_value) {
            // "--format=" passes an empty value on to apply and does not reach for the next
            // argument.
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                // The next argument is taken whatever it looks like, so "-o --json" names the
                // output "--json". Advancing i keeps it from being read again as an option or a
                // file.
                value = argv[++i];
            } else {
                error = "option '" + name + "' needs a value";
                return parse_result::usage_error;
            }
        } else if (equals != std::string::npos) {
            error = "option '" + name + "' takes no value";
            return parse_result::usage_error;
        }
        if (!apply(*rule, value, opts, error))
            return parse_result::usage_error;
        // Help wins over version in either order. The walk goes on after both, so a bad option
        // later on the line still gives a usage error.
        if (rule->id == option_id::help)
            result = parse_result::help;
        else if (rule->id == option_id::version && result != parse_result::help)
            result = parse_result::version;
    }
    // This check and the two below apply to a real run only, so --help and --version work without
    // a file or with conflicting options.
    if (result == parse_result::run && opts.files.empty()) {
        error = "no subtitle file given";
        return parse_result::usage_error;
    }
    if (result == parse_result::run && opts.has_at && opts.has_seek) {
        error = "--at and --seek ask different questions; give one";
        return parse_result::usage_error;
    }
    if (result == parse_result::run && !check_html(opts, error))
        return parse_result::usage_error;
    return result;
}

} // namespace dump
