/* SPDX-License-Identifier: MIT */
/* Opens a SubRip file, counts its entries and renders the first one; it
 * includes the headers from their folder (<textsubs/...>). */
#include <stdio.h>
#include <string.h>

#include <textsubs/textsubs.h>
#include <textsubs/zn_platform_ref.h>

int main(int argc, char **argv)
{
    static textsubs_line line; /* large: not on the stack */
    static char out[TEXTSUBS_ENTRY_TEXT_SIZE];
    textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 25, 1};
    textsubs_context *handle = NULL;
    textsubs_raw_entry raw;
    ZNfile file = 0;

    if (argc != 2 || ZNOpenFile(argv[1], &file) != ZN_OK)
        return 1;
    if (zntextsubs_open(file, &profile, &handle) != ZN_OK || zntextsubs_get_current_entry(handle, &raw) != ZN_OK)
        return 1;
    printf("%u entries\n", (unsigned)handle->index_count);
    memset(&line, 0, sizeof line);
    if (zntextsubs_process_line(handle, raw.text, out, sizeof out, &line, 0, raw.start_ms, raw.end_ms) != ZN_OK)
        return 1;
    printf("first: %s (%u runs)\n", out, (unsigned)line.segment_count);
    textsubs_free_runs(&line);
    zntextsubs_close(handle);
    ZNCloseFile(file);
    return 0;
}
