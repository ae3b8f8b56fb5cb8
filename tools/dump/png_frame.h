// SPDX-License-Identifier: MIT
// --png: the frame on screen at a time, drawn by the drawing library and
// written as a PNG file.
#ifndef TEXTSUBS_DUMP_PNG_FRAME_H
#define TEXTSUBS_DUMP_PNG_FRAME_H

#include <string>

#include "options.h"
#include "source.h"
#include "textsubs.hpp"

namespace dump {

// Draws the entries of subs on screen at opts.png_ms, the rate line's
// never, into opts.output_dir; false with problem set when it cannot (also
// when the tool is built without the drawing library).
bool write_png_frame(const options &opts, textsubs::Subtitles &subs, const rate_line &rate_line,
                     std::string &problem);

} // namespace dump

#endif
