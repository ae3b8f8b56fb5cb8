// The SubStation header scanner is not built yet.
#include "core/library.h"

extern "C" TEXTSUBS_API ZNstatus parse_ssa_header(textsubs_context *, const char *, uint32_t, uint8_t)
{
    return ZN_NOT_APPLICABLE;
}
