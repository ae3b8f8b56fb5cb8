// SPDX-License-Identifier: MIT
// What each option of textsubs-dump does, and what its exit statuses mean:
// the one home of these facts. --help prints them, and the man page's
// OPTIONS and EXIT STATUS sections are written from them
// (tests/tool/check_man_page.py keeps the page in step).
#ifndef TEXTSUBS_DUMP_OPTION_DOCS_H
#define TEXTSUBS_DUMP_OPTION_DOCS_H

#include <cstddef>

namespace dump {

struct option_doc {
    const char *names;    // "--format", or "-h, --help" for several spellings
    const char *argument; // "FORMAT", or "" for an option without a value
    const char *text;     // one paragraph, unwrapped
};

struct exit_status_doc {
    int status;
    const char *text; // "when ...", one clause
};

extern const option_doc OPTION_DOCS[];
extern const size_t OPTION_DOC_COUNT;
extern const exit_status_doc EXIT_STATUS_DOCS[];
extern const size_t EXIT_STATUS_DOC_COUNT;

} // namespace dump

#endif
