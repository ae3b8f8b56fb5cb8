/* SPDX-License-Identifier: MIT */
/* The consumer's own platform: what zn_platform.h asks for, on the C
 * library, plus opening and closing its files. */
#ifndef CONSUMER_OWN_PLATFORM_H
#define CONSUMER_OWN_PLATFORM_H

#include <textsubs/zn_platform.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A file for reading, or 0. */
ZNfile own_platform_open(const char *path);
void own_platform_close(ZNfile file);

#ifdef __cplusplus
}
#endif

#endif
