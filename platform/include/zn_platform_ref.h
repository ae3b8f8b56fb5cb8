/* SPDX-License-Identifier: MIT */
/*
 * The reference platform: an implementation of zn_platform.h on the C
 * standard library, for hosts without a platform library of their own, and
 * for the textsubs tools and tests. Beyond the platform contract it opens
 * and closes files.
 */
#ifndef ZN_PLATFORM_REF_H
#define ZN_PLATFORM_REF_H

#include "zn_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a file for reading. On failure *file_out is 0 and the status is
 * ZN_BAD_ARGUMENT (null argument) or ZN_ERROR (cannot open). */
ZNstatus ZNOpenFile(const char *path, ZNfile *file_out);

/* Opens a read-only file over a copy of size bytes of data. */
ZNstatus ZNOpenMemoryFile(const void *data, uint32_t size, ZNfile *file_out);

/* Closes a file from either open function; a zero file gives ZN_BAD_ARGUMENT. */
ZNstatus ZNCloseFile(ZNfile file);

#ifdef __cplusplus
}
#endif

#endif /* ZN_PLATFORM_REF_H */
