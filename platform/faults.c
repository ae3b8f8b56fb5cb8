/* SPDX-License-Identifier: MIT */
#include "fault_points.h"

#include <stddef.h>

/* Counts the calls of each fault kind and decides which of them fail. zn_fault_fail_nth stores a
   schedule, and zn_fault_hit then counts each call and compares the count with it. The live block
   count and the two mode switches are separate statics, set and read through the small functions
   at the end. */
typedef struct fault_schedule {
    uint32_t calls;
    uint32_t fail_at; /* 0 = never */
    ZNstatus status;
    int persistent;
} fault_schedule;

static fault_schedule schedules[ZN_FAULT_KIND_COUNT];
static int64_t live_blocks;
static zn_long_line_mode long_line_mode = ZN_LONG_LINE_SPLIT;
static int poison;

void zn_faults_reset(void)
{
    for (size_t i = 0; i < ZN_FAULT_KIND_COUNT; i++) {
        fault_schedule empty = {0, 0, ZN_OK, 0};
        schedules[i] = empty;
    }
    long_line_mode = ZN_LONG_LINE_SPLIT;
    poison = 0;
}

void zn_fault_fail_nth(zn_fault_kind kind, uint32_t n, ZNstatus status, int persistent)
{
    if ((unsigned)kind >= ZN_FAULT_KIND_COUNT)
        return;
    fault_schedule *s = &schedules[kind];
    /* fail_at is an absolute call number: with 5 calls counted, n = 2 stores 7. n = 0 cancels the
       schedule. */
    s->fail_at = n == 0 ? 0 : s->calls + n;
    s->status = status;
    s->persistent = persistent;
}

uint32_t zn_fault_calls(zn_fault_kind kind)
{
    return (unsigned)kind < ZN_FAULT_KIND_COUNT ? schedules[kind].calls : 0;
}

int zn_fault_hit(zn_fault_kind kind, ZNstatus *status)
{
    fault_schedule *s = &schedules[kind];
    s->calls++;
    if (s->fail_at == 0)
        return 0;
    /* The status is written on a hit only, so callers initialise theirs. */
    if (s->calls == s->fail_at || (s->persistent && s->calls > s->fail_at)) {
        *status = s->status;
        return 1;
    }
    return 0;
}

int64_t zn_alloc_live_blocks(void) { return live_blocks; }
void zn_alloc_count(int delta) { live_blocks += delta; }
void zn_platform_set_long_line_mode(zn_long_line_mode mode) { long_line_mode = mode; }
int zn_long_lines_dropped(void) { return long_line_mode == ZN_LONG_LINE_DROP; }
void zn_platform_set_poison_allocations(int on) { poison = on; }
int zn_poison_allocations(void) { return poison; }
