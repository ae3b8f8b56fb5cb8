/* SPDX-License-Identifier: MIT */
/**
 * @file textsubs.hpp
 * A header-only C++ convenience layer over textsubs.h.
 *
 *     textsubs::File file;                       // reference platform's file
 *     file.open("film.srt");
 *     textsubs::Subtitles subs;
 *     subs.open(file.get(), {TEXTSUBS_FORMAT_SRT, 0, 25, 1});
 *     textsubs::Line line;
 *     for (const textsubs::Entry &entry : subs.entries()) {   // from the first entry
 *         line.render(subs, entry);               // renders a copy; runs freed by the next render
 *         for (const textsubs_segment *run : line) ...
 *     }
 *     for (const textsubs::Entry &entry : subs.active_at(12000)) ...   // on screen at 12 s
 *
 * Every class releases what it owns when it goes out of scope: the file,
 * the handle, and a rendered line's runs and transform records. Nothing
 * throws; operations return the library's ZNstatus, and memory comes from
 * ZNMalloc like the library's own. Handles and lines are move-only.
 *
 * File uses the reference platform's ZNOpenFile/ZNCloseFile; a host with
 * its own platform defines TEXTSUBS_HPP_NO_REFERENCE_PLATFORM and manages
 * its files itself.
 */
#ifndef TEXTSUBS_HPP
#define TEXTSUBS_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textsubs.h"
#include "zn_platform.h"
#ifndef TEXTSUBS_HPP_NO_REFERENCE_PLATFORM
#include "zn_platform_ref.h"
#endif

/** The C++ layer's classes. */
namespace textsubs {

#ifndef TEXTSUBS_HPP_NO_REFERENCE_PLATFORM
/** A file of the reference platform, closed when the object goes. */
class File {
  public:
    /** No file. */
    File() = default;
    /** Closes the file, if any. */
    ~File() { close(); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    /** Takes other's file; other holds none after. */
    File(File &&other) noexcept : file_(other.release()) {}
    /** Closes this file, then takes other's. */
    File &operator=(File &&other) noexcept
    {
        if (this != &other) {
            close();
            file_ = other.release();
        }
        return *this;
    }

    /**
     * Closes any file held, then opens path for reading.
     * @return ZN_OK; ZN_ERROR when it cannot be opened, ZN_BAD_ARGUMENT for
     *         a null path (no file held either way).
     */
    ZNstatus open(const char *path)
    {
        close();
        return ZNOpenFile(path, &file_);
    }
    /**
     * Closes any file held, then opens a read-only file over a copy of size
     * bytes of data (data may be released right after).
     * @return ZN_OK, or the status of ZNOpenMemoryFile.
     */
    ZNstatus open_memory(const void *data, uint32_t size)
    {
        close();
        return ZNOpenMemoryFile(data, size, &file_);
    }
    /** Closes the file, if any; the object holds none after. */
    void close()
    {
        if (file_)
            ZNCloseFile(file_);
        file_ = nullptr;
    }

    /** The platform's file, for zntextsubs_open; 0 when none is held. */
    ZNfile get() const { return file_; }
    /** Whether a file is held. */
    explicit operator bool() const { return file_ != nullptr; }
    /** Gives up ownership: the caller closes the returned file. */
    ZNfile release()
    {
        ZNfile file = file_;
        file_ = nullptr;
        return file;
    }

  private:
    ZNfile file_ = nullptr;
};
#endif

/**
 * One entry read from the index: its position in the timing index, the
 * status of the read and the raw entry. The text points into the handle and
 * stays valid until the next read on it (the next step of an iteration).
 */
struct Entry {
    int32_t index = -1;                     ///< Position in the timing index; -1 before any read.
    ZNstatus status = ZN_END_OF_DATA;       ///< Status of zntextsubs_get_current_entry().
    textsubs_raw_entry raw = {nullptr, 0, 0}; ///< The raw entry: text and times.

    /** The raw text, markup included; null before any read. */
    const char *text() const { return raw.text; }
    /** Start time in ms. */
    uint32_t start_ms() const { return raw.start_ms; }
    /** End time in ms; TEXTSUBS_NO_END_TIME for SAMI entries. */
    uint32_t end_ms() const { return raw.end_ms; }
    /**
     * Whether the read succeeded: ZN_OK, or ZN_END_OF_DATA, which comes with
     * the full text of the last SAMI entry (the end of the file ends it) and
     * with the empty text of an entry that has none.
     */
    bool ok() const { return status == ZN_OK || status == ZN_END_OF_DATA; }
};

/**
 * Puts the handle's position on index entry i with the library's seek and
 * step: a seek to the entry's start leaves the position before the first
 * entry that starts then, from where steps reach it; in an index whose
 * starts do not ascend, a seek to 0 and steps from the first.
 * @return ZN_OK, or ZN_END_OF_DATA when i is past the index.
 */
inline ZNstatus go_to_entry(textsubs_context *handle, uint32_t i)
{
    if (!handle || i >= handle->index_count)
        return ZN_END_OF_DATA;
    (void)zntextsubs_seek(handle, handle->index[i].start_ms);
    if (handle->index_position > int32_t(i))
        (void)zntextsubs_seek(handle, 0);
    uint32_t end_ms = 0;
    while (handle->index_position < int32_t(i)) {
        if (zntextsubs_next_entry(handle, &end_ms) != ZN_OK)
            return ZN_END_OF_DATA;
    }
    return ZN_OK;
}

/**
 * Steps through the entries from the handle's current position: reads the
 * current entry, then steps and reads until the last entry. A read that
 * fails is reported in the entry's status and the iteration goes on.
 */
class EntryIterator {
  public:
    /** The end of every iteration. */
    EntryIterator() = default;
    /** Reads the current entry of handle; the end when there is none. */
    explicit EntryIterator(textsubs_context *handle) : handle_(handle)
    {
        if (!handle_ || handle_->index_count == 0 || handle_->index_position >= int32_t(handle_->index_count))
            handle_ = nullptr;
        else
            read();
    }

    /** The entry read last. */
    const Entry &operator*() const { return entry_; }
    /** The entry read last. */
    const Entry *operator->() const { return &entry_; }
    /** Steps to the next entry and reads it; the end after the last. */
    EntryIterator &operator++()
    {
        uint32_t end_ms = 0;
        if (zntextsubs_next_entry(handle_, &end_ms) == ZN_OK)
            read();
        else
            handle_ = nullptr;
        return *this;
    }
    /** Whether both are at the end, or both iterate the same handle. */
    bool operator==(const EntryIterator &other) const { return handle_ == other.handle_; }
    /** The opposite of ==. */
    bool operator!=(const EntryIterator &other) const { return handle_ != other.handle_; }

  private:
    void read()
    {
        entry_.status = zntextsubs_get_current_entry(handle_, &entry_.raw);
        entry_.index = handle_->index_position;
    }

    textsubs_context *handle_ = nullptr;
    Entry entry_;
};

/**
 * Every entry in index order, from the first: each begin() (each range-for)
 * seeks to 0 first, so a second loop over the same range sees every entry
 * again.
 */
struct EntryRange {
    textsubs_context *handle; ///< The handle iterated; null iterates nothing.
    /** Rewinds the handle to before the first entry and reads the first. */
    EntryIterator begin() const
    {
        if (handle)
            (void)zntextsubs_seek(handle, 0);
        return EntryIterator(handle);
    }
    /** The end. */
    EntryIterator end() const { return EntryIterator(); }
};

/**
 * When index entry i leaves the screen: its end time, or for an entry
 * without one (TEXTSUBS_NO_END_TIME) the start of the next entry in index
 * order; 0xFFFFFFFF for the last such entry.
 */
inline uint32_t shown_until(const textsubs_context *handle, uint32_t i)
{
    const uint32_t end_ms = handle->index[i].end_ms;
    if (end_ms != TEXTSUBS_NO_END_TIME)
        return end_ms;
    return i + 1 < handle->index_count ? handle->index[i + 1].start_ms : TEXTSUBS_NO_END_TIME;
}

/**
 * Iterates the entries on screen at a time, in index order: those with
 * start_ms <= time < shown_until(). Each is found in the index (times only)
 * and read through seek and step; no other entry is read.
 */
class ActiveIterator {
  public:
    /** The end of every iteration. */
    ActiveIterator() = default;
    /**
     * Looks at entries 0 to last (the candidates the seek found), then on
     * while entries start by time_ms; reads the first on screen.
     */
    ActiveIterator(textsubs_context *handle, uint32_t time_ms, int64_t last)
        : handle_(handle), time_ms_(time_ms), last_(last)
    {
        advance_from(0);
    }

    /** The entry read last. */
    const Entry &operator*() const { return entry_; }
    /** The entry read last. */
    const Entry *operator->() const { return &entry_; }
    /** Reads the next entry on screen; the end after the last. */
    ActiveIterator &operator++()
    {
        advance_from(next_ + 1);
        return *this;
    }
    /** Whether both are at the end, or both iterate the same handle. */
    bool operator==(const ActiveIterator &other) const { return handle_ == other.handle_; }
    /** The opposite of ==. */
    bool operator!=(const ActiveIterator &other) const { return handle_ != other.handle_; }

  private:
    bool on_screen(uint32_t i) const
    {
        return handle_->index[i].start_ms <= time_ms_ && time_ms_ < shown_until(handle_, i);
    }
    // Past the seek's candidates, an entry that starts later ends the search.
    bool past_candidates(uint32_t i) const { return int64_t(i) > last_ && handle_->index[i].start_ms > time_ms_; }

    void advance_from(uint32_t i)
    {
        for (; handle_ && i < handle_->index_count && !past_candidates(i); i++) {
            if (on_screen(i) && go_to_entry(handle_, i) == ZN_OK) {
                next_ = i;
                entry_.status = zntextsubs_get_current_entry(handle_, &entry_.raw);
                entry_.index = handle_->index_position;
                return;
            }
        }
        handle_ = nullptr;
    }

    textsubs_context *handle_ = nullptr;
    uint32_t time_ms_ = 0;
    int64_t last_ = -1;
    uint32_t next_ = 0;
    Entry entry_;
};

/** The entries on screen at a time; see Subtitles::active_at(). */
struct ActiveRange {
    textsubs_context *handle; ///< The handle; null gives no entry.
    uint32_t time_ms;         ///< The time, in ms.
    int64_t last;             ///< The last candidate the seek found; -1 for none.
    /** Reads the first entry on screen. */
    ActiveIterator begin() const { return ActiveIterator(handle, time_ms, last); }
    /** The end. */
    ActiveIterator end() const { return ActiveIterator(); }
};

/**
 * An open subtitle handle, closed when the object goes. It does not own the
 * file, which must outlive it.
 */
class Subtitles {
  public:
    /** No handle. */
    Subtitles() = default;
    /** Closes the handle, if any. */
    ~Subtitles() { close(); }
    Subtitles(const Subtitles &) = delete;
    Subtitles &operator=(const Subtitles &) = delete;
    /** Takes other's handle; other holds none after. */
    Subtitles(Subtitles &&other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    /** Closes this handle, then takes other's. */
    Subtitles &operator=(Subtitles &&other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }

    /**
     * Closes any handle held, then opens one on file (0: no file, for a
     * header held in memory) with zntextsubs_open(). A failed open leaves
     * no handle behind.
     * @return The status of zntextsubs_open(); ZN_OK on success.
     */
    ZNstatus open(ZNfile file, const textsubs_profile &profile)
    {
        close();
        const ZNstatus status = zntextsubs_open(file, &profile, &handle_);
        if (status != ZN_OK)
            close();
        return status;
    }
    /** Closes the handle, if any; the object holds none after. */
    void close()
    {
        if (handle_)
            zntextsubs_close(handle_);
        handle_ = nullptr;
    }

    /** The handle, for the C API; null when none is held. */
    textsubs_context *get() const { return handle_; }
    /** Whether a handle is held. */
    explicit operator bool() const { return handle_ != nullptr; }

    /** The number of entries in the timing index; 0 without a handle. */
    uint32_t entry_count() const { return handle_ ? handle_->index_count : 0; }
    /** The script header (SubStation), else the default header; null without a handle. */
    const textsubs_header *header() const
    {
        textsubs_header *header = nullptr;
        return zntextsubs_get_parsed_header(handle_, &header) == ZN_OK ? header : nullptr;
    }
    /** The number of script styles (SubStation); 0 without a handle. */
    uint32_t style_count() const { return handle_ ? handle_->style_count : 0; }
    /** Script style i, for i below style_count(). */
    const textsubs_style &style(uint32_t i) const { return handle_->styles[i]; }

    /** zntextsubs_seek(): the literal seek rule, not what is on screen (see active_at()). */
    ZNstatus seek(uint32_t time_ms) { return zntextsubs_seek(handle_, time_ms); }
    /** zntextsubs_next_entry(); end_ms, when given, receives the new entry's end. */
    ZNstatus next(uint32_t *end_ms = nullptr)
    {
        uint32_t ignored = 0;
        return zntextsubs_next_entry(handle_, end_ms ? end_ms : &ignored);
    }
    /** zntextsubs_get_current_entry(). */
    ZNstatus read(textsubs_raw_entry &raw) { return zntextsubs_get_current_entry(handle_, &raw); }
    /**
     * Reads the current entry (the first when the position is before it);
     * its status is ZN_END_OF_DATA with no text when the index is empty.
     */
    Entry current()
    {
        Entry entry;
        entry.status = zntextsubs_get_current_entry(handle_, &entry.raw);
        entry.index = handle_ ? handle_->index_position : -1;
        return entry;
    }
    /** Every entry, from the first, each time the range is iterated. */
    EntryRange entries() const { return EntryRange{handle_}; }
    /** When index entry i leaves the screen; see textsubs::shown_until(). */
    uint32_t shown_until(uint32_t i) const { return textsubs::shown_until(handle_, i); }

    /**
     * The entries on screen at time_ms, in index order: start_ms <= time_ms
     * < end, where an entry without an end time lasts until the next entry
     * starts. A seek to time_ms + 1 finds the last entry that starts by
     * time_ms; the index from the first entry to that one is looked at
     * (times only, since an earlier entry may be long) and on while entries
     * start by time_ms (an index whose starts do not ascend), and only the
     * entries on screen are read. Iterating moves the handle's position.
     */
    ActiveRange active_at(uint32_t time_ms) const { return ActiveRange{handle_, time_ms, last_started_by(time_ms)}; }

  private:
    // The position a seek to time_ms + 1 gives, read as "the last entry
    // that starts by time_ms": -1 after the seek means none when the first
    // entry starts later, and otherwise every entry.
    int64_t last_started_by(uint32_t time_ms) const
    {
        if (!handle_ || handle_->index_count == 0)
            return -1;
        const int64_t last = int64_t(handle_->index_count) - 1;
        if (time_ms == UINT32_MAX)
            return last;
        (void)zntextsubs_seek(handle_, time_ms + 1);
        if (handle_->index_position >= 0)
            return handle_->index_position;
        return handle_->index[0].start_ms > time_ms ? -1 : last;
    }

    textsubs_context *handle_ = nullptr;
};

/**
 * A rendered line: the line record, a copy of the line text (the renderer
 * cuts it in place, and runs may point into it) and the output buffer. Each
 * render, and the end of the object, frees the runs and transform records
 * of the render before.
 */
class Line {
  public:
    /**
     * Room for the output of any entry text: vertical text (a style angle of
     * -90) gets a line break after every character.
     */
    static constexpr uint32_t DEFAULT_OUTPUT_SIZE = 2 * TEXTSUBS_ENTRY_TEXT_SIZE;

    /** Nothing rendered yet. */
    Line() = default;
    /** Frees the runs, the record and the buffers. */
    ~Line() { destroy(); }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;
    /** Takes other's record and buffers; other is empty after. */
    Line(Line &&other) noexcept { take(other); }
    /** Frees this line's, then takes other's record and buffers. */
    Line &operator=(Line &&other) noexcept
    {
        if (this != &other) {
            destroy();
            take(other);
        }
        return *this;
    }

    /**
     * Renders a copy of text, with times start_ms and end_ms, into an output
     * buffer of out_size bytes, on a cleared line record (encoding 0: the
     * handle's encoding). The runs of the render before are freed first.
     * @return The status of zntextsubs_process_line(); ZN_BAD_ARGUMENT for a
     *         null text or an out_size of 0, ZN_OUT_OF_MEMORY when a buffer
     *         cannot be allocated (nothing rendered then).
     */
    ZNstatus render(textsubs_context *handle, const char *text, uint32_t start_ms, uint32_t end_ms,
                    uint32_t encoding = 0, uint32_t out_size = DEFAULT_OUTPUT_SIZE)
    {
        release_runs();
        rendered_ = false;
        if (!text || out_size == 0)
            return ZN_BAD_ARGUMENT;
        if (!line_) {
            line_ = static_cast<textsubs_line *>(ZNMalloc(sizeof(textsubs_line)));
            if (!line_)
                return ZN_OUT_OF_MEMORY;
            ZNMemset(line_, 0, sizeof(textsubs_line)); // lists no runs to release
        }
        const uint32_t text_size = ZNasciiLength(text) + 1;
        if (!reserve(source_, source_size_, text_size) || !reserve(out_, out_size_, out_size))
            return ZN_OUT_OF_MEMORY;
        ZNMemset(line_, 0, sizeof(textsubs_line));
        ZNMemcpy(source_, text, text_size);
        out_[0] = '\0';
        out_used_ = out_size;
        rendered_ = true;
        return zntextsubs_process_line(handle, source_, out_, out_size, line_, encoding, start_ms, end_ms);
    }
    /** Renders an entry's text with its times (see the other render()). */
    ZNstatus render(const Subtitles &subtitles, const Entry &entry, uint32_t encoding = 0)
    {
        return render(subtitles.get(), entry.text(), entry.start_ms(), entry.end_ms(), encoding);
    }

    /** Frees the runs and their transform records; the line lists none after. */
    void release_runs()
    {
        if (line_)
            textsubs_free_runs(line_);
    }

    /** The record; null before the first render. */
    const textsubs_line *get() const { return rendered_ ? line_ : nullptr; }
    /** The record's fields; only after a render. */
    const textsubs_line *operator->() const { return line_; }
    /** The output text, NUL-terminated ("" before the first render). */
    const char *text() const { return rendered_ ? out_ : ""; }
    /** The output text's length in bytes, within the buffer. */
    uint32_t text_length() const { return rendered_ ? uint32_t(strnlen(out_, out_used_)) : 0; }

    /** The number of runs; 0 before the first render. */
    uint32_t size() const { return rendered_ ? line_->segment_count : 0; }
    /** Run i, for i below size(). */
    const textsubs_segment &operator[](uint32_t i) const { return *line_->segments[i]; }
    /** The first run, for range-for. */
    const textsubs_segment *const *begin() const { return rendered_ ? line_->segments : nullptr; }
    /** Past the last run. */
    const textsubs_segment *const *end() const { return begin() + size(); }

    /**
     * The output bytes of a run, within the output text (a cut output's last
     * run ends at the buffer size, past the terminator).
     */
    const char *run_text(const textsubs_segment &run) const { return out_ + clip(run.text_start); }
    /** The length of run_text(), clipped to the output text. */
    uint32_t run_length(const textsubs_segment &run) const
    {
        const uint32_t start = clip(run.text_start), end = clip(run.text_end);
        return end > start ? end - start : 0;
    }

  private:
    static bool reserve(char *&buffer, uint32_t &size, uint32_t needed)
    {
        if (size >= needed)
            return true;
        char *bigger = static_cast<char *>(ZNMalloc(needed));
        if (!bigger)
            return false;
        free_block(buffer);
        buffer = bigger;
        size = needed;
        return true;
    }
    // A platform's ZNFree need not accept a null block.
    static void free_block(void *block)
    {
        if (block)
            ZNFree(block);
    }
    void destroy()
    {
        release_runs();
        free_block(line_);
        free_block(source_);
        free_block(out_);
    }
    uint32_t clip(uint32_t offset) const
    {
        const uint32_t length = text_length();
        return offset < length ? offset : length;
    }
    void take(Line &other)
    {
        line_ = other.line_;
        source_ = other.source_;
        out_ = other.out_;
        source_size_ = other.source_size_;
        out_size_ = other.out_size_;
        out_used_ = other.out_used_;
        rendered_ = other.rendered_;
        other.line_ = nullptr;
        other.source_ = other.out_ = nullptr;
        other.source_size_ = other.out_size_ = other.out_used_ = 0;
        other.rendered_ = false;
    }

    textsubs_line *line_ = nullptr;
    char *source_ = nullptr;
    char *out_ = nullptr;
    uint32_t source_size_ = 0;
    uint32_t out_size_ = 0;
    uint32_t out_used_ = 0;
    bool rendered_ = false;
};

} // namespace textsubs

#endif /* TEXTSUBS_HPP */
