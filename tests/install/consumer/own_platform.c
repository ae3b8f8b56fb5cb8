/* SPDX-License-Identifier: MIT */
/* A host's own platform, as small as the contract allows: memory, text and
 * files on the C library, conversions that store 0 for junk and saturate. */
#define _POSIX_C_SOURCE 200809L /* fseeko, ftello */
#include "own_platform.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Implements the platform functions on the C library, translating between the two sets of
   conventions. Comparisons return 1 for equal, where strcmp returns 0, and searches write the
   found pointer only on a hit. The decimal integer conversions share skip_blanks and
   leading_decimal, passing the largest value of their type as the limit so that the final cast
   loses nothing. A request for 0 bytes is raised to 1 because malloc(0) may return null, which
   would look like a failed allocation. */
void *ZNMalloc(uint32_t size) { return malloc(size ? size : 1); }
void ZNFree(void *block) { free(block); }
void ZNMemset(void *dst, uint8_t byte, uint32_t size) { memset(dst, byte, size); }
void ZNMemcpy(void *dst, const void *src, uint32_t size) { memcpy(dst, src, size); }

uint32_t ZNasciiLength(const char *text) { return (uint32_t)strlen(text); }
void ZNCopyAscii(char *dst, const char *src) { strcpy(dst, src); }
void ZNAppendAscii(char *dst, const char *src) { strcat(dst, src); }
/* Here n counts characters without the terminator, so dst needs n + 1 bytes. Unlike strncpy, it
   terminates the copy even when src is longer. */
void ZNNCopyAscii(char *dst, const char *src, uint32_t n)
{
    size_t length = 0;
    while (length < n && src[length])
        length++;
    memcpy(dst, src, length);
    dst[length] = '\0';
}
uint8_t ZNCompareAscii(const char *a, const char *b) { return strcmp(a, b) == 0; }
uint8_t ZNNCompareAscii(const char *a, const char *b, uint32_t n) { return strncmp(a, b, n) == 0; }
uint8_t ZNNCompareAsciiCaseInsensitively(const char *a, const char *b, uint32_t n)
{
    /* The casts matter because tolower is undefined for negative char values other than EOF. */
    for (uint32_t i = 0; i < n; i++) {
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return 0;
        /* The characters were just found equal, so both texts end here; going on would read past
           their terminators. */
        if (!a[i])
            return 1;
    }
    return 1;
}
uint8_t ZNFindAsciiCharacter(const char *text, char c, char **found)
{
    char *at = strchr(text, c);
    if (!at)
        return 0;
    *found = at;
    return 1;
}
int32_t ZNFindAsciiString(const char *text, const char *pattern, char **found)
{
    /* A match at the start returns 0, which is why a miss is -1. */
    char *at = strstr(text, pattern);
    if (!at)
        return -1;
    *found = at;
    return (int32_t)(at - text);
}
int32_t ZNFindAsciiStringCaseInsensitively(const char *text, const char *pattern, char **found)
{
    const size_t length = strlen(pattern);
    for (const char *at = text; *at; at++) {
        /* Near the end of the text the comparison stops at the terminator as a mismatch, so it
           does not read beyond it. */
        if (ZNNCompareAsciiCaseInsensitively(at, pattern, (uint32_t)length)) {
            *found = (char *)at;
            return (int32_t)(at - text);
        }
    }
    return -1;
}

/* The leading decimal after blanks, saturating at limit; 0 without digits. */
static uint64_t leading_decimal(const char **p, uint64_t limit)
{
    uint64_t value = 0;
    for (; isdigit((unsigned char)**p); (*p)++) {
        const uint64_t digit = (uint64_t)(**p - '0');
        /* Tests before multiplying, so nothing overflows. With a limit of 255 and a value of 25, a
           digit of 5 gives 255, while 6 makes the quotient 24 and selects the limit. Once there,
           further digits keep it there. */
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
}
static const char *skip_blanks(const char *p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}
ZNstatus ZNasciiToUInt64(const char *text, uint64_t *out)
{
    const char *p = skip_blanks(text);
    *out = leading_decimal(&p, UINT64_MAX);
    return ZN_OK;
}
ZNstatus ZNasciiToUInt32(const char *text, uint32_t *out)
{
    const char *p = skip_blanks(text);
    *out = (uint32_t)leading_decimal(&p, UINT32_MAX);
    return ZN_OK;
}
ZNstatus ZNasciiToUInt8(const char *text, uint8_t *out)
{
    const char *p = skip_blanks(text);
    *out = (uint8_t)leading_decimal(&p, UINT8_MAX);
    return ZN_OK;
}
ZNstatus ZNasciiToInt32(const char *text, int32_t *out)
{
    const char *p = skip_blanks(text);
    const int negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    /* The negative range reaches one further, so "-2147483648" is kept exactly. The sign is
       applied in 64 bits because that magnitude does not fit an int32_t. */
    const uint64_t magnitude = leading_decimal(&p, negative ? (uint64_t)INT32_MAX + 1 : (uint64_t)INT32_MAX);
    *out = negative ? (int32_t)(-(int64_t)magnitude) : (int32_t)magnitude;
    return ZN_OK;
}
ZNstatus ZNasciiHexToUint32(const char *text, uint32_t *out)
{
    uint32_t value = 0;
    /* Each digit shifts the value by four bits: "1F" gives 1, then 16 | 15 = 31. */
    for (const char *p = skip_blanks(text); isxdigit((unsigned char)*p); p++)
        value = value << 4 | (uint32_t)(isdigit((unsigned char)*p) ? *p - '0' : tolower((unsigned char)*p) - 'a' + 10);
    *out = value;
    return ZN_OK;
}
ZNstatus ZNasciiToReal(const char *text, double *out)
{
    /* The first character decides whether strtod runs, so "inf" and "nan" give 0.0. */
    const char *p = skip_blanks(text);
    *out = isdigit((unsigned char)*p) || *p == '-' || *p == '+' || *p == '.' ? strtod(p, NULL) : 0.0;
    return ZN_OK;
}

/* Binary mode avoids newline translation, so positions count the file's bytes. */
ZNfile own_platform_open(const char *path) { return fopen(path, "rb"); }
void own_platform_close(ZNfile file) { fclose((FILE *)file); }

/* fgets delivers the rest of a long line as further lines. */
ZNstatus ZNReadLineFile(ZNfile file, char *buffer, uint32_t capacity)
{
    /* fgets takes an int, so the capacity is checked before the cast. A read error and the end of
       the file are reported alike. */
    if (capacity > (uint32_t)INT32_MAX || !fgets(buffer, (int)capacity, (FILE *)file))
        return ZN_END_OF_DATA;
    const size_t length = strlen(buffer);
    /* The last line may lack a newline and is then kept whole. The length test avoids indexing
       before the buffer when the line begins with a zero byte. */
    if (length > 0 && buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return ZN_OK;
}
ZNstatus ZNSeekFile(ZNfile file, uint64_t offset, uint32_t origin)
{
    /* Only offsets from the start of the file are supported, and they must fit a signed 64-bit
       value. */
    if (origin != 0 || offset > (uint64_t)INT64_MAX)
        return ZN_BAD_ARGUMENT;
    return fseeko((FILE *)file, (off_t)offset, SEEK_SET) == 0 ? ZN_OK : ZN_ERROR;
}
ZNstatus ZNGetCurrentPositionOfFile(ZNfile file, uint64_t *position)
{
    const off_t at = ftello((FILE *)file);
    /* Checked while still signed, since -1 would become a huge position after the cast. */
    if (at < 0)
        return ZN_ERROR;
    *position = (uint64_t)at;
    return ZN_OK;
}
