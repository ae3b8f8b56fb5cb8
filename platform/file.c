/* SPDX-License-Identifier: MIT */
/* Buffered files: a line reader over large reads that finds line ends with
 * memchr, and the same reader over a block of memory. */
#define _FILE_OFFSET_BITS 64
#define _POSIX_C_SOURCE 200809L
#include "fault_points.h"
#include "zn_platform_ref.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Sequential reads take large chunks; the first read after a seek away from
 * the chunk in hand takes a small one, since a reader that seeks usually
 * wants one entry there, not the next 64 KiB. */
enum { READ_CHUNK = 64 * 1024, READ_CHUNK_AFTER_SEEK = 4 * 1024, MIN_LINE_CAPACITY = 2 };

typedef struct zn_file {
    FILE *fp;          /* null for a memory file */
    unsigned char *buf; /* the chunk read, or the whole memory file */
    size_t len;        /* bytes valid in buf */
    size_t pos;        /* next byte to deliver */
    uint64_t origin;   /* file offset of buf[0] */
    size_t next_read;  /* bytes the next read from the file asks for */
} zn_file;

static ZNstatus new_file(FILE *fp, unsigned char *buf, size_t len, ZNfile *file_out)
{
    zn_file *f = (zn_file *)calloc(1, sizeof *f);
    if (!f)
        return ZN_OUT_OF_MEMORY;
    f->fp = fp;
    f->buf = buf;
    f->len = len;
    f->next_read = READ_CHUNK;
    *file_out = f;
    return ZN_OK;
}

ZNstatus ZNOpenFile(const char *path, ZNfile *file_out)
{
    if (!file_out)
        return ZN_BAD_ARGUMENT;
    *file_out = 0;
    if (!path)
        return ZN_BAD_ARGUMENT;
    FILE *fp = fopen(path, "rb");
    if (!fp)
        return ZN_ERROR;
    /* The reader keeps its own chunk; a stdio buffer would copy every byte twice. */
    setvbuf(fp, NULL, _IONBF, 0);
    unsigned char *buf = (unsigned char *)malloc(READ_CHUNK);
    ZNstatus st = buf ? new_file(fp, buf, 0, file_out) : ZN_OUT_OF_MEMORY;
    if (st != ZN_OK) {
        free(buf);
        fclose(fp);
    }
    return st;
}

ZNstatus ZNOpenMemoryFile(const void *data, uint32_t size, ZNfile *file_out)
{
    if (!file_out)
        return ZN_BAD_ARGUMENT;
    *file_out = 0;
    if (!data && size)
        return ZN_BAD_ARGUMENT;
    unsigned char *copy = (unsigned char *)malloc(size ? size : 1);
    if (!copy)
        return ZN_OUT_OF_MEMORY;
    if (size)
        memcpy(copy, data, size);
    ZNstatus st = new_file(NULL, copy, size, file_out);
    if (st != ZN_OK)
        free(copy);
    return st;
}

ZNstatus ZNCloseFile(ZNfile file)
{
    zn_file *f = (zn_file *)file;
    if (!f)
        return ZN_BAD_ARGUMENT;
    ZNstatus st = ZN_OK;
    if (f->fp && fclose(f->fp) != 0)
        st = ZN_ERROR;
    free(f->buf);
    free(f);
    return st;
}

/* Makes at least one unread byte available; 0 at the end of the file. */
static int fill(zn_file *f)
{
    if (f->pos < f->len)
        return 1;
    if (!f->fp)
        return 0;
    f->origin += f->len;
    f->pos = 0;
    f->len = fread(f->buf, 1, f->next_read, f->fp);
    f->next_read = READ_CHUNK;
    return f->len > 0;
}

#ifdef ZN_PLATFORM_TESTING
/* Skips the rest of the current line, its LF included. */
static void skip_line(zn_file *f)
{
    while (fill(f)) {
        unsigned char *lf = (unsigned char *)memchr(f->buf + f->pos, '\n', f->len - f->pos);
        if (lf) {
            f->pos = (size_t)(lf - f->buf) + 1;
            return;
        }
        f->pos = f->len;
    }
}
#endif

ZNstatus ZNReadLineFile(ZNfile file, char *buffer, uint32_t capacity)
{
    zn_file *f = (zn_file *)file;
    ZNstatus st = ZN_OK;
    if (ZN_FAULT_HIT(ZN_FAULT_READ_LINE, &st))
        return st;
    if (!f || !buffer || capacity < MIN_LINE_CAPACITY)
        return ZN_BAD_ARGUMENT;
    if (!fill(f))
        return ZN_END_OF_DATA;

    size_t room = capacity - 1, used = 0;
    for (;;) {
        if (!fill(f))
            break; /* last line without LF */
        size_t avail = f->len - f->pos;
        size_t take = avail < room - used ? avail : room - used;
        unsigned char *src = f->buf + f->pos;
        unsigned char *lf = (unsigned char *)memchr(src, '\n', take);
        if (lf) {
            size_t n = (size_t)(lf - src);
            memcpy(buffer + used, src, n);
            used += n;
            f->pos += n + 1;
            break;
        }
        memcpy(buffer + used, src, take);
        used += take;
        f->pos += take;
        if (used == room) {
            /* Full: a LF right here still belongs to this line. */
            if (fill(f) && f->buf[f->pos] == '\n')
                f->pos++;
#ifdef ZN_PLATFORM_TESTING
            else if (zn_long_lines_dropped())
                skip_line(f);
#endif
            break;
        }
    }
    buffer[used] = '\0';
    return ZN_OK;
}

ZNstatus ZNSeekFile(ZNfile file, uint64_t offset, uint32_t origin)
{
    zn_file *f = (zn_file *)file;
    ZNstatus st = ZN_OK;
    if (ZN_FAULT_HIT(ZN_FAULT_SEEK, &st))
        return st;
    if (!f || origin != 0)
        return ZN_BAD_ARGUMENT;
    if (offset >= f->origin && offset - f->origin <= f->len) {
        f->pos = (size_t)(offset - f->origin);
        return ZN_OK;
    }
    if (!f->fp) { /* past the end of a memory file: nothing more to read */
        f->pos = f->len;
        return ZN_OK;
    }
    if (offset > (uint64_t)INT64_MAX || fseeko(f->fp, (off_t)offset, SEEK_SET) != 0)
        return ZN_ERROR;
    f->origin = offset;
    f->len = 0;
    f->pos = 0;
    f->next_read = READ_CHUNK_AFTER_SEEK;
    return ZN_OK;
}

ZNstatus ZNGetCurrentPositionOfFile(ZNfile file, uint64_t *position)
{
    zn_file *f = (zn_file *)file;
    ZNstatus st = ZN_OK;
    if (ZN_FAULT_HIT(ZN_FAULT_POSITION, &st))
        return st;
    if (!f || !position)
        return ZN_BAD_ARGUMENT;
    *position = f->origin + f->pos;
    return ZN_OK;
}
