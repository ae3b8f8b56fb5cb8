/* SPDX-License-Identifier: MIT */
/* Number conversions: leading blanks skipped, the leading number read, the
 * first other character ends it. Decimal values that overflow their width
 * saturate; hexadecimal digits shift in and keep the low 32 bits. */
#include "zn_platform.h"

#include <stdint.h>

static const char *skip_blanks(const char *p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

static int is_digit(char c) { return c >= '0' && c <= '9'; }

/* Each hexadecimal digit's value plus one; 0 for every other byte. */
static const unsigned char HEX_VALUE_PLUS_ONE[256] = {
    ['0'] = 1,  ['1'] = 2,  ['2'] = 3,  ['3'] = 4,  ['4'] = 5,  ['5'] = 6,  ['6'] = 7,  ['7'] = 8,
    ['8'] = 9,  ['9'] = 10, ['a'] = 11, ['b'] = 12, ['c'] = 13, ['d'] = 14, ['e'] = 15, ['f'] = 16,
    ['A'] = 11, ['B'] = 12, ['C'] = 13, ['D'] = 14, ['E'] = 15, ['F'] = 16,
};

static int hex_value(char c) { return (int)HEX_VALUE_PLUS_ONE[(unsigned char)c] - 1; }

/* Reads an unsigned decimal, saturating at limit. Returns ZN_OK when at least
 * one digit was read. */
static ZNstatus read_decimal(const char *p, uint64_t limit, uint64_t *out)
{
    /* Up to this value any digit shifts in without reaching the limit, so
     * only a larger one needs the saturating step. */
    const uint64_t always_fits = (limit - 9) / 10;
    const char *start = p;
    uint64_t value = 0;
    for (; is_digit(*p); p++) {
        const uint64_t d = (uint64_t)(*p - '0');
        if (value <= always_fits)
            value = value * 10 + d;
        else
            value = (value > (limit - d) / 10) ? limit : value * 10 + d;
    }
    *out = value;
    return p != start ? ZN_OK : ZN_ERROR;
}

ZNstatus ZNasciiToUInt8(const char *text, uint8_t *out)
{
    uint64_t v;
    ZNstatus st = read_decimal(skip_blanks(text), UINT8_MAX, &v);
    *out = (uint8_t)v;
    return st;
}

ZNstatus ZNasciiToUInt32(const char *text, uint32_t *out)
{
    uint64_t v;
    ZNstatus st = read_decimal(skip_blanks(text), UINT32_MAX, &v);
    *out = (uint32_t)v;
    return st;
}

ZNstatus ZNasciiToUInt64(const char *text, uint64_t *out)
{
    return read_decimal(skip_blanks(text), UINT64_MAX, out);
}

ZNstatus ZNasciiToInt32(const char *text, int32_t *out)
{
    const char *p = skip_blanks(text);
    int negative = 0;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        p++;
    }
    uint64_t magnitude;
    ZNstatus st = read_decimal(p, negative ? (uint64_t)INT32_MAX + 1 : (uint64_t)INT32_MAX, &magnitude);
    *out = negative ? (int32_t)(-(int64_t)magnitude) : (int32_t)magnitude;
    return st;
}

ZNstatus ZNasciiHexToUint32(const char *text, uint32_t *out)
{
    const char *p = skip_blanks(text);
    uint32_t value = 0;
    int digits = 0;
    for (int d; (d = hex_value(*p)) >= 0; p++, digits++)
        value = (value << 4) | (uint32_t)d;
    *out = value;
    return digits ? ZN_OK : ZN_ERROR;
}

ZNstatus ZNasciiToReal(const char *text, double *out)
{
    const char *p = skip_blanks(text);
    double sign = 1.0;
    if (*p == '-' || *p == '+') {
        sign = *p == '-' ? -1.0 : 1.0;
        p++;
    }
    double value = 0.0;
    int digits = 0;
    for (; is_digit(*p); p++, digits++)
        value = value * 10.0 + (*p - '0');
    if (*p == '.') {
        double scale = 0.1;
        for (p++; is_digit(*p); p++, digits++, scale /= 10.0)
            value += (*p - '0') * scale;
    }
    *out = sign * value;
    return digits ? ZN_OK : ZN_ERROR;
}
