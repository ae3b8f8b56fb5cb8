// SPDX-License-Identifier: MIT
// The SubStation header scanner: reads a script header line by line, from
// the handle's file or from a host buffer, follows its sections and hands
// each line to its section's handler.
//
// It runs as two passes over the same text: the main pass reads everything
// but the embedded fonts, whose data lines it only counts; the font pass
// decodes them and runs only when the main pass found a font.
#include "ssa/embedded_fonts.h"
#include "ssa/event_format.h"
#include "ssa/format_columns.h"
#include "ssa/header_lines.h"
#include "ssa/header_scanner.h"
#include "ssa/header_steps.h"
#include "ssa/script_info.h"
#include "ssa/style_line.h"

using namespace textsubs;

namespace {

constexpr char COMMENT_MARK = ';';
constexpr char CR = '\r';
constexpr char HEADING_CLOSE = ']';

// A line containing the tail enters the section, whatever the section was.
// Tried in this order; the first that occurs decides. Every tail ends with
// HEADING_CLOSE, so a line without it is no heading.
struct section_heading {
    const char *tail;
    section_code section;
};

constexpr section_heading SECTION_HEADINGS[] = {
    {"Info]", SECTION_SCRIPT_INFO},
    {"Events]", SECTION_EVENTS},
    {"Styles]", SECTION_STYLES},
    {"Fonts]", SECTION_FONTS},
    {"Graphics]", SECTION_GRAPHICS},
};

constexpr bool holds(const char *text, char c) { return *text != '\0' && (*text == c || holds(text + 1, c)); }

constexpr bool every_heading_closes()
{
    for (const section_heading &heading : SECTION_HEADINGS) {
        if (!holds(heading.tail, HEADING_CLOSE))
            return false;
    }
    return true;
}
static_assert(every_heading_closes(), "the heading test looks for HEADING_CLOSE first");

// Which handler reads the lines of a section in each pass; sections not
// listed, and null handlers, ignore their lines. Where only some lines are
// read, a test picks them before the line is touched, so that every other
// line costs no more than the heading test.
typedef bool (*section_line_test)(const char *line);

struct section_handlers {
    section_code section;
    section_line_handler main_pass;
    section_line_handler font_pass;
    section_line_test reads; // null: every line
};

const section_handlers SECTION_HANDLERS[] = {
    {SECTION_SCRIPT_INFO, script_info_line, nullptr, nullptr},
    {SECTION_STYLES, styles_line, nullptr, nullptr},
    {SECTION_EVENTS, events_line, nullptr, is_format_line},
    {SECTION_FONTS, count_fonts_line, decode_fonts_line, nullptr},
};

// The fonts and graphics sections hold encoded data, where ";" is a
// character like any other.
bool is_comment(section_code section, const char *line)
{
    return section != SECTION_FONTS && section != SECTION_GRAPHICS && line[0] == COMMENT_MARK;
}

bool find_section_heading(const char *line, section_code *section)
{
    char *found = nullptr; // the platform stores the position; it is not needed
    if (!ZNFindAsciiCharacter(line, HEADING_CLOSE, &found))
        return false;
    for (const section_heading &heading : SECTION_HEADINGS) {
        if (ZNFindAsciiString(line, heading.tail, &found) >= 0) {
            *section = heading.section;
            return true;
        }
    }
    return false;
}

const section_handlers *handlers_of(section_code section)
{
    for (const section_handlers &h : SECTION_HANDLERS) {
        if (h.section == section)
            return &h;
    }
    return nullptr;
}

void remove_trailing_cr(char *line)
{
    const uint32_t length = ZNasciiLength(line);
    if (length > 0 && line[length - 1] == CR)
        line[length - 1] = '\0';
}

// A final CR changes neither the comment and heading tests nor a section's
// line test, so it is removed only from a line that a handler reads.
void scan_line(header_scan &scan, char *line)
{
    if (is_comment(scan.section, line))
        return;
    if (find_section_heading(line, &scan.section))
        return;
    const section_handlers *handlers = handlers_of(scan.section);
    if (!handlers)
        return;
    const section_line_handler handle = scan.font_pass ? handlers->font_pass : handlers->main_pass;
    if (!handle || (handlers->reads && !handlers->reads(line)))
        return;
    remove_trailing_cr(line);
    handle(scan, line);
}

header_scan new_scan(textsubs_context *handle, bool font_pass)
{
    header_scan scan = {};
    scan.handle = handle;
    scan.font_pass = font_pass;
    scan.section = SECTION_NONE;
    scan.counting_font = NO_FONT;
    return scan;
}

} // namespace

ZNstatus textsubs::scan_script_header(textsubs_context *handle, const char *text, uint32_t size, bool font_pass)
{
    if (!handle)
        return ZN_BAD_ARGUMENT;
    if (!text && !handle->file)
        return ZN_OK;
    if (font_pass && handle->font_count == 0)
        return ZN_OK;

    header_line_source source;
    const ZNstatus st = start_header_lines(source, handle->file, text, size);
    if (st != ZN_OK)
        return st;
    if (font_pass)
        release_decoded_fonts(handle->header);
    else
        handle->font_count = 0;

    header_scan scan = new_scan(handle, font_pass);
    char line[HEADER_LINE_CAPACITY];
    // A line is counted as it is delivered, so its handler sees its number.
    while (next_header_line(source, line, scan.line_number)) {
        count_up(scan.line_number);
        scan_line(scan, line);
    }
    return ZN_OK;
}

extern "C" TEXTSUBS_API ZNstatus parse_ssa_header(textsubs_context *handle, const char *text, uint32_t size,
                                                  uint8_t pass)
{
    return scan_script_header(handle, text, size, pass != 0);
}
