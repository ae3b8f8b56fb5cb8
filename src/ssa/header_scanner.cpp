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

constexpr char CR = '\r';

// Which handler reads the lines of a section in each pass; sections not
// listed, and null handlers, ignore their lines. Where only some lines are
// read, a test picks them before the line is touched, so that every other
// line costs no more than the heading test.
typedef bool (*section_line_test)(const char *line);

struct section_handlers {
    script_section section;
    section_line_handler main_pass;
    section_line_handler font_pass;
    section_line_test reads; // null: every line
};

const section_handlers SECTION_HANDLERS[] = {
    {script_section::script_info, script_info_line, nullptr, nullptr},
    {script_section::styles, styles_line, nullptr, nullptr},
    {script_section::events, events_line, nullptr, is_format_line},
    {script_section::fonts, count_fonts_line, decode_fonts_line, nullptr},
};

bool is_comment(script_section section, const char *line)
{
    return section_has_comments(section) && line[0] == SECTION_COMMENT_MARK;
}

bool find_section_heading(const char *line, script_section *section)
{
    char *found = nullptr; // the platform stores the position; it is not needed
    if (!ZNFindAsciiCharacter(line, SECTION_HEADING_CLOSE, &found))
        return false;
    for (const section_heading &heading : SECTION_HEADINGS) {
        if (ZNFindAsciiString(line, heading.tail, &found) >= 0) {
            *section = heading.section;
            return true;
        }
    }
    return false;
}

const section_handlers *handlers_of(script_section section)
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
    scan.section = script_section::none;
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
