// SubStation override tags are not built yet.
#include "core/library.h"

extern "C" TEXTSUBS_API ZNstatus parse_ssa_tags(textsubs_context *, char *, textsubs_line *, uint8_t, uint32_t,
                                                uint32_t)
{
    return ZN_NOT_APPLICABLE;
}
