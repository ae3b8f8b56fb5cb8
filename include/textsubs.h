/* SPDX-License-Identifier: MIT */
/*
 * textsubs — external text-subtitle reading and line rendering.
 *
 * The library opens a handle on a subtitle file that the host has opened
 * with its platform library, builds a timing index, lets the host seek,
 * step and read raw entries, and renders one subtitle line at a time into
 * plain output text plus a list of styled runs. The host draws.
 *
 * Ownership in short: the handle owns its timing index and the decoded
 * embedded fonts; every run (textsubs_segment) and every transform record
 * handed out in a textsubs_line belongs to the caller, who releases it with
 * ZNFree. The caller owns the file, the line record, the (writable) line
 * text and the output buffer.
 *
 * This header is self-contained and compiles as C99 and as C++.
 */
#ifndef TEXTSUBS_H
#define TEXTSUBS_H

#include <stdint.h>

#include "textsubs_version.h"
#include "zn_status.h"

#if defined(_WIN32)
#define TEXTSUBS_API
#elif defined(__GNUC__) || defined(__clang__)
#define TEXTSUBS_API __attribute__((visibility("default")))
#else
#define TEXTSUBS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Format and encoding codes (textsubs_profile) ---- */
#define TEXTSUBS_FORMAT_SRT 34u
#define TEXTSUBS_FORMAT_SSA 35u
#define TEXTSUBS_FORMAT_ASS 36u
#define TEXTSUBS_FORMAT_MICRODVD 37u
#define TEXTSUBS_FORMAT_SAMI 38u

#define TEXTSUBS_ENCODING_SINGLE_BYTE 45u /* any other value: UTF-8 */

/* ---- Codes held in styles, headers and rendered lines ---- */
#define ALIGN_LEFT 999u
#define ALIGN_RIGHT 1000u
#define ALIGN_CENTER 1001u

#define VALIGN_BOTTOM 94u
#define VALIGN_TOP 95u
#define VALIGN_MIDDLE 96u

#define BORDER_OUTLINE 36u
#define BORDER_OPAQUE_BOX 37u

#define STYLE_FLAG_REGULAR 1u
#define STYLE_FLAG_ITALIC 2u
#define STYLE_FLAG_BOLD 4u
#define STYLE_FLAG_UNDERLINE 8u
#define STYLE_FLAG_STRIKEOUT 16u

#define RELATIVE_TO_ZERO 66u
#define RELATIVE_TO_NONZERO 67u

#define COLLISIONS_NORMAL 55u
#define COLLISIONS_REVERSE 56u

#define WRAP_SMART 99u
#define WRAP_SMART_LOWER 100u
#define WRAP_END_OF_LINE 101u
#define WRAP_NONE 102u

#define KARAOKE_INSTANT 33u
#define KARAOKE_FILL 34u
#define KARAOKE_OUTLINE 35u

/* ---- Fixed sizes ---- */
#define TEXTSUBS_TEXT_FIELD_SIZE 64     /* text fields: at most 63 characters + NUL */
#define TEXTSUBS_MAX_STYLES 128
#define TEXTSUBS_MAX_FONTS 16
#define TEXTSUBS_STYLE_COLUMN_COUNT 27
#define TEXTSUBS_EVENT_COLUMN_COUNT 10
#define TEXTSUBS_ENTRY_TEXT_SIZE 4100   /* at most 4096 characters + NUL */
#define TEXTSUBS_MAX_ENTRY_CHARS 4096
#define TEXTSUBS_MAX_SEGMENTS 256
#define TEXTSUBS_MAX_TRANSFORMS 16

/* Colours are 0xAARRGGBB with AA the opacity (255 opaque). */

/* One text style. */
typedef struct textsubs_style {
    char name[TEXTSUBS_TEXT_FIELD_SIZE];
    const char *font_name; /* not owned */
    uint32_t font_size;
    uint32_t primary_colour;
    uint32_t secondary_colour;
    uint32_t outline_colour;
    uint32_t back_colour;
    uint8_t flags; /* STYLE_FLAG_* bits */
    uint8_t scale_x;
    uint8_t scale_y;
    uint32_t spacing;
    int32_t angle;
    uint32_t border_style; /* BORDER_* */
    uint32_t outline;
    uint32_t shadow;
    uint32_t halign; /* ALIGN_* */
    uint32_t valign; /* VALIGN_* */
    int32_t margin_l;
    int32_t margin_r;
    int32_t margin_v;
    int32_t margin_t;
    int32_t margin_b;
    uint32_t alpha_level; /* 0..255, 255 opaque */
    uint32_t encoding;    /* font character set as written in the script */
    uint32_t relative_to; /* RELATIVE_TO_* */
} textsubs_style;

/* One embedded font, decoded; the data is owned by the handle. */
typedef struct textsubs_font {
    uint8_t *data;
    uint32_t size;
} textsubs_font;

/* A SubStation script header. */
typedef struct textsubs_header {
    int32_t script_version; /* number of '+' in ScriptType; 0 = legacy SSA */
    char title[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_script[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_translation[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_editing[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_timing[TEXTSUBS_TEXT_FIELD_SIZE];
    uint64_t synch_point;
    char script_updated_by[TEXTSUBS_TEXT_FIELD_SIZE];
    char update_details[TEXTSUBS_TEXT_FIELD_SIZE];
    char script_type[TEXTSUBS_TEXT_FIELD_SIZE];
    uint32_t collisions; /* COLLISIONS_*, 0 when not given */
    uint32_t play_res_x;
    uint32_t play_res_y;
    uint32_t play_depth;
    uint32_t timer;
    uint32_t wrap_style; /* WRAP_* */
    uint32_t font_count;
    textsubs_font fonts[TEXTSUBS_MAX_FONTS];
} textsubs_header;

/* Open parameters. */
typedef struct textsubs_profile {
    uint32_t format;         /* TEXTSUBS_FORMAT_* */
    uint32_t encoding;       /* TEXTSUBS_ENCODING_SINGLE_BYTE or UTF-8 */
    uint32_t frame_rate_num; /* MicroDVD only */
    uint32_t frame_rate_den; /* MicroDVD only */
} textsubs_profile;

/* Drawing attributes of a run, or the target of one animated transform. */
typedef struct textsubs_run_state {
    uint32_t t1; /* transform start (ms); 0 in a run's own state */
    uint32_t t2; /* transform end (ms); 0 in a run's own state */
    uint8_t flags;
    uint32_t primary_colour;
    uint32_t secondary_colour;
    uint32_t outline_colour;
    uint32_t back_colour;
    const char *font_name; /* not owned */
    uint32_t font_size;
    uint32_t border;
    uint32_t shadow;
    uint8_t scale_x;
    uint8_t scale_y;
    uint32_t spacing;
    int32_t rotate_x;
    int32_t rotate_y;
    int32_t rotate_z;
} textsubs_run_state;

/* One styled run of output text. */
typedef struct textsubs_segment {
    uint32_t text_start;
    uint32_t text_end;
    textsubs_run_state state;
    uint32_t transform_count;
    textsubs_run_state *transforms[TEXTSUBS_MAX_TRANSFORMS]; /* caller frees */
    uint8_t karaoke_on;
    uint32_t karaoke_kind; /* KARAOKE_* */
    uint32_t karaoke_start;
    uint32_t karaoke_end;
} textsubs_segment;

/* A rendered subtitle line. The caller clears it before each use. */
typedef struct textsubs_line {
    uint32_t encoding;
    textsubs_header *header; /* not owned */
    textsubs_style style;
    uint8_t has_move;
    int32_t move_x1;
    int32_t move_y1;
    int32_t move_x2;
    int32_t move_y2;
    uint32_t move_t1;
    uint32_t move_t2;
    uint8_t has_fade;
    uint32_t fade_a1;
    uint32_t fade_a2;
    uint32_t fade_a3;
    uint32_t fade_t1;
    uint32_t fade_t2;
    uint32_t fade_t3;
    uint32_t fade_t4;
    uint8_t has_pos;
    int32_t pos_x;
    int32_t pos_y;
    uint32_t wrap_style;
    uint32_t segment_count;
    textsubs_segment *segments[TEXTSUBS_MAX_SEGMENTS]; /* caller frees */
} textsubs_line;

/* One entry of the timing index. */
typedef struct textsubs_index_entry {
    uint32_t start_ms;
    uint32_t end_ms; /* 4294967295 for SAMI */
    uint32_t file_offset;
} textsubs_index_entry;

/* The current raw entry; text points into the handle. */
typedef struct textsubs_raw_entry {
    char *text;
    uint32_t start_ms;
    uint32_t end_ms;
} textsubs_raw_entry;

/* The handle: one flat allocation per subtitle source. */
typedef struct textsubs_context {
    ZNfile file;
    uint32_t format;
    uint32_t encoding;
    uint32_t frame_rate_num;
    uint32_t frame_rate_den;
    textsubs_style base_style;
    char entry_text[TEXTSUBS_ENTRY_TEXT_SIZE];
    textsubs_header header;
    textsubs_segment segment;
    uint32_t karaoke_clock;
    int32_t style_columns[TEXTSUBS_STYLE_COLUMN_COUNT];
    int32_t event_columns[TEXTSUBS_EVENT_COLUMN_COUNT];
    int32_t default_style_index;
    uint32_t style_count;
    textsubs_style styles[TEXTSUBS_MAX_STYLES];
    char style_font_names[TEXTSUBS_MAX_STYLES][TEXTSUBS_TEXT_FIELD_SIZE];
    uint32_t index_count;
    uint32_t index_capacity;
    textsubs_index_entry *index;
    int32_t index_position;
    uint32_t font_count;
    struct {
        int32_t first_line;
        int32_t line_count;
    } font_lines[TEXTSUBS_MAX_FONTS];
    uint8_t rate_forced;
    uint32_t forced_rate_num;
    uint32_t forced_rate_den;
} textsubs_context;

/* ---- Exported data ---- */
extern TEXTSUBS_API textsubs_style Default_style;
extern TEXTSUBS_API textsubs_header Default_header;
extern TEXTSUBS_API const char *const Style_info_string[TEXTSUBS_STYLE_COLUMN_COUNT];
extern TEXTSUBS_API const char *const Dialogue_info_string[TEXTSUBS_EVENT_COLUMN_COUNT];

/* ---- Handle API ---- */
TEXTSUBS_API ZNstatus zntextsubs_open(ZNfile file, const textsubs_profile *profile,
                                      textsubs_context **handle_out);
TEXTSUBS_API ZNstatus zntextsubs_close(textsubs_context *handle);
TEXTSUBS_API ZNstatus zntextsubs_get_profile(textsubs_context *handle, textsubs_profile *profile_out);
TEXTSUBS_API ZNstatus zntextsubs_force_framerate(textsubs_context *handle, uint32_t num, uint32_t den);
TEXTSUBS_API ZNstatus zntextsubs_get_parsed_header(textsubs_context *handle, textsubs_header **header_out);
TEXTSUBS_API ZNstatus zntextsubs_seek(textsubs_context *handle, uint32_t time_ms);
TEXTSUBS_API ZNstatus zntextsubs_next_entry(textsubs_context *handle, uint32_t *end_out);
TEXTSUBS_API ZNstatus zntextsubs_get_current_entry(textsubs_context *handle, textsubs_raw_entry *raw_entry_out);
TEXTSUBS_API ZNstatus zntextsubs_parse_header(textsubs_context *handle, const char *buffer, uint32_t size);
TEXTSUBS_API ZNstatus zntextsubs_process_line(textsubs_context *handle, char *text, char *out, uint32_t out_size,
                                              textsubs_line *line, uint32_t encoding, uint32_t start_ms,
                                              uint32_t end_ms);
TEXTSUBS_API uint32_t zntextsubs_get_char_size(textsubs_context *handle, uint8_t byte);
TEXTSUBS_API textsubs_style *zntextsubs_get_default_style(void);
TEXTSUBS_API textsubs_style *zntextsubs_get_default_style_ptr(textsubs_context *handle);
TEXTSUBS_API textsubs_header *zntextsubs_get_default_header(void);

/* ---- Exported workers ---- */
TEXTSUBS_API void init_ssa(textsubs_context *handle);
TEXTSUBS_API void init_smi(textsubs_context *handle);
TEXTSUBS_API ZNstatus parse_ssa_header(textsubs_context *handle, const char *text, uint32_t size, uint8_t pass);
TEXTSUBS_API ZNstatus parse_smi_header(textsubs_context *handle, const char *text, uint32_t size);
TEXTSUBS_API ZNstatus parse_ssa_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style);
TEXTSUBS_API ZNstatus parse_smi_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style);
TEXTSUBS_API ZNstatus parse_ssa_tags(textsubs_context *handle, char *block, textsubs_line *line, uint8_t in_transform,
                                     uint32_t start_ms, uint32_t end_ms);
TEXTSUBS_API ZNstatus parse_srt_tags(textsubs_context *handle, char *tag, textsubs_line *line);
TEXTSUBS_API ZNstatus fix_fill_karaoke(textsubs_context *handle, textsubs_line *line);

/* ---- Version and status names ---- */

/**
 * The version of the loaded library, "MAJOR.MINOR.PATCH".
 *
 * Compare it with TEXTSUBS_VERSION_STRING, the version the host was
 * compiled against, to tell which shared library was loaded.
 *
 * @return A constant string owned by the library; never null.
 */
TEXTSUBS_API const char *zntextsubs_version(void);

/**
 * The name of a status code: "ZN_OK", "ZN_ERROR", "ZN_NOT_APPLICABLE",
 * "ZN_BAD_ARGUMENT", "ZN_OUT_OF_MEMORY", "ZN_END_OF_DATA", or
 * "unknown status" for any other value.
 *
 * @param status A status returned by the library or the platform.
 * @return A constant string; never null.
 */
static inline const char *textsubs_status_name(ZNstatus status)
{
    switch (status) {
    case ZN_OK:
        return "ZN_OK";
    case ZN_ERROR:
        return "ZN_ERROR";
    case ZN_NOT_APPLICABLE:
        return "ZN_NOT_APPLICABLE";
    case ZN_BAD_ARGUMENT:
        return "ZN_BAD_ARGUMENT";
    case ZN_OUT_OF_MEMORY:
        return "ZN_OUT_OF_MEMORY";
    case ZN_END_OF_DATA:
        return "ZN_END_OF_DATA";
    default:
        return "unknown status";
    }
}

#ifdef __cplusplus
}
#endif

#endif /* TEXTSUBS_H */
