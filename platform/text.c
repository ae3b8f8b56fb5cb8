/* SPDX-License-Identifier: MIT */
#include "zn_platform.h"

#include <string.h>

/* Compares, copies and searches zero-terminated text byte by byte, with case folding limited to
   A-Z so that no locale plays a part. The searches return a match's offset or a found flag, and
   write the match through found only when there is one and found is not null. Both
   case-insensitive functions rest on same_ignoring_case. */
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
    /* Reads at most n bytes of src but writes up to n + 1 with the terminator, so dst needs that
       room. */
    size_t len = strnlen(src, n);
    memmove(dst, src, len);
    dst[len] = '\0';
}

/* Gives 1 for equal texts, the reverse of strcmp's zero. */
uint8_t ZNCompareAscii(const char *a, const char *b) { return strcmp(a, b) == 0; }

uint8_t ZNNCompareAscii(const char *a, const char *b, uint32_t n) { return strncmp(a, b, n) == 0; }

/* Equal bytes need no folding, and texts compared this way mostly agree in
   case too, so only differing bytes are folded. */
static int same_ignoring_case(const char *a, const char *b, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++) {
        const int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca == cb) {
            /* Both texts end here together, so they are equal before n is reached. */
            if (ca == '\0')
                return 1;
            continue;
        }
        if (fold(ca) != fold(cb))
            return 0;
    }
    return 1;
}

uint8_t ZNNCompareAsciiCaseInsensitively(const char *a, const char *b, uint32_t n)
{
    return (uint8_t)same_ignoring_case(a, b, n);
}

uint8_t ZNFindAsciiCharacter(const char *text, char c, char **found)
{
    const char *hit = strchr(text, c);
    /* strchr also finds the terminator, which must not count as a match. */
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

static int unfold(int c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

/* The next byte in [from, end) that is c, or end. */
static const char *next_byte(const char *from, const char *end, int c)
{
    const char *hit = memchr(from, c, (size_t)(end - from));
    return hit ? hit : end;
}

/* Finds the pattern's first character in either case with memchr, and
   compares the rest only there. */
int32_t ZNFindAsciiStringCaseInsensitively(const char *text, const char *pattern, char **found)
{
    const size_t plen = strlen(pattern);
    const size_t tlen = strlen(text);
    if (plen > tlen)
        return -1;
    const char *hit = text;
    if (plen > 0) {
        /* With tlen 5 and plen 2 the starts are 0 to 3, so this is text + 4. */
        const char *starts_end = text + (tlen - plen) + 1; /* one past the last possible start */
        const int lower = fold((unsigned char)pattern[0]);
        const int upper = unfold(lower);
        const char *next_lower = next_byte(text, starts_end, lower);
        /* A first character without case needs one search only; starts_end marks the other as
           exhausted. */
        const char *next_upper = upper != lower ? next_byte(text, starts_end, upper) : starts_end;
        for (;;) {
            /* The nearer candidate goes first, so the leftmost match wins. */
            hit = next_lower < next_upper ? next_lower : next_upper;
            if (hit == starts_end)
                return -1;
            if (same_ignoring_case(hit + 1, pattern + 1, (uint32_t)(plen - 1)))
                break;
            /* Only the candidate just used moves on; the other still lies ahead. */
            if (hit == next_lower)
                next_lower = next_byte(hit + 1, starts_end, lower);
            else
                next_upper = next_byte(hit + 1, starts_end, upper);
        }
    }
    if (found)
        *found = (char *)hit;
    return (int32_t)(hit - text);
}
