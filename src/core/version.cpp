// SPDX-License-Identifier: MIT
// The version of this build of the library, for hosts that want to know
// which shared library they loaded.
#include "textsubs.h"

extern "C" {

TEXTSUBS_API const char *zntextsubs_version(void)
{
    return TEXTSUBS_VERSION_STRING;
}

} // extern "C"
