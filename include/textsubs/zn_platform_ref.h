/* SPDX-License-Identifier: MIT */
/**
 * @file zn_platform_ref.h
 * @brief The reference platform: zn_platform.h on the C standard library.
 *
 * For hosts without a platform library of their own, and for the textsubs
 * tools and tests (link libtextsubs_platform). Beyond the platform contract
 * it opens and closes files, from a path or over a copy of a memory block.
 * Its ZNReadLineFile delivers the rest of an over-long line as further
 * lines; its conversions saturate.
 */
#ifndef ZN_PLATFORM_REF_H
#define ZN_PLATFORM_REF_H

#include "zn_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Opens a file for reading.
 *
 * @param path     The file's path.
 * @param file_out Receives the file, owned by the caller until ZNCloseFile();
 *                 0 on failure.
 * @return ZN_OK; ZN_BAD_ARGUMENT when an argument is null; ZN_ERROR when the
 *         file cannot be opened; ZN_OUT_OF_MEMORY when its read buffer cannot
 *         be allocated.
 */
ZNstatus ZNOpenFile(const char *path, ZNfile *file_out);

/**
 * Opens a read-only file over a copy of a block of memory (the caller's
 * block may go once this returns), for text that does not come from a path,
 * such as standard input.
 *
 * @param data     The bytes; may be null when size is 0.
 * @param size     Number of bytes.
 * @param file_out Receives the file, owned by the caller until ZNCloseFile().
 * @return ZN_OK; ZN_BAD_ARGUMENT when file_out is null, or data is null with
 *         a nonzero size; ZN_OUT_OF_MEMORY when the copy cannot be made.
 */
ZNstatus ZNOpenMemoryFile(const void *data, uint32_t size, ZNfile *file_out);

/**
 * Closes a file from either open function and frees what it holds. Close
 * a handle opened on the file first.
 *
 * @param file The file.
 * @return ZN_OK; ZN_BAD_ARGUMENT for a zero file; ZN_ERROR when the C
 *         library reports an error on closing (the file is freed anyway).
 */
ZNstatus ZNCloseFile(ZNfile file);

#ifdef __cplusplus
}
#endif

#endif /* ZN_PLATFORM_REF_H */
