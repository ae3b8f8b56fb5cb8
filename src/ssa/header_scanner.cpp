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
// listed, and null handlers, ignore their lines.
struct section_handlers {
    section_code section;
    section_line_handler main_pass;
    section_line_handler font_pass;
};

const section_handlers SECTION_HANDLERS[] = {
    {SECTION_SCRIPT_INFO, script_info_line, nullptr},
    {SECTION_STYLES, styles_line, nullptr},
    {SECTION_EVENTS, events_line, nullptr},
    {SECTION_FONTS, count_fonts_line, decode_fonts_line},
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

section_line_handler handler_for(section_code section, bool font_pass)
{
    for (const section_handlers &h : SECTION_HANDLERS) {
        if (h.section == section)
            return font_pass ? h.font_pass : h.main_pass;
    }
    return nullptr;
}

void remove_trailing_cr(char *line)
{
    const uint32_t length = ZNasciiLength(line);
    if (length > 0 && line[length - 1] == CR)
        line[length - 1] = '\0';
}

void scan_line(header_scan &scan, char *line)
{
    remove_trailing_cr(line);
    if (is_comment(scan.section, line))
        return;
    if (find_section_heading(line, &scan.section))
        return;
    if (section_line_handler handle = handler_for(scan.section, scan.font_pass))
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
