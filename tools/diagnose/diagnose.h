// SPDX-License-Identifier: MIT
// Why a subtitle file gave no entry: the library stays strict and says only
// ZN_ERROR or 0 entries; these functions look at the bytes and name the most
// likely cause, for tools and plugins that must tell a person what is wrong.
// They use only the C++ standard library and the codes of textsubs.h.
#ifndef TEXTSUBS_DIAGNOSE_H
#define TEXTSUBS_DIAGNOSE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace textsubs_diagnose {

// The most likely reason the whole file `data` gave no entry (or failed to
// open) when opened as `format` (TEXTSUBS_FORMAT_*; 0 when no format could
// be chosen), given open's status; one line without the file's name, with
// the line number where it applies ("line 3: ..."). Never empty: falls back
// to a generic sentence.
std::string explain_failure(const unsigned char *data, size_t size, uint32_t format, uint32_t open_status);

// For a file that opened with entries: a one-line warning about lines that
// look like timing lines but were skipped (count and first line number), or
// "" when there are none.
std::string warn_skipped(const unsigned char *data, size_t size, uint32_t format);

// The format the content looks like (TEXTSUBS_FORMAT_*), or 0 when nothing fits.
uint32_t detect_format(const unsigned char *data, size_t size);

} // namespace textsubs_diagnose

#endif
