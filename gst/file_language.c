/* SPDX-License-Identifier: MIT */
#include "file_language.h"

#include <string.h>

#include "textsubs.h"

/* ISO 639 codes have two or three letters; a region may follow ("en-US"). */
#define CODE_MIN_LETTERS 2
#define CODE_MAX_LETTERS 3

typedef struct {
    const char *at;
    const char *end;
} Span;

static gboolean starts_with_folded(Span text, const char *prefix)
{
    const gsize length = strlen(prefix);
    return (gsize)(text.end - text.at) >= length && g_ascii_strncasecmp(text.at, prefix, length) == 0;
}

/* The first place at or after text.at where needle starts, any case, or NULL. */
static const char *find_folded(Span text, const char *needle)
{
    for (; text.at < text.end; text.at++) {
        if (starts_with_folded(text, needle))
            return text.at;
    }
    return NULL;
}

static Span skip_blanks(Span text)
{
    while (text.at < text.end && (*text.at == ' ' || *text.at == '\t'))
        text.at++;
    return text;
}

/* The language code at the start of a value ("en-US;" gives "en"), or NULL. */
static gchar *code_at(Span value)
{
    value = skip_blanks(value);
    gsize letters = 0;
    while (value.at + letters < value.end && g_ascii_isalpha(value.at[letters]) && letters <= CODE_MAX_LETTERS)
        letters++;
    if (letters < CODE_MIN_LETTERS || letters > CODE_MAX_LETTERS)
        return NULL;
    return g_ascii_strdown(value.at, (gssize)letters);
}

/* Every "lang:" of the style block, before the body; NULL unless all give
 * the same code. */
static gchar *sami_language(Span file)
{
    const char *body = find_folded(file, "<BODY");
    Span head = {file.at, body ? body : file.end};
    gchar *found = NULL;
    const char *key;
    while ((key = find_folded(head, "lang:")) != NULL) {
        head.at = key + strlen("lang:");
        const gboolean part_of_word = key > file.at && g_ascii_isalpha(key[-1]);
        gchar *code = part_of_word ? NULL : code_at(head);
        if (!code)
            continue;
        if (found && strcmp(found, code) != 0) {
            g_free(code);
            g_free(found);
            return NULL;
        }
        g_free(found);
        found = code;
    }
    return found;
}

/* The script's "Language:" line, before the events. */
static gchar *substation_language(Span file)
{
    while (file.at < file.end) {
        const char *line_end = memchr(file.at, '\n', (size_t)(file.end - file.at));
        Span line = skip_blanks((Span){file.at, line_end ? line_end : file.end});
        if (starts_with_folded(line, "[Events]"))
            return NULL;
        if (starts_with_folded(line, "Language:"))
            return code_at((Span){line.at + strlen("Language:"), line.end});
        file.at = line_end ? line_end + 1 : file.end;
    }
    return NULL;
}

gchar *textsubs_gst_file_language(const guint8 *data, gsize size, guint32 format)
{
    const Span file = {(const char *)data, (const char *)data + size};
    switch (format) {
    case TEXTSUBS_FORMAT_SAMI:
        return sami_language(file);
    case TEXTSUBS_FORMAT_SSA:
    case TEXTSUBS_FORMAT_ASS:
        return substation_language(file);
    default:
        return NULL;
    }
}
