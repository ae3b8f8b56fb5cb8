// SPDX-License-Identifier: MIT
// Rendering one subtitle line: preparing the line record and the run being
// built, walking the text by the rules of the handle's format, and ending
// the line.
#include "render/line_driver.h"

namespace textsubs {

namespace {

// A script that gave no PlayResY has no usable header: the line gets the
// default header and shows the base style, while its runs keep the style
// that the line's own fields chose.
void choose_header(textsubs_context *handle, const line_format &format, textsubs_line *line)
{
    line->header = &Default_header;
    if (!format.event_line)
        return;
    if (handle->header.play_res_y != 0)
        line->header = &handle->header;
    else
        line->style = handle->base_style;
}

// A fresh run at offset 0 with the attributes of the line style; spacing
// and rotations start at 0 whatever the style says.
void seed_run(textsubs_segment &run, const textsubs_style &style)
{
    ZNMemset(&run, 0, sizeof run);
    run.state.flags = style.flags;
    run.state.primary_colour = style.primary_colour;
    run.state.secondary_colour = style.secondary_colour;
    run.state.outline_colour = style.outline_colour;
    run.state.back_colour = style.back_colour;
    run.state.font_name = style.font_name;
    run.state.font_size = style.font_size;
    run.state.scale_x = style.scale_x;
    run.state.scale_y = style.scale_y;
    run.state.border = style.outline;
    run.state.shadow = style.shadow;
    run.karaoke_kind = KARAOKE_INSTANT;
}

step_result walk(line_render &r, walk_step step)
{
    while (r.cursor < r.text_end && output_length(r) < r.out_size) {
        const step_result result = step(r);
        if (result != step_result::next)
            return result;
    }
    return step_result::text_done;
}

// At a full buffer the terminator replaces the last byte written.
void terminate_output(line_render &r)
{
    const uint32_t length = output_length(r);
    r.out[length < r.out_size ? length : r.out_size - 1] = '\0';
}

void end_line(line_render &r, step_result how)
{
    terminate_output(r);
    if (how == step_result::early_stop) {
        release_unlisted_transforms(r.handle);
        return;
    }
    bool full = false;
    (void)flush_segment(r.handle, r.line, &full); // the line ends either way
    release_unlisted_transforms(r.handle);
    spread_fill_karaoke(r.line);
}

} // namespace

ZNstatus render_line(textsubs_context *handle, const line_format &format, char *text, char *out, uint32_t out_size,
                     textsubs_line *line, uint32_t encoding, uint32_t start_ms, uint32_t end_ms)
{
    // A buffer of size 0 has no room even for the terminator.
    if (!handle || !text || !out || !line || out_size == 0)
        return ZN_ERROR;
    // The line's own fields choose the style in the record, and the first
    // run starts from it before choose_header may put the base style back.
    line->style = handle->base_style;
    field_walk fields = {0, 0, false};
    if (format.parameters)
        format.parameters(handle, text, &line->style, &fields);
    seed_run(handle->segment, line->style);
    line->encoding = encoding != 0 ? encoding : handle->encoding;
    choose_header(handle, format, line);
    line->wrap_style = line->header->wrap_style;
    line->segment_count = 0; // runs of an earlier call belong to the caller
    handle->karaoke_clock = start_ms;

    char *text_end = text + ZNasciiLength(text);
    line_render r = {handle, line, out, out_size, text, text_end, start_ms, end_ms};
    if (format.event_line)
        r.cursor = skip_event_fields(handle, text, text_end, fields);
    end_line(r, walk(r, format.walk));
    return ZN_OK;
}

} // namespace textsubs
