// SPDX-License-Identifier: MIT
// Reading the raw text of the current entry into the handle's entry buffer.
#include "index/entry_reader.h"

#include "index/timing_rules.h"

namespace textsubs {

namespace {

bool is_blank(const char *line) { return line[0] == '\0' || line[0] == '\n' || line[0] == '\r'; }

// Appends when the entry buffer keeps its limit; ZN_ERROR otherwise.
ZNstatus append_line(textsubs_context *h, const char *line)
{
    const uint64_t total = uint64_t(ZNasciiLength(h->entry_text)) + ZNasciiLength(line);
    if (total > TEXTSUBS_MAX_ENTRY_CHARS)
        return ZN_ERROR;
    ZNAppendAscii(h->entry_text, line);
    return ZN_OK;
}

// An error cuts the gathering short, and the text is then handed out as it
// stands, untrimmed.
bool gathering_ended(ZNstatus st) { return st == ZN_OK || st == ZN_END_OF_DATA; }

void drop_final_line_feed(char *text)
{
    uint32_t len = ZNasciiLength(text);
    if (len > 0 && text[len - 1] == '\n')
        text[len - 1] = '\0';
}

} // namespace

ZNstatus gather_srt(textsubs_context *h, char *work)
{
    for (bool gathered = false;; gathered = true) {
        ZNstatus st = ZNReadLineFile(h->file, work, WORK_LINE_CAPACITY);
        if (st == ZN_END_OF_DATA)
            return gathered ? ZN_OK : ZN_END_OF_DATA;
        if (st != ZN_OK)
            return st;
        if (is_blank(work))
            return gathered ? ZN_OK : ZN_END_OF_DATA;
        uint32_t len = ZNasciiLength(work);
        if (work[len - 1] == '\r')
            work[len - 1] = '\n';
        else if (len + 2 <= WORK_LINE_CAPACITY) { // room for the LF and its terminator
            work[len] = '\n';
            work[len + 1] = '\0';
        }
        st = append_line(h, work);
        if (st != ZN_OK)
            return st;
    }
}

ZNstatus gather_one_line(textsubs_context *h, char *work)
{
    ZNstatus st = ZNReadLineFile(h->file, work, WORK_LINE_CAPACITY);
    if (st == ZN_OK)
        ZNCopyAscii(h->entry_text, work);
    return st;
}

ZNstatus gather_sami(textsubs_context *h, char *work)
{
    for (bool first = true;; first = false) {
        ZNstatus st = ZNReadLineFile(h->file, work, WORK_LINE_CAPACITY);
        if (st == ZN_END_OF_DATA)
            return st; // the entry runs to the end of the file: its text stands
        if (st != ZN_OK)
            return st;
        char *found = nullptr; // the platform stores the match position here
        if (!first && ZNFindAsciiStringCaseInsensitively(work, SAMI_SYNC_TAG, &found) >= 0)
            return ZN_OK;
        uint32_t len = ZNasciiLength(work);
        if (len > 0 && (work[len - 1] == '\r' || work[len - 1] == '\n'))
            work[len - 1] = '\0';
        st = append_line(h, work);
        if (st != ZN_OK)
            return st;
    }
}

ZNstatus read_current_entry(textsubs_context *handle, textsubs_raw_entry *raw_entry_out, entry_gatherer gather)
{
    if (!handle || !raw_entry_out)
        return ZN_BAD_ARGUMENT;
    if (!handle->file)
        return ZN_ERROR;
    raw_entry_out->text = handle->entry_text;
    handle->entry_text[0] = '\0';
    if (handle->index_count == 0 || int64_t(handle->index_position) >= int64_t(handle->index_count))
        return ZN_END_OF_DATA;
    if (handle->index_position < 0) // before the first entry: reading takes the first
        handle->index_position = 0;
    const textsubs_index_entry &entry = handle->index[handle->index_position];
    raw_entry_out->start_ms = entry.start_ms;
    raw_entry_out->end_ms = entry.end_ms;

    ZNstatus st = ZNSeekFile(handle->file, entry.file_offset, 0);
    if (st != ZN_OK)
        return st;
    char *work = static_cast<char *>(ZNMalloc(WORK_LINE_CAPACITY));
    if (!work)
        return ZN_OUT_OF_MEMORY;
    st = gather ? gather(handle, work) : ZN_OK;
    ZNFree(work);
    if (gathering_ended(st))
        drop_final_line_feed(handle->entry_text);
    return st;
}

} // namespace textsubs
