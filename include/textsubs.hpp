/* SPDX-License-Identifier: MIT */
/*
 * textsubs.hpp — a header-only C++ convenience layer over textsubs.h.
 *
 *   textsubs::File file;                       // reference platform's file
 *   file.open("film.srt");
 *   textsubs::Subtitles subs;
 *   subs.open(file.get(), {TEXTSUBS_FORMAT_SRT, 0, 25, 1});
 *   textsubs::Line line;
 *   for (const textsubs::Entry &entry : subs.entries()) {
 *       line.render(subs, entry);               // runs freed by the next render
 *       for (const textsubs_segment *run : line) ...
 *   }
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

namespace textsubs {

#ifndef TEXTSUBS_HPP_NO_REFERENCE_PLATFORM
// A file of the reference platform, closed when the object goes.
class File {
  public:
    File() = default;
    ~File() { close(); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    File(File &&other) noexcept : file_(other.release()) {}
    File &operator=(File &&other) noexcept
    {
        if (this != &other) {
            close();
            file_ = other.release();
        }
        return *this;
    }

    ZNstatus open(const char *path)
    {
        close();
        return ZNOpenFile(path, &file_);
    }
    ZNstatus open_memory(const void *data, uint32_t size)
    {
        close();
        return ZNOpenMemoryFile(data, size, &file_);
    }
    void close()
    {
        if (file_)
            ZNCloseFile(file_);
        file_ = nullptr;
    }

    ZNfile get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Gives up ownership: the caller closes the returned file.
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

// One entry met while iterating: its position in the timing index, the
// status of the read and the raw entry. The text points into the handle
// and stays valid until the next read on it.
struct Entry {
    int32_t index = -1;
    ZNstatus status = ZN_END_OF_DATA;
    textsubs_raw_entry raw = {nullptr, 0, 0};

    const char *text() const { return raw.text; }
    uint32_t start_ms() const { return raw.start_ms; }
    uint32_t end_ms() const { return raw.end_ms; }
};

// Steps through the entries from the handle's current position: reads the
// current entry, then steps and reads until the last entry. A read that
// fails is reported in the entry's status and the iteration goes on.
class EntryIterator {
  public:
    EntryIterator() = default;
    explicit EntryIterator(textsubs_context *handle) : handle_(handle)
    {
        if (!handle_ || handle_->index_count == 0 || handle_->index_position >= int32_t(handle_->index_count))
            handle_ = nullptr;
        else
            read();
    }

    const Entry &operator*() const { return entry_; }
    const Entry *operator->() const { return &entry_; }
    EntryIterator &operator++()
    {
        uint32_t end_ms = 0;
        if (zntextsubs_next_entry(handle_, &end_ms) == ZN_OK)
            read();
        else
            handle_ = nullptr;
        return *this;
    }
    bool operator==(const EntryIterator &other) const { return handle_ == other.handle_; }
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

struct EntryRange {
    textsubs_context *handle;
    EntryIterator begin() const { return EntryIterator(handle); }
    EntryIterator end() const { return EntryIterator(); }
};

// An open subtitle handle, closed when the object goes. It does not own
// the file, which must outlive it.
class Subtitles {
  public:
    Subtitles() = default;
    ~Subtitles() { close(); }
    Subtitles(const Subtitles &) = delete;
    Subtitles &operator=(const Subtitles &) = delete;
    Subtitles(Subtitles &&other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Subtitles &operator=(Subtitles &&other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }

    // Opens a handle on file (0: no file, for a header held in memory).
    // A failed open leaves no handle behind.
    ZNstatus open(ZNfile file, const textsubs_profile &profile)
    {
        close();
        const ZNstatus status = zntextsubs_open(file, &profile, &handle_);
        if (status != ZN_OK)
            close();
        return status;
    }
    void close()
    {
        if (handle_)
            zntextsubs_close(handle_);
        handle_ = nullptr;
    }

    textsubs_context *get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    uint32_t entry_count() const { return handle_ ? handle_->index_count : 0; }
    // The script header (SubStation), else the default header; null without a handle.
    const textsubs_header *header() const
    {
        textsubs_header *header = nullptr;
        return zntextsubs_get_parsed_header(handle_, &header) == ZN_OK ? header : nullptr;
    }
    uint32_t style_count() const { return handle_ ? handle_->style_count : 0; }
    const textsubs_style &style(uint32_t i) const { return handle_->styles[i]; }

    ZNstatus seek(uint32_t time_ms) { return zntextsubs_seek(handle_, time_ms); }
    ZNstatus next(uint32_t *end_ms = nullptr)
    {
        uint32_t ignored = 0;
        return zntextsubs_next_entry(handle_, end_ms ? end_ms : &ignored);
    }
    ZNstatus read(textsubs_raw_entry &raw) { return zntextsubs_get_current_entry(handle_, &raw); }
    // The entries from the current position on (all of them right after open).
    EntryRange entries() const { return EntryRange{handle_}; }

  private:
    textsubs_context *handle_ = nullptr;
};

// A rendered line: the line record, a writable copy of the line text (runs
// may point into it) and the output buffer. Each render, and the end of the
// object, frees the runs and transform records of the render before.
class Line {
  public:
    // Room for the output of any entry text: vertical text (a style angle of
    // -90) gets a line break after every character.
    static constexpr uint32_t DEFAULT_OUTPUT_SIZE = 2 * TEXTSUBS_ENTRY_TEXT_SIZE;

    Line() = default;
    ~Line() { destroy(); }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;
    Line(Line &&other) noexcept { take(other); }
    Line &operator=(Line &&other) noexcept
    {
        if (this != &other) {
            destroy();
            take(other);
        }
        return *this;
    }

    // Renders text with times start_ms and end_ms into an output buffer of
    // out_size bytes (encoding 0: the handle's encoding).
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
    ZNstatus render(const Subtitles &subtitles, const Entry &entry, uint32_t encoding = 0)
    {
        return render(subtitles.get(), entry.text(), entry.start_ms(), entry.end_ms(), encoding);
    }

    // Frees the runs and their transform records; the line lists none after.
    void release_runs()
    {
        if (!line_)
            return;
        for (uint32_t i = 0; i < line_->segment_count && i < TEXTSUBS_MAX_SEGMENTS; i++) {
            textsubs_segment *run = line_->segments[i];
            for (uint32_t t = 0; t < run->transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++)
                ZNFree(run->transforms[t]);
            ZNFree(run);
        }
        line_->segment_count = 0;
    }

    // The record; null before the first render.
    const textsubs_line *get() const { return rendered_ ? line_ : nullptr; }
    const textsubs_line *operator->() const { return line_; }
    // The output text, NUL-terminated ("" before the first render).
    const char *text() const { return rendered_ ? out_ : ""; }
    uint32_t text_length() const { return rendered_ ? uint32_t(strnlen(out_, out_used_)) : 0; }

    uint32_t size() const { return rendered_ ? line_->segment_count : 0; }
    const textsubs_segment &operator[](uint32_t i) const { return *line_->segments[i]; }
    const textsubs_segment *const *begin() const { return rendered_ ? line_->segments : nullptr; }
    const textsubs_segment *const *end() const { return begin() + size(); }

    // The output bytes of a run, within the output text.
    const char *run_text(const textsubs_segment &run) const { return out_ + clip(run.text_start); }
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
