/* SPDX-License-Identifier: MIT */
/* Compiled as strict C99: the public headers must be plain C. */
#include "textsubs.h"
#include "textsubs_draw.h"
#include "zn_platform.h"
#include "zn_platform_ref.h"

int header_c99_check(void)
{
    textsubs_line line = {0};
    textsubs_context *handle = 0;
    textsubs_draw_image image = {0};
    (void)image;
    (void)handle;
    return (int)(sizeof line.segments / sizeof line.segments[0]) + (int)sizeof(textsubs_context) * 0;
}
