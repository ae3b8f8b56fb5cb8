// Dialogue line parameters are not built yet.
#include "core/library.h"

extern "C" {
TEXTSUBS_API ZNstatus parse_ssa_line_parameters(textsubs_context *, const char *, textsubs_style *)
{
    return ZN_NOT_APPLICABLE;
}
TEXTSUBS_API ZNstatus parse_smi_line_parameters(textsubs_context *, const char *, textsubs_style *)
{
    return ZN_NOT_APPLICABLE;
}
}
