/* SPDX-License-Identifier: MIT */
/*
 * Helpers shared by the example hosts: format names on the command line and
 * times printed as H:MM:SS.mmm.
 */
#ifndef TEXTSUBS_EXAMPLE_COMMON_H
#define TEXTSUBS_EXAMPLE_COMMON_H

#include <stdio.h>
#include <string.h>

#include "textsubs.h"

/* Stores the code of a format name (srt, ssa, ass, microdvd, sami); when
 * the name is unknown, returns 0. */
static inline int format_code(const char *name, uint32_t *code)
{
    static const struct {
        const char *name;
        uint32_t code;
    } formats[] = {
        {"srt", TEXTSUBS_FORMAT_SRT},           {"ssa", TEXTSUBS_FORMAT_SSA},   {"ass", TEXTSUBS_FORMAT_ASS},
        {"microdvd", TEXTSUBS_FORMAT_MICRODVD}, {"sami", TEXTSUBS_FORMAT_SAMI},
    };
    for (size_t i = 0; i < sizeof formats / sizeof formats[0]; i++) {
        if (strcmp(name, formats[i].name) == 0) {
            *code = formats[i].code;
            return 1;
        }
    }
    return 0;
}

/* SAMI entries have no end time: it prints as "(open)". */
static inline void print_time(uint32_t ms)
{
    if (ms == TEXTSUBS_NO_END_TIME) {
        printf("(open)");
        return;
    }
    printf("%u:%02u:%02u.%03u", ms / 3600000u, ms / 60000u % 60u, ms / 1000u % 60u, ms % 1000u);
}

#endif
