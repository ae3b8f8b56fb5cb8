/* SPDX-License-Identifier: MIT */
/* Files: a line reader over a block of memory that finds line ends with
 * memchr. A regular file is mapped whole, so that a seek anywhere costs
 * nothing; a file that cannot be mapped (a pipe, a device) is read in large
 * chunks; a memory file is a copy of the caller's bytes. */
#define _FILE_OFFSET_BITS 64
#define _POSIX_C_SOURCE 200809L
#include "fault_points.h"
#include "zn_platform_ref.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

/* Sequential reads take large chunks; the first read after a seek away from
 * the chunk in hand takes a small one, since a reader that seeks usually
 * wants one entry there, not the next 64 KiB. */
enum { READ_CHUNK = 64 * 1024, READ_CHUNK_AFTER_SEEK = 4 * 1024, MIN_LINE_CAPACITY = 2 };

/* Cache lines a seek into a mapped file starts loading: most entries' first
 * line fits in two. */
enum { PREFETCH_LINES = 2, PREFETCH_STRIDE = 64 };

typedef struct zn_file {
    FILE *fp;           /* the file read in chunks; null when mapped or in memory */
    unsigned char *buf; /* the chunk read, the mapping, or the whole memory file */
    size_t len;         /* bytes valid in buf */
    size_t pos;         /* next byte to deliver */
    uint64_t origin;    /* file offset of buf[0] */
    size_t next_read;   /* bytes the next read from the file asks for */
    size_t mapped;      /* bytes of the file mapped at buf; 0 when not mapped */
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

/* Maps a non-empty regular file whole and closes the descriptor (the mapping
 * keeps the file). ZN_NOT_APPLICABLE leaves fd open for the chunked reader. */
static ZNstatus open_mapped(int fd, ZNfile *file_out)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        (uint64_t)info.st_size > (uint64_t)SIZE_MAX)
        return ZN_NOT_APPLICABLE;
    const size_t size = (size_t)info.st_size;
    void *map = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED)
        return ZN_NOT_APPLICABLE;
    ZNstatus st = new_file(NULL, (unsigned char *)map, size, file_out);
    if (st != ZN_OK) {
        munmap(map, size);
        return st;
    }
    ((zn_file *)*file_out)->mapped = size;
    close(fd);
    return ZN_OK;
}

ZNstatus ZNOpenFile(const char *path, ZNfile *file_out)
{
    if (!file_out)
        return ZN_BAD_ARGUMENT;
    *file_out = 0;
    if (!path)
        return ZN_BAD_ARGUMENT;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ZN_ERROR;
    ZNstatus mapped = open_mapped(fd, file_out);
    if (mapped != ZN_NOT_APPLICABLE) {
        if (mapped != ZN_OK)
            close(fd);
        return mapped;
    }
    FILE *fp = fdopen(fd, "rb");
    if (!fp) {
        close(fd);
        return ZN_ERROR;
    }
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
    if (f->mapped)
        munmap(f->buf, f->mapped);
    else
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

/* After a far seek into a mapped file the line there is likely out of the
 * caches: start loading its first bytes now, so that the wait overlaps with
 * whatever the caller does before it reads. */
static void prefetch_line(const zn_file *f)
{
#if defined(__GNUC__)
    for (size_t at = f->pos, n = 0; n < PREFETCH_LINES && at < f->len; n++, at += PREFETCH_STRIDE)
        __builtin_prefetch(f->buf + at);
#else
    (void)f;
#endif
}

ZNstatus ZNSeekFile(ZNfile file, uint64_t offset, uint32_t origin)
{
    zn_file *f = (zn_file *)file;
    ZNstatus st = ZN_OK;
    if (ZN_FAULT_HIT(ZN_FAULT_SEEK, &st))
        return st;
    if (!f || origin != 0)
        return ZN_BAD_ARGUMENT;
    if (f->mapped) {
        /* Past the end the position is the offset, as for a read file, and
         * nothing is held there. */
        const int inside = offset <= f->mapped;
        f->origin = inside ? 0 : offset;
        f->len = inside ? f->mapped : 0;
        f->pos = inside ? (size_t)offset : 0;
        if (inside)
            prefetch_line(f);
        return ZN_OK;
    }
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
