// SPDX-License-Identifier: MIT
// The option and exit-status table, and --help printed from it.
#include "option_docs.h"

#include <cstring>
#include <string>

#include "options.h"

namespace dump {

// Keeps the wording of the options and exit statuses as data, so that print_usage here and the
// generator in man_sections.cpp each lay out the same text. print_usage gathers the whole help in
// one string, sends its paragraphs through write_wrapped, which must be told the column the cursor
// is at, and writes the result once at the end. The texts carry no final period because the
// generator adds one. An option without an argument has an empty string, not null, since both
// readers look at its first character.
const option_doc OPTION_DOCS[] = {
    {"--json", "", "JSON Lines: one object for each file, then one for each entry"},
    {"--html", "", "a self-contained HTML page that plays the rendered lines; one file, on standard output"},
    {"-o", "DIR", "with --html: one page per file in DIR, named after the file with .html added"},
    {"-o", "FILE", "with --png: the PNG file to write"},
    {"--format", "FORMAT",
     "srt, ssa, ass, microdvd or sami (default: from the file name's extension .srt .ssa .ass .sub .smi "
     ".sami, else from the content)"},
    {"--fps", "RATE",
     "MicroDVD frame rate: 25, 24000/1001 or 23.976 (default: the file's rate line, a first line such as "
     "{1}{1}23.976 whose frame numbers are 0 or 1, else 25; the output says which). The rate line stays an "
     "entry, marked as the rate line and never drawn"},
    {"--at", "TIME",
     "only the entries on screen at TIME (milliseconds or H:MM:SS.mmm): start <= TIME < end, an entry "
     "without an end lasting until the next one starts"},
    {"--seek", "TIME",
     "only the entry that seeking to TIME and reading gives (the library's seek rule, which is not what is "
     "on screen; for checking a device's behaviour)"},
    {"--charset", "NAME",
     "read the files as NAME, any charset iconv knows (iconv -l); auto, the default, detects it: a "
     "byte-order mark, UTF-16 or UTF-32 by their NUL bytes, valid UTF-8, else a statistical detector, "
     "else WINDOWS-1252"},
    {"--raw", "", "raw entry text, without rendering"},
    {"--png", "TIME",
     "the frame on screen at TIME drawn into the PNG file -o FILE (RGBA, straight alpha, transparent where "
     "nothing is drawn)"},
    {"--size", "WxH", "with --png: the frame's size, each side 1 to 8192 (default: the script's frame)"},
    {"--font", "FILE", "with --png: the default font"},
    {"--no-system-fonts", "", "with --png: only the script's fonts and --font"},
    {"-h, --help", "", "the options and exit statuses (this help)"},
    {"--version", "", "the tool's and the loaded library's versions, and which charset detection is built in"},
};
// Taken from the array itself, so a new row is counted without another edit.
const size_t OPTION_DOC_COUNT = sizeof OPTION_DOCS / sizeof OPTION_DOCS[0];

// The numbers repeat what main returns (EXIT_FILE_FAILED and EXIT_USAGE in main.cpp), so a change
// there needs one here. Each text reads on from its number, as in "0 when every file was read".
const exit_status_doc EXIT_STATUS_DOCS[] = {
    {0, "when every file was read"},
    {1, "when a file could not be opened, gave no entry although it is not empty, or an entry could not be "
        "read (one line on standard error each)"},
    {2, "for a usage error: a bad option, or a file whose format neither its name nor its content tells"},
};
const size_t EXIT_STATUS_DOC_COUNT = sizeof EXIT_STATUS_DOCS / sizeof EXIT_STATUS_DOCS[0];

namespace {

constexpr size_t HELP_WIDTH = 80;
constexpr size_t HELP_TEXT_COLUMN = 21; // two spaces, the option, at least two spaces

// Writes text from column `column` (where the cursor already is), breaking at
// spaces before HELP_WIDTH; continuation lines are indented to `indent`.
void write_wrapped(std::string &out, const char *text, size_t column, size_t indent)
{
    const char *word = text;
    bool first = true;
    while (*word) {
        const char *end = std::strchr(word, ' ');
        // Counts bytes, which match screen columns only while the text is ASCII.
        const size_t length = end ? size_t(end - word) : std::strlen(word);
        // The 1 is the space before the word: at column 76 a word of 3 ends at 80 and stays, one
        // of 4 would reach 81 and moves down. The first word is never moved, and a word wider than
        // the line is not split but runs past the edge.
        if (!first && column + 1 + length > HELP_WIDTH) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (!first) {
            out += ' ';
            column++;
        }
        out.append(word, length);
        column += length;
        first = false;
        word += length;
        // Skips a whole run of spaces, so several print as one and trailing ones vanish.
        while (*word == ' ')
            word++;
    }
    out += '\n';
}

} // namespace

void print_usage(std::FILE *out)
{
    std::string help = "usage: textsubs-dump [OPTION]... FILE...\n";
    write_wrapped(help,
                  "Opens each subtitle file as a player would and prints its script header and styles "
                  "(SubStation), then every entry with its times and its rendered line and runs. FILE - reads "
                  "standard input.",
                  0, 0);
    help += "\n";
    for (size_t i = 0; i < OPTION_DOC_COUNT; i++) {
        std::string option = std::string("  ") + OPTION_DOCS[i].names;
        if (*OPTION_DOCS[i].argument)
            option = option + " " + OPTION_DOCS[i].argument;
        help += option;
        // The 2 is the smallest gap between option and text. "  --no-system-fonts" is 19 long and
        // just fits, as 19 + 2 is 21; a longer option stands on a line of its own with its text
        // starting below.
        if (option.size() + 2 > HELP_TEXT_COLUMN) {
            help += '\n';
            help.append(HELP_TEXT_COLUMN, ' ');
        } else {
            help.append(HELP_TEXT_COLUMN - option.size(), ' ');
        }
        // Both branches above leave the cursor at HELP_TEXT_COLUMN, so the starting column and the
        // indent are the same.
        write_wrapped(help, OPTION_DOCS[i].text, HELP_TEXT_COLUMN, HELP_TEXT_COLUMN);
    }
    help += "\n";
    write_wrapped(help,
                  "When a file gives no entry, or cannot be opened, a line on standard error names the likely "
                  "cause; lines that look like timing lines but were skipped get a warning, and so do bytes "
                  "that cannot be read in the charset (each becomes U+FFFD).",
                  0, 0);
    help += "\n";
    // The statuses are joined before wrapping, so that they flow as one paragraph and lines break
    // inside or between them alike.
    std::string statuses = "Exit status:";
    for (size_t i = 0; i < EXIT_STATUS_DOC_COUNT; i++) {
        statuses += " " + std::to_string(EXIT_STATUS_DOCS[i].status) + " " + EXIT_STATUS_DOCS[i].text;
        statuses += i + 1 < EXIT_STATUS_DOC_COUNT ? ";" : ".";
    }
    write_wrapped(help, statuses.c_str(), 0, 0);
    // fputs adds no newline; the last write_wrapped has already ended the text with one.
    std::fputs(help.c_str(), out);
}

} // namespace dump
