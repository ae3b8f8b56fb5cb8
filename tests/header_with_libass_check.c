/* SPDX-License-Identifier: MIT */
/* A host that opts out of the unprefixed codes can include libass's header
 * in the same file without a macro being redefined. libass comes first: the
 * compiler keeps quiet about redefinitions inside a system header, not about
 * those in ours. */
#define TEXTSUBS_PREFIXED_CODES_ONLY
#include <ass/ass.h>

#include "textsubs.h"

/* libass's VALIGN_TOP stands, and ours lives on under its prefix. */
typedef char libass_valign_top_stands[VALIGN_TOP == 4 ? 1 : -1];
typedef char prefixed_valign_top_exists[TEXTSUBS_VALIGN_TOP == 95u ? 1 : -1];
#ifdef ALIGN_CENTER
#error "TEXTSUBS_PREFIXED_CODES_ONLY still defines the unprefixed codes"
#endif

int header_with_libass_check(textsubs_style *style, ASS_Style *ass_style)
{
    style->halign = TEXTSUBS_ALIGN_CENTER;
    style->valign = TEXTSUBS_VALIGN_TOP;
    ass_style->Alignment = VALIGN_TOP | HALIGN_CENTER;
    return (int)style->valign;
}
