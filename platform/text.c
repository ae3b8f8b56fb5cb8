#include "zn_platform.h"

#include <string.h>

static int fold(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

uint32_t ZNasciiLength(const char *text) { return (uint32_t)strlen(text); }

void ZNCopyAscii(char *dst, const char *src) { memmove(dst, src, strlen(src) + 1); }

void ZNAppendAscii(char *dst, const char *src)
{
    size_t used = strlen(dst);
    memmove(dst + used, src, strlen(src) + 1);
}

void ZNNCopyAscii(char *dst, const char *src, uint32_t n)
{
    size_t len = strnlen(src, n);
    memmove(dst, src, len);
    dst[len] = '\0';
}

uint8_t ZNCompareAscii(const char *a, const char *b) { return strcmp(a, b) == 0; }

uint8_t ZNNCompareAscii(const char *a, const char *b, uint32_t n) { return strncmp(a, b, n) == 0; }

uint8_t ZNNCompareAsciiCaseInsensitively(const char *a, const char *b, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++) {
        int ca = fold((unsigned char)a[i]);
        int cb = fold((unsigned char)b[i]);
        if (ca != cb)
            return 0;
        if (ca == '\0')
            return 1;
    }
    return 1;
}

uint8_t ZNFindAsciiCharacter(const char *text, char c, char **found)
{
    const char *hit = strchr(text, c);
    if (!hit || c == '\0')
        return 0;
    if (found)
        *found = (char *)hit;
    return 1;
}

int32_t ZNFindAsciiString(const char *text, const char *pattern, char **found)
{
    const char *hit = strstr(text, pattern);
    if (!hit)
        return -1;
    if (found)
        *found = (char *)hit;
    return (int32_t)(hit - text);
}

int32_t ZNFindAsciiStringCaseInsensitively(const char *text, const char *pattern, char **found)
{
    size_t plen = strlen(pattern);
    for (const char *p = text;; p++) {
        if (ZNNCompareAsciiCaseInsensitively(p, pattern, (uint32_t)plen)) {
            if (found)
                *found = (char *)p;
            return (int32_t)(p - text);
        }
        if (*p == '\0')
            return -1;
    }
}
