/* SPDX-License-Identifier: MIT */
/*
 * The platform library that textsubs calls for memory, text, number
 * conversion and file work. The host process provides it (the device's own
 * platform library, or the reference platform shipped beside textsubs);
 * libtextsubs.so leaves these symbols undefined and binds them at load time.
 */
#ifndef ZN_PLATFORM_H
#define ZN_PLATFORM_H

#include <stdint.h>

#include "zn_status.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Memory. ZNMalloc returns null on failure; fresh blocks need not be zeroed. */
void *ZNMalloc(uint32_t size);
void ZNFree(void *block);
void ZNMemset(void *dst, uint8_t byte, uint32_t size);
void ZNMemcpy(void *dst, const void *src, uint32_t size);

/* NUL-terminated text. */
uint32_t ZNasciiLength(const char *text);
void ZNCopyAscii(char *dst, const char *src);
void ZNAppendAscii(char *dst, const char *src);
void ZNNCopyAscii(char *dst, const char *src, uint32_t n); /* copies at most n characters, then a terminator */
uint8_t ZNCompareAscii(const char *a, const char *b);     /* nonzero when equal */
uint8_t ZNNCompareAscii(const char *a, const char *b, uint32_t n);
uint8_t ZNNCompareAsciiCaseInsensitively(const char *a, const char *b, uint32_t n);
uint8_t ZNFindAsciiCharacter(const char *text, char c, char **found);          /* nonzero when found */
int32_t ZNFindAsciiString(const char *text, const char *pattern, char **found); /* offset, or negative */
int32_t ZNFindAsciiStringCaseInsensitively(const char *text, const char *pattern, char **found);

/* Number conversions: skip leading blanks, convert the leading number, stop at
 * the first other character. Text without digits stores 0. */
ZNstatus ZNasciiToUInt8(const char *text, uint8_t *out);
ZNstatus ZNasciiToUInt32(const char *text, uint32_t *out);
ZNstatus ZNasciiToInt32(const char *text, int32_t *out);
ZNstatus ZNasciiToUInt64(const char *text, uint64_t *out);
ZNstatus ZNasciiHexToUint32(const char *text, uint32_t *out);
ZNstatus ZNasciiToReal(const char *text, double *out);

/* Files. ZNReadLineFile delivers the next line without its LF (a CR before
 * the LF stays), NUL-terminated within capacity; ZN_END_OF_DATA at the end. */
ZNstatus ZNReadLineFile(ZNfile file, char *buffer, uint32_t capacity);
ZNstatus ZNSeekFile(ZNfile file, uint64_t offset, uint32_t origin);
ZNstatus ZNGetCurrentPositionOfFile(ZNfile file, uint64_t *position);

#ifdef __cplusplus
}
#endif

#endif /* ZN_PLATFORM_H */
