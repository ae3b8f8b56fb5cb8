/* SPDX-License-Identifier: MIT */
/**
 * @file zn_platform.h
 * @brief The platform functions textsubs calls for memory, text, number
 * conversion and file reading.
 *
 * The host process provides them: the device's own platform library, or the
 * reference platform shipped beside textsubs (zn_platform_ref.h).
 * libtextsubs.so leaves these symbols undefined and binds them at load time.
 *
 * For someone writing a platform for a new device, each comment below says
 * what the library relies on; everything else is the platform's choice.
 * Text is bytes: "characters" are bytes, strings are NUL-terminated, and no
 * function may read past a terminator or write past the sizes given. The
 * library calls the platform from whichever thread uses a handle; a
 * platform used by several handles on several threads must allow that.
 */
#ifndef ZN_PLATFORM_H
#define ZN_PLATFORM_H

#include <stdint.h>

#include "zn_status.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Memory ---- */

/**
 * Allocates a block.
 *
 * @param size Bytes wanted.
 * @return The block, suitably aligned for any record of textsubs.h, or null
 *         on failure (the library then returns ZN_OUT_OF_MEMORY or ZN_ERROR,
 *         or cuts a line short). Fresh blocks need not be zeroed: the
 *         library clears what it needs.
 */
void *ZNMalloc(uint32_t size);

/**
 * Releases a block from ZNMalloc. The library never passes null, so a
 * platform's ZNFree need not accept it. Hosts free the library's runs and
 * transform records with this function too.
 *
 * @param block The block.
 */
void ZNFree(void *block);

/**
 * Fills size bytes with one value.
 *
 * @param dst  Destination.
 * @param byte The value.
 * @param size Bytes to fill; may be 0.
 */
void ZNMemset(void *dst, uint8_t byte, uint32_t size);

/**
 * Copies size bytes. The library's source and destination never overlap.
 *
 * @param dst  Destination.
 * @param src  Source.
 * @param size Bytes to copy; may be 0.
 */
void ZNMemcpy(void *dst, const void *src, uint32_t size);

/* ---- NUL-terminated text ---- */

/**
 * @param text The text.
 * @return Its length in bytes, without the terminator.
 */
uint32_t ZNasciiLength(const char *text);

/**
 * Copies text with its terminator; the library always gives room for it.
 *
 * @param dst Destination.
 * @param src Source.
 */
void ZNCopyAscii(char *dst, const char *src);

/**
 * Appends src with its terminator at the end of dst; the library always
 * gives room for it.
 *
 * @param dst Text to extend.
 * @param src Text to append.
 */
void ZNAppendAscii(char *dst, const char *src);

/**
 * Copies at most n bytes of src, stopping at its terminator, then writes a
 * terminator: dst needs n + 1 bytes (the library gives them: 63 characters
 * into 64-byte fields, 512 for line copies).
 *
 * @param dst Destination.
 * @param src Source; may be longer than n, and need not be terminated within n bytes.
 * @param n   Most bytes to copy.
 */
void ZNNCopyAscii(char *dst, const char *src, uint32_t n);

/**
 * @param a One text.
 * @param b The other.
 * @return Nonzero when the two are equal byte for byte.
 */
uint8_t ZNCompareAscii(const char *a, const char *b);

/**
 * @param a One text.
 * @param b The other.
 * @param n Bytes to compare; as with strncmp, a terminator within them ends the comparison (equal only when both
 *          texts end there).
 * @return Nonzero when the first n bytes are equal.
 */
uint8_t ZNNCompareAscii(const char *a, const char *b, uint32_t n);

/**
 * Like ZNNCompareAscii, with ASCII letter case ignored (bytes of 0x80 and
 * above compare as they are).
 *
 * @param a One text.
 * @param b The other.
 * @param n Bytes to compare.
 * @return Nonzero when the first n bytes are equal but for letter case.
 */
uint8_t ZNNCompareAsciiCaseInsensitively(const char *a, const char *b, uint32_t n);

/**
 * Finds the first occurrence of a byte before the terminator.
 *
 * @param text  The text.
 * @param c     The byte.
 * @param found Receives a pointer to it when found.
 * @return Nonzero when found.
 */
uint8_t ZNFindAsciiCharacter(const char *text, char c, char **found);

/**
 * Finds the first occurrence of pattern in text.
 *
 * @param text    The text.
 * @param pattern The pattern.
 * @param found   Receives a pointer to the match when found.
 * @return The match's offset in text, or a negative value when absent.
 */
int32_t ZNFindAsciiString(const char *text, const char *pattern, char **found);

/**
 * Like ZNFindAsciiString, with ASCII letter case ignored.
 *
 * @param text    The text.
 * @param pattern The pattern.
 * @param found   Receives a pointer to the match when found.
 * @return The match's offset, or a negative value when absent.
 */
int32_t ZNFindAsciiStringCaseInsensitively(const char *text, const char *pattern, char **found);

/* ---- Number conversions ----
 * Each skips leading blanks (space, tab), converts the leading number and
 * stops at the first other character; text after the number is not an
 * error. The library never examines the status, so each must store a value
 * in every case: 0 when the text holds no digits (junk, an empty field), and
 * a value of the output's type when the number does not fit. The reference
 * platform saturates decimal values at the type's limits (so "99999999999"
 * gives 4294967295 and "-3000000000" gives INT32_MIN) and keeps the low
 * 32 bits of a long hexadecimal number; the test suite expects exactly that,
 * and hostile files do contain such numbers. None may read past the
 * terminator.
 */

/**
 * Decimal to uint8_t (saturating at 255 in the reference).
 *
 * @param text The text.
 * @param out  Receives the value (always written).
 * @return ZN_OK when a digit was read; any other status otherwise.
 */
ZNstatus ZNasciiToUInt8(const char *text, uint8_t *out);

/**
 * Decimal to uint32_t. No sign is accepted.
 *
 * @param text The text.
 * @param out  Receives the value (always written).
 * @return ZN_OK when a digit was read; any other status otherwise.
 */
ZNstatus ZNasciiToUInt32(const char *text, uint32_t *out);

/**
 * Decimal with an optional sign ('-' or '+') to int32_t.
 *
 * @param text The text.
 * @param out  Receives the value (always written).
 * @return ZN_OK when a digit was read; any other status otherwise.
 */
ZNstatus ZNasciiToInt32(const char *text, int32_t *out);

/**
 * Decimal to uint64_t.
 *
 * @param text The text.
 * @param out  Receives the value (always written).
 * @return ZN_OK when a digit was read; any other status otherwise.
 */
ZNstatus ZNasciiToUInt64(const char *text, uint64_t *out);

/**
 * Hexadecimal digits (either case, no "0x" prefix expected: conversion
 * stops at the 'x') to uint32_t.
 *
 * @param text The text.
 * @param out  Receives the value (always written).
 * @return ZN_OK when a digit was read; any other status otherwise.
 */
ZNstatus ZNasciiHexToUint32(const char *text, uint32_t *out);

/**
 * Decimal with an optional sign and fraction ("23.976") to double.
 *
 * @param text The text.
 * @param out  Receives the value (always written).
 * @return ZN_OK when a digit was read; any other status otherwise.
 */
ZNstatus ZNasciiToReal(const char *text, double *out);

/* ---- Files ---- */

/**
 * Reads the next line.
 *
 * The line is delivered without its LF; a CR before the LF stays (the
 * library removes it), so a file with CR-only line ends reads as one long
 * line. A last line without LF is delivered too. A line longer than
 * capacity - 1 bytes is the platform's choice, and the library works with
 * either: deliver capacity - 1 bytes and the rest as further lines (the
 * reference), or drop the rest.
 *
 * @param file     The file.
 * @param buffer   Receives the line, NUL-terminated within capacity.
 * @param capacity Size of buffer (the library uses 128, 512 and 4096).
 * @return ZN_OK with a line; ZN_END_OF_DATA at the end of the file, with
 *         nothing delivered. Any other status is an error, which the library
 *         passes back where it reads entries and treats as the end where it
 *         scans the file.
 */
ZNstatus ZNReadLineFile(ZNfile file, char *buffer, uint32_t capacity);

/**
 * Moves the read position.
 *
 * @param file   The file.
 * @param offset The new position in bytes.
 * @param origin Always 0 from the library: offset counts from the start
 *               of the file. Other origins are the platform's choice.
 * @return ZN_OK; any other status is passed back to the library's caller.
 */
ZNstatus ZNSeekFile(ZNfile file, uint64_t offset, uint32_t origin);

/**
 * Tells the read position: the offset from the start of the file at which
 * the next ZNReadLineFile begins, such that ZNSeekFile(file, it, 0) comes
 * back there. The index stores positions in 32 bits, so files of 4 GiB and
 * more are out of reach.
 *
 * @param file     The file.
 * @param position Receives the position.
 * @return ZN_OK; any other status fails the open (ZN_ERROR) or skips the
 *         SubRip entry being scanned.
 */
ZNstatus ZNGetCurrentPositionOfFile(ZNfile file, uint64_t *position);

#ifdef __cplusplus
}
#endif

#endif /* ZN_PLATFORM_H */
