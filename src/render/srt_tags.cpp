// HTML-style tags are not built yet.
#include "core/library.h"

extern "C" TEXTSUBS_API ZNstatus parse_srt_tags(textsubs_context *, char *, textsubs_line *)
{
    return ZN_NOT_APPLICABLE;
}
