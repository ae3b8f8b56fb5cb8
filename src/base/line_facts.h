// SPDX-License-Identifier: MIT
// What the library's line rules are made of: the sizes of its line buffers,
// the fixed places and lengths of the timing rules, and the headings of a
// SubStation script's sections. Plain constants without any library type,
// so that the tools explaining which lines the library skips read the same
// facts as the rules that skip them.
#ifndef TEXTSUBS_BASE_LINE_FACTS_H
#define TEXTSUBS_BASE_LINE_FACTS_H

#include <stdint.h>

#include "base/literals.h"

namespace textsubs {

// The UTF-8 byte-order mark that many subtitle files begin with. The timing
// scan drops it from the first line it reads; the SubStation header scanner
// keeps it as the first bytes of that line.
inline constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";
inline constexpr uint32_t UTF8_BOM_LENGTH = sizeof UTF8_BOM - 1;

// Every timing scan line goes into a buffer of this size, and every
// SubStation header line into one of the other: a longer line comes in
// pieces of the size less one, the terminator's byte.
inline constexpr uint32_t TIMING_LINE_CAPACITY = 128;
inline constexpr uint32_t HEADER_LINE_CAPACITY = 512;

// A SubRip timing line, "00:00:00,000 --> 00:00:00,000": at least this long,
// with the arrow at its offset. The numbers themselves are not checked.
inline constexpr uint32_t SRT_TIMING_LENGTH = 29;
inline constexpr uint32_t SRT_ARROW_OFFSET = 13;
inline constexpr char SRT_ARROW[] = "-->";

// A SubStation script's event lines begin with DIALOGUE_PREFIX, written so;
// a "Format:" line names the columns of its section's lines, the prefix in
// any letter case.
inline constexpr char DIALOGUE_PREFIX[] = "Dialogue:";
inline constexpr char FORMAT_PREFIX[] = "Format:";

// A SubStation Start or End field runs at least this far before the line
// ends: "0:00:00.00" and one more character.
inline constexpr uint32_t SSA_CLOCK_FIELD_LENGTH = 11;

// A MicroDVD entry's line begins with the start frame's brace and holds
// two closing braces: "{25}{75}Hello".
inline constexpr char MICRODVD_FRAME_OPEN = '{';
inline constexpr char MICRODVD_FRAME_CLOSE = '}';

// A SAMI entry's line holds the tag (in any letter case) and at least this
// many characters: "<SYNC Start=0><P>".
inline constexpr char SAMI_SYNC_TAG[] = "<SYNC Start=";
inline constexpr uint32_t SAMI_MIN_LENGTH = 17;

// The sections of a SubStation script.
enum class script_section : uint32_t { none, script_info, styles, events, fonts, graphics };

// A header line beginning with this is a comment, except in the fonts and
// graphics sections, whose encoded data may begin with any character.
inline constexpr char SECTION_COMMENT_MARK = ';';
inline constexpr char SECTION_HEADING_CLOSE = ']';

// A line containing a tail enters its section, whatever the section was.
// Tried in this order; the first that occurs decides. Every tail ends with
// SECTION_HEADING_CLOSE, so a line without it is no heading.
struct section_heading {
    const char *tail;
    script_section section;
};

inline constexpr section_heading SECTION_HEADINGS[] = {
    {"Info]", script_section::script_info}, {"Events]", script_section::events},
    {"Styles]", script_section::styles},    {"Fonts]", script_section::fonts},
    {"Graphics]", script_section::graphics},
};

constexpr bool every_heading_closes()
{
    for (const section_heading &heading : SECTION_HEADINGS) {
        if (!holds_character(heading.tail, SECTION_HEADING_CLOSE))
            return false;
    }
    return true;
}
static_assert(every_heading_closes(), "a heading test may look for SECTION_HEADING_CLOSE first");

// Whether a header line in section may be a comment.
constexpr bool section_has_comments(script_section section)
{
    return section != script_section::fonts && section != script_section::graphics;
}

} // namespace textsubs

#endif
