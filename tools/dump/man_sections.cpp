// SPDX-License-Identifier: MIT
// Prints the man page's OPTIONS and EXIT STATUS sections in roff, from the
// table --help prints (option_docs.cpp). Run by tests/tool/check_man_page.py,
// which compares them with docs/textsubs-dump.1 or writes them into it.
#include <cstdio>
#include <cstring>
#include <string>

#include "option_docs.h"

namespace {

constexpr size_t LINE_WIDTH = 72; // mandoc's lint asks for input lines of at most 80 bytes

// A word for roff: a backslash as \e and every '-' as \- (so that options
// stay ASCII hyphen-minus when copied).
std::string roff(const char *text)
{
    std::string out;
    for (const char *c = text; *c; c++) {
        if (*c == '\\')
            out += "\\e";
        else if (*c == '-')
            out += "\\-";
        else
            out += *c;
    }
    return out;
}

// A paragraph for roff, broken at spaces into lines of at most LINE_WIDTH
// bytes where the words allow; a line that would begin with a control
// character is guarded.
std::string roff_paragraph(const std::string &text)
{
    std::string out, line;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(' ', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = roff(text.substr(begin, end - begin).c_str());
        if (!line.empty() && line.size() + 1 + word.size() > LINE_WIDTH) {
            out += line + "\n";
            line.clear();
        }
        if (line.empty())
            line = word[0] == '.' || word[0] == '\'' ? "\\&" + word : word;
        else
            line += " " + word;
        begin = end + 1;
    }
    return out + line + "\n";
}

// ".B --json", ".BI --format \" FORMAT\"" or ".BR -h \", \" --help".
void print_option_tag(const dump::option_doc &doc)
{
    const char *comma = std::strstr(doc.names, ", ");
    if (comma) {
        const std::string first(doc.names, comma);
        std::printf(".BR %s \", \" %s\n", roff(first.c_str()).c_str(), roff(comma + 2).c_str());
    } else if (*doc.argument) {
        std::printf(".BI %s \" %s\"\n", roff(doc.names).c_str(), roff(doc.argument).c_str());
    } else {
        std::printf(".B %s\n", roff(doc.names).c_str());
    }
}

} // namespace

int main()
{
    std::puts(".SH OPTIONS");
    for (size_t i = 0; i < dump::OPTION_DOC_COUNT; i++) {
        std::puts(".TP");
        print_option_tag(dump::OPTION_DOCS[i]);
        std::fputs(roff_paragraph(std::string(dump::OPTION_DOCS[i].text) + ".").c_str(), stdout);
    }
    std::puts(".SH EXIT STATUS");
    for (size_t i = 0; i < dump::EXIT_STATUS_DOC_COUNT; i++) {
        std::printf(".TP\n.B %d\n", dump::EXIT_STATUS_DOCS[i].status);
        std::fputs(roff_paragraph(std::string(dump::EXIT_STATUS_DOCS[i].text) + ".").c_str(), stdout);
    }
    return 0;
}
