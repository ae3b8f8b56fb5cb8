// SPDX-License-Identifier: MIT
// Reading the raw text of the current entry into the handle's entry buffer,
// with the gatherer of the handle's format.
#ifndef TEXTSUBS_INDEX_ENTRY_READER_H
#define TEXTSUBS_INDEX_ENTRY_READER_H

#include "textsubs.h"
#include "zn_platform.h"

namespace textsubs {

// Every line of an entry goes into a work buffer of this size.
constexpr uint32_t WORK_LINE_CAPACITY = 4096;

// Reads the lines of one entry into entry_text: ZN_OK, or ZN_END_OF_DATA when
// the file ended, or the status of the read or append that cut it short.
typedef ZNstatus (*entry_gatherer)(textsubs_context *handle, char *work);

// SubRip: every line up to the first blank line, each ending with one LF.
ZNstatus gather_srt(textsubs_context *handle, char *work);

// SubStation and MicroDVD: the one line, as read.
ZNstatus gather_one_line(textsubs_context *handle, char *work);

// SAMI: the SYNC line and the following lines up to the next SYNC line,
// each without one final CR or LF, joined with nothing between.
ZNstatus gather_sami(textsubs_context *handle, char *work);

// zntextsubs_get_current_entry with the gatherer of the handle's format (null:
// the text stays empty).
ZNstatus read_current_entry(textsubs_context *handle, textsubs_raw_entry *raw_entry_out, entry_gatherer gather);

} // namespace textsubs

#endif
