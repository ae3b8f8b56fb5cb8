/* SPDX-License-Identifier: MIT */
/**
 * @file zn_status.h
 * @brief The platform's status codes and file handle, shared by textsubs.h
 * and zn_platform.h (both include it; it is installed beside them).
 *
 * Success is ZN_OK, which is 6, not 0: test a status with `== ZN_OK`, never
 * as a truth value (`if (zntextsubs_open(...))` is true on success).
 */
#ifndef ZN_STATUS_DEFINED
#define ZN_STATUS_DEFINED

#include <stdint.h>

/** The result of nearly every textsubs and platform operation: one of the ZN_ codes below. */
typedef uint32_t ZNstatus;

/** The platform's open file, owned by whoever opened it; 0 is no file. */
typedef void *ZNfile;

/** Success. Not 0: compare with ZN_OK. */
#define ZN_OK 6u
/** Failure without a more precise code (also: a text argument of the renderer is null). */
#define ZN_ERROR 9u
/** The operation does not apply to the handle's format (forcing a frame rate on a file that is not MicroDVD). */
#define ZN_NOT_APPLICABLE 15u
/** A null handle or out-pointer. */
#define ZN_BAD_ARGUMENT 38u
/** An allocation failed. */
#define ZN_OUT_OF_MEMORY 40u
/** The end of the file or of the index; the last SAMI entry comes with it and its full text. */
#define ZN_END_OF_DATA 49u

#endif /* ZN_STATUS_DEFINED */
