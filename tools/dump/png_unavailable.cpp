// SPDX-License-Identifier: MIT
// --png in a tool built without the drawing library.
#include "png_frame.h"

namespace dump {

bool write_png_frame(const options &, textsubs::Subtitles &, const rate_line &, std::string &problem)
{
    problem = "--png is not built in (configure with TEXTSUBS_BUILD_DRAW=ON and libpng; "
              "scripts/install-deps draw installs them)";
    return false;
}

} // namespace dump
