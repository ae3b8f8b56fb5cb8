/* SPDX-License-Identifier: MIT */
/* Makes a drawing context, sizes its frame and frees it: links the drawing
 * library through textsubs::draw alone (with the reference platform). */
#include <stdio.h>

#include <textsubs/textsubs_draw.h>

int main(void)
{
    textsubs_draw *context = NULL;
    if (textsubs_draw_new(&context) != ZN_OK || !context)
        return 1;
    if (textsubs_draw_set_frame(context, 640, 360) != ZN_OK)
        return 1;
    textsubs_draw_free(context);
    puts("drawing context made and freed");
    return 0;
}
