/* SPDX-License-Identifier: MIT */
/*
 * A tiny host: opens a subtitle file with the reference platform, seeks to
 * a time, then reads and prints every entry from there on.
 *
 *   read_entries FORMAT FILE [SEEK_MS]
 *   FORMAT: srt, ssa, ass, microdvd or sami
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "example_common.h"
#include "textsubs.h"
#include "zn_platform_ref.h"

int main(int argc, char **argv)
{
    textsubs_profile profile = {0, 0, 25, 1};
    if (argc < 3 || !format_code(argv[1], &profile.format)) {
        fprintf(stderr, "usage: %s srt|ssa|ass|microdvd|sami FILE [SEEK_MS]\n", argv[0]);
        return 2;
    }
    ZNfile file = 0;
    if (ZNOpenFile(argv[2], &file) != ZN_OK) {
        fprintf(stderr, "%s: cannot open\n", argv[2]);
        return 1;
    }
    textsubs_context *handle = NULL;
    ZNstatus st = zntextsubs_open(file, &profile, &handle);
    if (st != ZN_OK) {
        fprintf(stderr, "%s: open failed with status %u\n", argv[2], (unsigned)st);
        zntextsubs_close(handle); /* a failed open may still hand out a handle */
        ZNCloseFile(file);
        return 1;
    }
    printf("%u entries\n", (unsigned)handle->index_count);
    if (argc > 3)
        zntextsubs_seek(handle, (uint32_t)strtoul(argv[3], NULL, 10));

    /* Read the current entry, then step: the first read after a seek to -1
     * takes the first entry. */
    uint32_t end = 0;
    do {
        textsubs_raw_entry raw;
        st = zntextsubs_get_current_entry(handle, &raw);
        if (st != ZN_OK && st != ZN_END_OF_DATA)
            break;
        if (raw.text[0] || st == ZN_OK) {
            printf("[%d] ", (int)handle->index_position);
            print_time(raw.start_ms);
            printf(" --> ");
            print_time(raw.end_ms);
            printf("\n%s\n", raw.text);
        }
    } while (zntextsubs_next_entry(handle, &end) == ZN_OK);

    zntextsubs_close(handle);
    ZNCloseFile(file);
    return 0;
}
