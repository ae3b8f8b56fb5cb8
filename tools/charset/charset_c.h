/* SPDX-License-Identifier: MIT */
/*
 * C entry point to the charset decoding (charset.h), for C hosts such as
 * the GStreamer element: subtitle bytes in, UTF-8 text for the library out.
 */
#ifndef TEXTSUBS_CHARSET_C_H
#define TEXTSUBS_CHARSET_C_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TEXTSUBS_CHARSET_NAME_SIZE 64
#define TEXTSUBS_CHARSET_MESSAGE_SIZE 512

typedef enum {
    TEXTSUBS_CHARSET_DETECTED = 0, /* by a byte-order mark, the NUL pattern, valid UTF-8 or the detector */
    TEXTSUBS_CHARSET_GIVEN = 1,    /* the caller's name */
    TEXTSUBS_CHARSET_FALLBACK = 2  /* the detector had no answer: WINDOWS-1252 */
} textsubs_charset_origin;

typedef struct {
    /* The UTF-8 text, NUL-terminated, owned by the record; NULL when the
     * input is valid UTF-8 and is to be used as it is. */
    char *text;
    size_t size;                                 /* bytes of text, without the terminator */
    char charset[TEXTSUBS_CHARSET_NAME_SIZE];    /* the charset read, such as "WINDOWS-1251" */
    int origin;                                  /* a textsubs_charset_origin */
    size_t replaced_bytes;                       /* bytes that became U+FFFD */
    size_t first_replaced_line;                  /* 1-based; 0 when none */
    /* On failure why (one line); on success with replacements the warning
     * to show; else empty. */
    char message[TEXTSUBS_CHARSET_MESSAGE_SIZE];
} textsubs_decoded_text;

/* Decodes size bytes at data as charset: NULL, "" or "auto" detects; any
 * other name is one iconv knows. Returns 1 with *out filled, or 0 with
 * out->message saying why (an unknown charset, or text larger than
 * max_size bytes once decoded). Either way free *out with
 * textsubs_decoded_text_free. Never throws, never aborts. */
int textsubs_charset_decode(const unsigned char *data, size_t size, const char *charset, size_t max_size,
                            textsubs_decoded_text *out);

/* 1 when the build has the statistical detector, else 0. */
int textsubs_charset_has_detector(void);

/* 1 when iconv converts legacy charsets here, 0 when only Unicode forms. */
int textsubs_charset_has_legacy_charsets(void);

/* Frees the text a decode left in the record and clears it. */
void textsubs_decoded_text_free(textsubs_decoded_text *decoded);

#ifdef __cplusplus
}
#endif

#endif
