// The actions that every walk over a line shares: appending to the output,
// copying one character, and handing out the run before a markup block.
#include "render/line_render.h"

namespace textsubs {

void append_byte(line_render &r, char byte)
{
    uint32_t &length = output_length(r);
    ZNMemcpy(r.out + length, &byte, 1);
    length++;
}

step_result copy_character(line_render &r)
{
    if (*r.cursor == CARRIAGE_RETURN) {
        r.cursor++;
        return step_result::next;
    }
    uint32_t size = zntextsubs_get_char_size(r.handle, uint8_t(*r.cursor));
    const uint32_t left = uint32_t(r.text_end - r.cursor);
    if (size > left)
        size = left; // a character cut short by the end of the text: copy what is there
    const bool vertical = r.line->style.angle == VERTICAL_TEXT_ANGLE;
    const uint32_t step = size + (vertical ? 1 : 0);
    uint32_t &length = output_length(r);
    // A step of several bytes must end before the buffer's last byte, so that
    // the terminator never lands inside it; one that does not is left out.
    if (step > 1 && step >= r.out_size - length)
        return step_result::text_done;
    ZNMemcpy(r.out + length, r.cursor, size);
    length += size;
    r.cursor += size;
    if (vertical)
        append_byte(r, LINE_BREAK);
    return step_result::next;
}

step_result hand_out_run(line_render &r)
{
    bool full = false;
    const bool handed_out = flush_segment(r.handle, r.line, &full);
    return handed_out && full ? step_result::early_stop : step_result::next;
}

} // namespace textsubs
