// The line renderer is not built yet.
#include "core/library.h"

extern "C" TEXTSUBS_API ZNstatus zntextsubs_process_line(textsubs_context *, char *, char *, uint32_t,
                                                         textsubs_line *, uint32_t, uint32_t, uint32_t)
{
    return ZN_NOT_APPLICABLE;
}
