/* SPDX-License-Identifier: MIT */
/*
 * A host that renders: opens a subtitle file with the reference platform,
 * renders every entry and prints each line's text and its styled runs, then
 * frees the runs and their transforms as a host must.
 *
 *   render_lines FORMAT FILE
 *   FORMAT: srt, ssa, ass, microdvd or sami
 */
#include <stdio.h>
#include <string.h>

#include "example_common.h"
#include "textsubs.h"
#include "zn_platform.h"
#include "zn_platform_ref.h"

/* Room for the longest entry the library hands out, and line breaks. */
#define OUTPUT_SIZE 8192

/* Text with its line breaks shown as "\n", so that each line prints on one. */
static void print_text(const char *text, uint32_t length)
{
    putchar('"');
    for (uint32_t i = 0; i < length && text[i]; i++) {
        if (text[i] == '\n')
            fputs("\\n", stdout);
        else
            putchar(text[i]);
    }
    putchar('"');
}

static const char *karaoke_name(uint32_t kind)
{
    switch (kind) {
    case KARAOKE_FILL:
        return "fill";
    case KARAOKE_OUTLINE:
        return "outline";
    default:
        return "instant";
    }
}

static void print_run(const char *out, uint32_t out_length, uint32_t i, const textsubs_segment *run)
{
    const textsubs_run_state *s = &run->state;
    const uint32_t end = run->text_end < out_length ? run->text_end : out_length;
    printf("  run %u [%u,%u) ", (unsigned)i, (unsigned)run->text_start, (unsigned)run->text_end);
    print_text(out + run->text_start, end > run->text_start ? end - run->text_start : 0);
    printf(" flags 0x%02X colour 0x%08X font \"%s\" size %u", (unsigned)s->flags, (unsigned)s->primary_colour,
           s->font_name ? s->font_name : "", (unsigned)s->font_size);
    if (run->karaoke_on) {
        printf(" karaoke %s %u-%u", karaoke_name(run->karaoke_kind), (unsigned)run->karaoke_start,
               (unsigned)run->karaoke_end);
    }
    if (run->transform_count)
        printf(" transforms %u", (unsigned)run->transform_count);
    putchar('\n');
}

/* Each transform: the instants it runs between and the look it reaches. */
static void print_transforms(const textsubs_segment *run)
{
    for (uint32_t t = 0; t < run->transform_count; t++) {
        const textsubs_run_state *s = run->transforms[t];
        printf("    transform %u-%u colour 0x%08X size %u scale %u,%u border %u rotate %d,%d,%d\n", (unsigned)s->t1,
               (unsigned)s->t2, (unsigned)s->primary_colour, (unsigned)s->font_size, (unsigned)s->scale_x,
               (unsigned)s->scale_y, (unsigned)s->border, (int)s->rotate_x, (int)s->rotate_y, (int)s->rotate_z);
    }
}

static void print_placement(const textsubs_line *line)
{
    printf("  style \"%s\" wrap %u", line->style.name, (unsigned)line->wrap_style);
    if (line->has_pos)
        printf(" pos %d,%d", (int)line->pos_x, (int)line->pos_y);
    if (line->has_move)
        printf(" move %d,%d -> %d,%d", (int)line->move_x1, (int)line->move_y1, (int)line->move_x2,
               (int)line->move_y2);
    if (line->has_fade)
        printf(" fade %u-%u-%u-%u", (unsigned)line->fade_t1, (unsigned)line->fade_t2, (unsigned)line->fade_t3,
               (unsigned)line->fade_t4);
    putchar('\n');
}

static int render_entries(textsubs_context *handle)
{
    static char text[TEXTSUBS_ENTRY_TEXT_SIZE];
    static char out[OUTPUT_SIZE];
    static textsubs_line line; /* large: not on the stack */
    uint32_t end = 0;
    int rendered = 0;
    do {
        textsubs_raw_entry raw = {NULL, 0, 0};
        const ZNstatus read = zntextsubs_get_current_entry(handle, &raw);
        /* The last SAMI entry comes with ZN_END_OF_DATA and its full text. */
        const int has_text = raw.text && raw.text[0];
        if (read != ZN_OK && !(read == ZN_END_OF_DATA && has_text))
            continue;
        /* The renderer cuts the text in place: render a copy, so that the
         * raw text stays whole and the entry renders the same each time. */
        memcpy(text, raw.text, strlen(raw.text) + 1);
        memset(&line, 0, sizeof line); /* the renderer leaves move, fade and pos of a line before */
        const ZNstatus st =
            zntextsubs_process_line(handle, text, out, OUTPUT_SIZE, &line, 0, raw.start_ms, raw.end_ms);
        if (st != ZN_OK) {
            fprintf(stderr, "entry %d: rendering failed with status %u\n", (int)handle->index_position,
                    (unsigned)st);
            return -1;
        }
        printf("[%d] ", (int)handle->index_position);
        print_time(raw.start_ms);
        printf(" --> ");
        print_time(raw.end_ms);
        printf(" ");
        const uint32_t out_length = (uint32_t)strlen(out);
        print_text(out, out_length);
        printf(" (%u runs)\n", (unsigned)line.segment_count);
        print_placement(&line);
        for (uint32_t i = 0; i < line.segment_count; i++) {
            print_run(out, out_length, i, line.segments[i]);
            print_transforms(line.segments[i]);
        }
        textsubs_free_runs(&line); /* the host owns every run and its transforms */
        rendered++;
    } while (zntextsubs_next_entry(handle, &end) == ZN_OK);
    return rendered;
}

int main(int argc, char **argv)
{
    textsubs_profile profile = {0, 0, 25, 1};
    if (argc != 3 || !format_code(argv[1], &profile.format)) {
        fprintf(stderr, "usage: %s srt|ssa|ass|microdvd|sami FILE\n", argv[0]);
        return 2;
    }
    ZNfile file = 0;
    if (ZNOpenFile(argv[2], &file) != ZN_OK) {
        fprintf(stderr, "%s: cannot open\n", argv[2]);
        return 1;
    }
    textsubs_context *handle = NULL;
    const ZNstatus st = zntextsubs_open(file, &profile, &handle);
    if (st != ZN_OK) {
        fprintf(stderr, "%s: open failed with status %u\n", argv[2], (unsigned)st);
        zntextsubs_close(handle); /* a failed open may still hand out a handle */
        ZNCloseFile(file);
        return 1;
    }
    printf("%u entries\n", (unsigned)handle->index_count);
    const int rendered = render_entries(handle);
    if (rendered >= 0)
        printf("%d rendered\n", rendered);
    zntextsubs_close(handle);
    ZNCloseFile(file);
    return rendered < 0 ? 1 : 0;
}
