/* SPDX-License-Identifier: MIT */
/*
 * A tiny host: opens a SubStation script (SSA or ASS) with the reference
 * platform and prints its parsed header, its styles, its event columns and
 * its embedded fonts.
 *
 *   print_header FILE            the library reads the file and indexes it
 *   print_header --memory FILE   the host reads the file and hands the text
 *                                over as a header held in memory
 *
 * A name ending in ".ssa" is opened as SSA, any other as ASS (the two are
 * read alike).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "textsubs.h"
#include "zn_platform_ref.h"

/* Opens one SubStation script and prints what the library parsed from it. main picks one of two
   routes, from a file or from memory; both end in print_parsed, which reads everything through the
   open handle, so it has to run before zntextsubs_close. Small functions turn the numeric codes
   into words, with a fallback for values they do not know. The exit status is 0 on success, 1 when
   reading, opening or parsing fails and 2 for wrong usage. */
static const char *wrap_style_name(uint32_t code)
{
    switch (code) {
    case WRAP_SMART:
        return "smart";
    case WRAP_SMART_LOWER:
        return "smart, lower line wider";
    case WRAP_END_OF_LINE:
        return "end of line";
    case WRAP_NONE:
        return "none";
    case 0:
        return "(not given)";
    default:
        return "?";
    }
}

/* Unlike wrap_style_name, this has no separate mark for unknown codes: whatever is neither normal
   nor reverse prints as "(not given)". */
static const char *collisions_name(uint32_t code)
{
    switch (code) {
    case COLLISIONS_NORMAL:
        return "normal";
    case COLLISIONS_REVERSE:
        return "reverse";
    default:
        return "(not given)";
    }
}

static const char *halign_name(uint32_t code)
{
    return code == ALIGN_LEFT ? "left" : code == ALIGN_RIGHT ? "right" : code == ALIGN_CENTER ? "center" : "?";
}

static const char *valign_name(uint32_t code)
{
    return code == VALIGN_TOP ? "top" : code == VALIGN_MIDDLE ? "middle" : code == VALIGN_BOTTOM ? "bottom" : "?";
}

static void print_header(const textsubs_header *h)
{
    printf("Title: %s\n", h->title);
    printf("Original Script: %s\n", h->original_script);
    printf("Original Translation: %s\n", h->original_translation);
    printf("Original Editing: %s\n", h->original_editing);
    printf("Original Timing: %s\n", h->original_timing);
    /* The casts here and below make each argument the exact type its printf conversion expects,
       whatever the width of the field. */
    printf("SynchPoint: %llu\n", (unsigned long long)h->synch_point);
    printf("Script Updated By: %s\n", h->script_updated_by);
    printf("Update Details: %s\n", h->update_details);
    printf("ScriptType: %s (version %d)\n", h->script_type, (int)h->script_version);
    printf("Collisions: %s\n", collisions_name(h->collisions));
    printf("PlayRes: %ux%u, depth %u\n", (unsigned)h->play_res_x, (unsigned)h->play_res_y, (unsigned)h->play_depth);
    printf("Timer: %u\n", (unsigned)h->timer);
    printf("WrapStyle: %s\n", wrap_style_name(h->wrap_style));
}

/* The caller must keep i below style_count; the style is read in place from the handle, not
   copied. */
static void print_style(const textsubs_context *handle, uint32_t i)
{
    const textsubs_style *s = &handle->styles[i];
    /* The index is compared as a signed number, so a negative default_style_index marks no style
       as the default. */
    printf("Style %u%s: \"%s\" font \"%s\" size %u\n", (unsigned)i,
           (int32_t)i == handle->default_style_index ? " (default)" : "", s->name, s->font_name,
           (unsigned)s->font_size);
    printf("  colours primary %08X secondary %08X outline %08X back %08X\n", (unsigned)s->primary_colour,
           (unsigned)s->secondary_colour, (unsigned)s->outline_colour, (unsigned)s->back_colour);
    /* Each flag adds its own word with a leading space, so bold and italic together print "flags
       bold italic", and no flags leave just "flags". */
    printf("  flags%s%s%s%s%s, scale %u%%x%u%%, spacing %u, angle %d\n",
           s->flags & STYLE_FLAG_REGULAR ? " regular" : "", s->flags & STYLE_FLAG_BOLD ? " bold" : "",
           s->flags & STYLE_FLAG_ITALIC ? " italic" : "", s->flags & STYLE_FLAG_UNDERLINE ? " underline" : "",
           s->flags & STYLE_FLAG_STRIKEOUT ? " strikeout" : "", (unsigned)s->scale_x, (unsigned)s->scale_y,
           (unsigned)s->spacing, (int)s->angle);
    /* A border style other than box or outline prints as "none", so an unknown value looks the
       same as no border. */
    printf("  border %s, outline %u, shadow %u, align %s/%s, margins L%d R%d V%d, alpha %u, encoding %u\n",
           s->border_style == BORDER_OPAQUE_BOX ? "box" : s->border_style == BORDER_OUTLINE ? "outline" : "none",
           (unsigned)s->outline, (unsigned)s->shadow, halign_name(s->halign), valign_name(s->valign),
           (int)s->margin_l, (int)s->margin_r, (int)s->margin_v, (unsigned)s->alpha_level, (unsigned)s->encoding);
}

static void print_event_columns(const textsubs_context *handle)
{
    printf("Event columns:");
    for (uint32_t i = 0; i < TEXTSUBS_EVENT_COLUMN_COUNT; i++) {
        /* A negative value means the column has no position to show and is skipped. The names come
           from a parallel array, so Dialogue_info_string must keep the order of event_columns. */
        if (handle->event_columns[i] >= 0)
            printf(" %s=%d", Dialogue_info_string[i], (int)handle->event_columns[i]);
    }
    printf("\n");
}

static uint32_t format_of(const char *path)
{
    const size_t length = strlen(path);
    /* The length test keeps the pointer from landing before the start of a short name. For
       "a.ssa", length 5, the comparison starts at offset 1. It is case-sensitive, so "a.SSA" opens
       as ASS. */
    return length >= 4 && strcmp(path + length - 4, ".ssa") == 0 ? TEXTSUBS_FORMAT_SSA : TEXTSUBS_FORMAT_ASS;
}

static void print_parsed(textsubs_context *handle)
{
    textsubs_header *header = NULL;
    zntextsubs_get_parsed_header(handle, &header);
    print_header(header);
    printf("%u styles\n", (unsigned)handle->style_count);
    for (uint32_t i = 0; i < handle->style_count; i++)
        print_style(handle, i);
    print_event_columns(handle);
    printf("%u fonts\n", (unsigned)header->font_count);
    for (uint32_t i = 0; i < header->font_count; i++)
        printf("Font %u: %u bytes\n", (unsigned)i, (unsigned)header->fonts[i].size);
}

/* The whole file in a block of exactly its size: no terminator is added,
 * since the library reads a header buffer only up to its byte count. */
static char *read_whole_file(const char *path, uint32_t *size_out)
{
    /* Binary mode keeps the size from ftell equal to the bytes fread delivers; text mode may
       translate line ends on some platforms. */
    FILE *f = fopen(path, "rb");
    if (!f)
        return NULL;
    char *text = NULL;
    long size = -1;
    /* Any failed step leaves text null and falls through to fclose. An empty file still gets one
       byte, because malloc(0) may return null, which the caller takes as a read failure. */
    if (fseek(f, 0, SEEK_END) == 0 && (size = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0)
        text = malloc(size > 0 ? (size_t)size : 1);
    /* A short read counts as a failure, so the caller never gets a partly filled block. For an
       empty file, 0 bytes are asked for and 0 returned, which passes. */
    if (text && fread(text, 1, (size_t)size, f) != (size_t)size) {
        free(text);
        text = NULL;
    }
    fclose(f);
    *size_out = (uint32_t)size;
    /* The caller owns the block and must free it; the size means something only when the pointer
       is not null. */
    return text;
}

static int print_from_memory(const char *path)
{
    uint32_t size = 0;
    char *text = read_whole_file(path, &size);
    if (!text) {
        fprintf(stderr, "%s: cannot read\n", path);
        return 1;
    }
    const textsubs_profile profile = {format_of(path), 0, 0, 0};
    textsubs_context *handle = NULL;
    /* No file is passed, so the header has to come from the zntextsubs_parse_header call below,
       which runs only if this open succeeds. */
    ZNstatus st = zntextsubs_open(0, &profile, &handle);
    if (st == ZN_OK)
        st = zntextsubs_parse_header(handle, text, size);
    if (st == ZN_OK)
        print_parsed(handle);
    else
        fprintf(stderr, "%s: status %u\n", path, (unsigned)st);
    /* Tests the handle and not the status, so it is also closed after a failed parse. The text is
       freed only after that, once the handle is gone. */
    if (handle)
        zntextsubs_close(handle);
    free(text);
    return st == ZN_OK ? 0 : 1;
}

static int print_from_file(const char *path)
{
    ZNfile file = 0;
    if (ZNOpenFile(path, &file) != ZN_OK) {
        fprintf(stderr, "%s: cannot open\n", path);
        return 1;
    }
    const textsubs_profile profile = {format_of(path), 0, 0, 0};
    textsubs_context *handle = NULL;
    ZNstatus st = zntextsubs_open(file, &profile, &handle);
    if (st != ZN_OK) {
        /* The header is parsed even when indexing fails (no Start or End). */
        fprintf(stderr, "%s: open returned status %u\n", path, (unsigned)st);
    }
    /* Goes by the handle, not the status, so a script that could not be indexed still shows its
       header; the function then returns 1 all the same. */
    if (handle) {
        print_parsed(handle);
        printf("%u entries\n", (unsigned)handle->index_count);
        zntextsubs_close(handle);
    }
    /* The file stays open until the handle that was opened on it is closed. */
    ZNCloseFile(file);
    return handle && st == ZN_OK ? 0 : 1;
}

int main(int argc, char **argv)
{
    /* The count is checked before argv[1] is compared. With "--memory" as the sole argument this
       test fails, and the word is taken as a file name below. */
    if (argc == 3 && strcmp(argv[1], "--memory") == 0)
        return print_from_memory(argv[2]);
    if (argc != 2) {
        fprintf(stderr, "usage: %s [--memory] FILE\n", argv[0]);
        return 2;
    }
    return print_from_file(argv[1]);
}
