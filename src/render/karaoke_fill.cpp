// Karaoke timing fill is not built yet.
#include "core/library.h"

extern "C" TEXTSUBS_API ZNstatus fix_fill_karaoke(textsubs_context *, textsubs_line *)
{
    return ZN_NOT_APPLICABLE;
}
