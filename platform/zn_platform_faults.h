/* SPDX-License-Identifier: MIT */
/*
 * Fault injection and allocation accounting of the test build of the
 * reference platform (library textsubs_test_platform). Not part of the
 * production platform.
 */
#ifndef ZN_PLATFORM_FAULTS_H
#define ZN_PLATFORM_FAULTS_H

#include "zn_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zn_fault_kind {
    ZN_FAULT_MALLOC = 0,   /* ZNMalloc returns null */
    ZN_FAULT_SEEK,         /* ZNSeekFile returns the status */
    ZN_FAULT_POSITION,     /* ZNGetCurrentPositionOfFile returns the status */
    ZN_FAULT_READ_LINE,    /* ZNReadLineFile returns the status, reads nothing */
    ZN_FAULT_KIND_COUNT
} zn_fault_kind;

/* What the line reader does with the rest of a line longer than capacity - 1. */
typedef enum zn_long_line_mode {
    ZN_LONG_LINE_SPLIT = 0, /* the rest comes back as further lines (default) */
    ZN_LONG_LINE_DROP       /* the rest is skipped up to and including its LF */
} zn_long_line_mode;

/* Clears every scheduled fault and call counter and restores the defaults
 * (split long lines, no allocation poisoning). Live block counts stay. */
void zn_faults_reset(void);

/* Makes the nth call of that kind from now on fail (n counts from 1); with
 * persistent nonzero, every later call fails as well. For ZN_FAULT_MALLOC the
 * status is ignored. */
void zn_fault_fail_nth(zn_fault_kind kind, uint32_t n, ZNstatus status, int persistent);

/* Calls of that kind since the last reset. */
uint32_t zn_fault_calls(zn_fault_kind kind);

/* Blocks obtained with ZNMalloc and not yet released with ZNFree. */
int64_t zn_alloc_live_blocks(void);

void zn_platform_set_long_line_mode(zn_long_line_mode mode);

/* When on, fresh ZNMalloc blocks are filled with 0xA5 instead of left as the
 * C library returns them, to catch code that expects zeroed memory. */
void zn_platform_set_poison_allocations(int on);

#ifdef __cplusplus
}
#endif

#endif /* ZN_PLATFORM_FAULTS_H */
