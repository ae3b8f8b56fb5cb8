/* SPDX-License-Identifier: MIT */
/* Internal: where the platform asks whether a call is to fail. The test
 * build (ZN_PLATFORM_TESTING) answers from the schedule in faults.c; the
 * production build never fails on purpose. */
#ifndef ZN_FAULT_POINTS_H
#define ZN_FAULT_POINTS_H

#include "zn_platform.h"

#ifdef ZN_PLATFORM_TESTING
#include "zn_platform_faults.h"
int zn_fault_hit(zn_fault_kind kind, ZNstatus *status);
void zn_alloc_count(int delta);
int zn_long_lines_dropped(void);
int zn_poison_allocations(void);
#define ZN_FAULT_HIT(kind, status) zn_fault_hit((kind), (status))
#else
#define ZN_FAULT_HIT(kind, status) ((void)(status), 0)
#endif

#endif
