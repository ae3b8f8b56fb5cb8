// SPDX-License-Identifier: MIT
// Shared pieces of the fuzz targets: taking control bytes off the input,
// rendering a line the way a host does and checking what comes back.
#ifndef TEXTSUBS_FUZZ_SUPPORT_H
#define TEXTSUBS_FUZZ_SUPPORT_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "textsubs.h"
#include "zn_platform.h"

namespace fuzzsupport {

// Stops the run on a broken invariant, so that the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                                          \
    do {                                                                                                          \
        if (!(cond))                                                                                              \
            __builtin_trap();                                                                                     \
    } while (0)

// A cursor over the fuzzer's bytes; control values come off its front.
struct Input {
    const uint8_t *data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0)
            return 0;
        size--;
        return *data++;
    }
    uint32_t u16() { return uint32_t(byte()) | uint32_t(byte()) << 8; }
    uint32_t u32() { return u16() | u16() << 16; }
};

// The format codes a control byte chooses from; the last stands for any
// unknown code.
inline uint32_t pick_format(uint8_t b)
{
    static const uint32_t formats[] = {TEXTSUBS_FORMAT_SRT,      TEXTSUBS_FORMAT_SSA,  TEXTSUBS_FORMAT_ASS,
                                       TEXTSUBS_FORMAT_MICRODVD, TEXTSUBS_FORMAT_SAMI, 99};
    return formats[b % (sizeof formats / sizeof formats[0])];
}

inline uint32_t pick_encoding(uint8_t b) { return (b & 1) ? TEXTSUBS_ENCODING_SINGLE_BYTE : 0; }

// A NUL-terminated heap copy of exactly the bytes given, so that the
// sanitizer sees any read past the terminator.
inline char *terminated_copy(const uint8_t *data, size_t size)
{
    char *text = static_cast<char *>(malloc(size + 1));
    if (size)
        memcpy(text, data, size);
    text[size] = '\0';
    return text;
}

inline void free_runs(textsubs_line *line)
{
    for (uint32_t i = 0; i < line->segment_count && i < TEXTSUBS_MAX_SEGMENTS; i++) {
        textsubs_segment *run = line->segments[i];
        for (uint32_t t = 0; t < run->transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++)
            ZNFree(run->transforms[t]);
        ZNFree(run);
    }
    line->segment_count = 0;
}

// Renders a line as a host does and checks the record: runs in text order,
// never empty, inside the output; at most the documented counts.
inline void render_and_check(textsubs_context *handle, const char *text, uint32_t out_size, uint32_t start_ms,
                             uint32_t end_ms)
{
    char *line_text = terminated_copy(reinterpret_cast<const uint8_t *>(text), strlen(text));
    char *out = static_cast<char *>(malloc(out_size ? out_size : 1));
    textsubs_line *line = static_cast<textsubs_line *>(calloc(1, sizeof(textsubs_line)));
    ZNstatus st = zntextsubs_process_line(handle, line_text, out, out_size, line, 0, start_ms, end_ms);
    if (st == ZN_OK) {
        FUZZ_CHECK(out_size > 0);
        FUZZ_CHECK(memchr(out, '\0', out_size) != nullptr);
        FUZZ_CHECK(line->segment_count <= TEXTSUBS_MAX_SEGMENTS);
        uint32_t expected_start = 0;
        for (uint32_t i = 0; i < line->segment_count; i++) {
            const textsubs_segment *run = line->segments[i];
            FUZZ_CHECK(run->text_start == expected_start);
            FUZZ_CHECK(run->text_start < run->text_end);
            FUZZ_CHECK(run->text_end <= out_size);
            FUZZ_CHECK(run->transform_count <= TEXTSUBS_MAX_TRANSFORMS);
            expected_start = run->text_end;
        }
    }
    free_runs(line);
    free(line);
    free(out);
    free(line_text);
}

} // namespace fuzzsupport

#endif
