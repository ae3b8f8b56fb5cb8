/* SPDX-License-Identifier: MIT */
/**
 * @file textsubs.h
 * @brief textsubs: external text-subtitle reading and line rendering.
 *
 * The library opens a handle on a subtitle file that the host has opened
 * with its platform library (SubRip, SSA, ASS, MicroDVD or SAMI), builds a
 * timing index, lets the host seek, step and read raw entries, and renders
 * one subtitle line at a time into plain output text plus a list of styled
 * runs. The host draws.
 *
 * A host calls, in this order: zntextsubs_open(), then zntextsubs_seek() /
 * zntextsubs_next_entry() / zntextsubs_get_current_entry() to read entries,
 * zntextsubs_process_line() to render each, and zntextsubs_close() last.
 * examples/render_lines.c is a complete host.
 *
 * Traps, each explained where it bites:
 * - Statuses are not 0 on success: ZN_OK is 6. Compare with ZN_OK.
 * - The renderer cuts the line text in place: render a copy of the raw text.
 * - Clear the line record before each render, and free its runs after.
 * - A cut output's last run ends at the buffer size, one past the terminator.
 * - The last SAMI entry comes with ZN_END_OF_DATA and its full text.
 * - SAMI entries have no end time (TEXTSUBS_NO_END_TIME).
 * - Seeking gives the entry before the first that starts at or after the
 *   time, not what is on screen then (see zntextsubs_seek()).
 *
 * Ownership in short: the handle owns its timing index, its entry buffer and
 * the decoded embedded fonts; every run (textsubs_segment) and every
 * transform record handed out in a textsubs_line belongs to the caller, who
 * releases it with ZNFree. The caller owns the file, the line record, the
 * (writable) line text and the output buffer.
 *
 * Threads: a handle is used by one thread at a time; handles are
 * independent of one another and share only the exported default records.
 *
 * This header is self-contained (with textsubs_version.h, zn_platform.h and
 * zn_status.h, installed beside it) and compiles as C99 and as C++.
 */
#ifndef TEXTSUBS_H
#define TEXTSUBS_H

#include <stdint.h>

#include "textsubs_version.h"
#include "zn_platform.h"
#include "zn_status.h"

/** Marks the library's exported names (default visibility). */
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

/** SubRip: numbered blocks with "00:00:01,000 --> 00:00:02,000" timing lines. */
#define TEXTSUBS_FORMAT_SRT 34u
/** SubStation Alpha (v4) script. */
#define TEXTSUBS_FORMAT_SSA 35u
/** Advanced SubStation Alpha (v4+) script; read like TEXTSUBS_FORMAT_SSA. */
#define TEXTSUBS_FORMAT_ASS 36u
/** MicroDVD: "{start frame}{end frame}text" lines. */
#define TEXTSUBS_FORMAT_MICRODVD 37u
/** SAMI: "<SYNC Start=ms>" markup. */
#define TEXTSUBS_FORMAT_SAMI 38u
/** The lowest format code; the codes run without a gap to TEXTSUBS_FORMAT_LAST, so a host can walk them. */
#define TEXTSUBS_FORMAT_FIRST TEXTSUBS_FORMAT_SRT
/** The highest format code. */
#define TEXTSUBS_FORMAT_LAST TEXTSUBS_FORMAT_SAMI

/** Single-byte text: every byte is one character. Any other encoding code means UTF-8. */
#define TEXTSUBS_ENCODING_SINGLE_BYTE 45u

/** The end time of an entry that has none (every SAMI entry): it lasts until the next entry starts. */
#define TEXTSUBS_NO_END_TIME 0xFFFFFFFFu

/* ---- Codes held in styles, headers and rendered lines ----
 *
 * Every code exists under a TEXTSUBS_ name. The same codes without the
 * prefix (ALIGN_LEFT, VALIGN_TOP, WRAP_SMART, ...) are defined too unless
 * the host defines TEXTSUBS_PREFIXED_CODES_ONLY before including this
 * header, for instance to include another subtitle library's header (whose
 * VALIGN_TOP differs) in the same file.
 */

/** textsubs_style::halign: left-aligned. */
#define TEXTSUBS_ALIGN_LEFT 999u
/** textsubs_style::halign: right-aligned. */
#define TEXTSUBS_ALIGN_RIGHT 1000u
/** textsubs_style::halign: centred. */
#define TEXTSUBS_ALIGN_CENTER 1001u

/** textsubs_style::valign: at the bottom. */
#define TEXTSUBS_VALIGN_BOTTOM 94u
/** textsubs_style::valign: at the top. */
#define TEXTSUBS_VALIGN_TOP 95u
/** textsubs_style::valign: in the middle. */
#define TEXTSUBS_VALIGN_MIDDLE 96u

/** textsubs_style::border_style: outline and drop shadow. */
#define TEXTSUBS_BORDER_OUTLINE 36u
/** textsubs_style::border_style: an opaque box behind the text. */
#define TEXTSUBS_BORDER_OPAQUE_BOX 37u

/** Style flag bit (textsubs_style::flags, textsubs_run_state::flags): regular weight, as a style gives it. */
#define TEXTSUBS_STYLE_FLAG_REGULAR 1u
/** Style flag bit: italic. */
#define TEXTSUBS_STYLE_FLAG_ITALIC 2u
/** Style flag bit: bold. */
#define TEXTSUBS_STYLE_FLAG_BOLD 4u
/** Style flag bit: underlined. */
#define TEXTSUBS_STYLE_FLAG_UNDERLINE 8u
/** Style flag bit: struck out. */
#define TEXTSUBS_STYLE_FLAG_STRIKEOUT 16u

/** textsubs_style::relative_to: the style's RelativeTo field is 0. */
#define TEXTSUBS_RELATIVE_TO_ZERO 66u
/** textsubs_style::relative_to: the style's RelativeTo field is anything else. */
#define TEXTSUBS_RELATIVE_TO_NONZERO 67u

/** textsubs_header::collisions: "Normal" (later lines stack away from earlier ones). */
#define TEXTSUBS_COLLISIONS_NORMAL 55u
/** textsubs_header::collisions: "Reverse". */
#define TEXTSUBS_COLLISIONS_REVERSE 56u

/** Wrap style (textsubs_header::wrap_style, textsubs_line::wrap_style) 0: smart wrapping, upper line wider. */
#define TEXTSUBS_WRAP_SMART 99u
/** Wrap style 3: smart wrapping, lower line wider. */
#define TEXTSUBS_WRAP_SMART_LOWER 100u
/** Wrap style 1: wrap at the end of the line. */
#define TEXTSUBS_WRAP_END_OF_LINE 101u
/** Wrap style 2: no wrapping; only explicit line breaks. */
#define TEXTSUBS_WRAP_NONE 102u

/**
 * textsubs_segment::karaoke_kind: the syllable switches colour at once ("\k"); also every run before the line's
 * first karaoke tag.
 */
#define TEXTSUBS_KARAOKE_INSTANT 33u
/** textsubs_segment::karaoke_kind: the syllable fills from left to right ("\K", "\kf"). */
#define TEXTSUBS_KARAOKE_FILL 34u
/** textsubs_segment::karaoke_kind: the syllable's outline switches ("\ko"). */
#define TEXTSUBS_KARAOKE_OUTLINE 35u

#ifndef TEXTSUBS_PREFIXED_CODES_ONLY
/* The unprefixed names of the codes above, for hosts that do not opt out. */
#define ALIGN_LEFT TEXTSUBS_ALIGN_LEFT
#define ALIGN_RIGHT TEXTSUBS_ALIGN_RIGHT
#define ALIGN_CENTER TEXTSUBS_ALIGN_CENTER
#define VALIGN_BOTTOM TEXTSUBS_VALIGN_BOTTOM
#define VALIGN_TOP TEXTSUBS_VALIGN_TOP
#define VALIGN_MIDDLE TEXTSUBS_VALIGN_MIDDLE
#define BORDER_OUTLINE TEXTSUBS_BORDER_OUTLINE
#define BORDER_OPAQUE_BOX TEXTSUBS_BORDER_OPAQUE_BOX
#define STYLE_FLAG_REGULAR TEXTSUBS_STYLE_FLAG_REGULAR
#define STYLE_FLAG_ITALIC TEXTSUBS_STYLE_FLAG_ITALIC
#define STYLE_FLAG_BOLD TEXTSUBS_STYLE_FLAG_BOLD
#define STYLE_FLAG_UNDERLINE TEXTSUBS_STYLE_FLAG_UNDERLINE
#define STYLE_FLAG_STRIKEOUT TEXTSUBS_STYLE_FLAG_STRIKEOUT
#define RELATIVE_TO_ZERO TEXTSUBS_RELATIVE_TO_ZERO
#define RELATIVE_TO_NONZERO TEXTSUBS_RELATIVE_TO_NONZERO
#define COLLISIONS_NORMAL TEXTSUBS_COLLISIONS_NORMAL
#define COLLISIONS_REVERSE TEXTSUBS_COLLISIONS_REVERSE
#define WRAP_SMART TEXTSUBS_WRAP_SMART
#define WRAP_SMART_LOWER TEXTSUBS_WRAP_SMART_LOWER
#define WRAP_END_OF_LINE TEXTSUBS_WRAP_END_OF_LINE
#define WRAP_NONE TEXTSUBS_WRAP_NONE
#define KARAOKE_INSTANT TEXTSUBS_KARAOKE_INSTANT
#define KARAOKE_FILL TEXTSUBS_KARAOKE_FILL
#define KARAOKE_OUTLINE TEXTSUBS_KARAOKE_OUTLINE
#endif

/* ---- Fixed sizes ---- */

/** Size of every text field of a record: at most 63 characters and the terminator. */
#define TEXTSUBS_TEXT_FIELD_SIZE 64
/** Most styles a handle holds; further "Style:" lines are ignored. */
#define TEXTSUBS_MAX_STYLES 128
/** Most embedded fonts a handle holds. */
#define TEXTSUBS_MAX_FONTS 16
/** Number of style columns a "Format:" line can name (Style_info_string). */
#define TEXTSUBS_STYLE_COLUMN_COUNT 27
/** Number of event columns a "Format:" line can name (Dialogue_info_string). */
#define TEXTSUBS_EVENT_COLUMN_COUNT 10
/** Size of the handle's entry buffer: at most TEXTSUBS_MAX_ENTRY_CHARS characters and the terminator. */
#define TEXTSUBS_ENTRY_TEXT_SIZE 4100
/** Most characters of one raw entry; a longer SubRip or SAMI entry reads as ZN_ERROR. */
#define TEXTSUBS_MAX_ENTRY_CHARS 4096
/** Most runs of one rendered line; the line stops when the last is handed out. */
#define TEXTSUBS_MAX_SEGMENTS 256
/** Most transforms of one run; further transform tags of the run are ignored. */
#define TEXTSUBS_MAX_TRANSFORMS 16

/* ---- Records ----
 * Colours are 0xAARRGGBB with AA the opacity (255 opaque); scripts write
 * &HAABBGGRR with AA the transparency, and the parsers convert. Times are
 * milliseconds; in rendered records they are absolute (the line's start is
 * added to every time a script writes relative to the line).
 */

/**
 * One text style: a "Style:" line of a SubStation script, the handle's base
 * style, or Default_style.
 */
typedef struct textsubs_style {
    char name[TEXTSUBS_TEXT_FIELD_SIZE]; /**< Style name, matched exactly by an event's Style field. */
    /** Font face; not owned (held by the handle, or the built-in "___Default__"). */
    const char *font_name;
    uint32_t font_size; /**< Font size, in script pixels. */
    /** @{ */
    /** Fill, secondary (karaoke before the fill), outline and background/shadow colours, 0xAARRGGBB. */
    uint32_t primary_colour;
    uint32_t secondary_colour;
    uint32_t outline_colour;
    uint32_t back_colour;
    /** @} */
    uint8_t flags; /**< TEXTSUBS_STYLE_FLAG_* bits. */
    /** @{ */
    uint8_t scale_x; /**< Horizontal and vertical scale in percent. */
    uint8_t scale_y;
    /** @} */
    uint32_t spacing; /**< Extra space between characters, in pixels. */
    int32_t angle; /**< Rotation in degrees; -90 renders vertical text (a line break after every character). */
    uint32_t border_style; /**< TEXTSUBS_BORDER_*. */
    uint32_t outline; /**< Outline width. */
    uint32_t shadow; /**< Shadow depth. */
    uint32_t halign; /**< TEXTSUBS_ALIGN_*. */
    uint32_t valign; /**< TEXTSUBS_VALIGN_*. */
    /** @{ */
    /**
     * Left, right, vertical, top and bottom margins, in script pixels; a line's nonzero margins override the
     * first three.
     */
    int32_t margin_l;
    int32_t margin_r;
    int32_t margin_v;
    int32_t margin_t;
    int32_t margin_b;
    /** @} */
    uint32_t alpha_level; /**< Opacity 0..255 (255 opaque), from an SSA AlphaLevel field. */
    uint32_t encoding; /**< Font character set, as written in the script. */
    uint32_t relative_to; /**< TEXTSUBS_RELATIVE_TO_*. */
} textsubs_style;

/** One embedded font of a script's [Fonts] section, decoded. */
typedef struct textsubs_font {
    /**
     * The font file's bytes; owned by the handle and freed by zntextsubs_close(). Null when the font could not
     * be decoded.
     */
    uint8_t *data;
    uint32_t size; /**< Number of bytes at data. */
} textsubs_font;

/**
 * A SubStation script header ([Script Info] and the embedded fonts). A
 * parsed header holds 0 or "" in every field the script does not give;
 * Default_header applies to every other format.
 */
typedef struct textsubs_header {
    int32_t script_version; /**< Number of '+' in ScriptType ("v4.00+" gives 1); 0 for legacy SSA. */
    /** @{ */
    /** Title, Original Script, Original Translation, Original Editing and Original Timing, as written. */
    char title[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_script[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_translation[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_editing[TEXTSUBS_TEXT_FIELD_SIZE];
    char original_timing[TEXTSUBS_TEXT_FIELD_SIZE];
    /** @} */
    uint64_t synch_point; /**< SynchPoint. */
    /** @{ */
    /** Script Updated By, Update Details and ScriptType, as written. */
    char script_updated_by[TEXTSUBS_TEXT_FIELD_SIZE];
    char update_details[TEXTSUBS_TEXT_FIELD_SIZE];
    char script_type[TEXTSUBS_TEXT_FIELD_SIZE];
    /** @} */
    uint32_t collisions; /**< TEXTSUBS_COLLISIONS_*, 0 when not given. */
    /** @{ */
    /** PlayResX, PlayResY and PlayDepth. A SubStation line gets this header only when play_res_y is nonzero. */
    uint32_t play_res_x;
    uint32_t play_res_y;
    uint32_t play_depth;
    /** @} */
    uint32_t timer; /**< Timer, in percent (100 is normal speed); a nonzero timer scales the script's times. */
    uint32_t wrap_style; /**< TEXTSUBS_WRAP_*, 0 when not given. */
    uint32_t font_count; /**< Number of valid entries in fonts. */
    textsubs_font fonts[TEXTSUBS_MAX_FONTS]; /**< The embedded fonts, in script order. */
} textsubs_header;

/** Open parameters, given to zntextsubs_open() and read back by zntextsubs_get_profile(). */
typedef struct textsubs_profile {
    uint32_t format; /**< TEXTSUBS_FORMAT_*; any other value opens with an empty index and renders text as it is. */
    uint32_t encoding; /**< TEXTSUBS_ENCODING_SINGLE_BYTE, or any other value for UTF-8. */
    /** @{ */
    /**
     * MicroDVD frame rate as a fraction (25 / 1, 24000 / 1001); unused by other formats. A zero term fails the
     * open of a MicroDVD file.
     */
    uint32_t frame_rate_num;
    uint32_t frame_rate_den;
    /** @} */
} textsubs_profile;

/**
 * The drawing attributes of a run, or (in a transform record) the look a
 * run moves towards between t1 and t2. A transform record starts as a copy
 * of its run's state, so the fields its tags do not name equal the run's.
 */
typedef struct textsubs_run_state {
    /** @{ */
    uint32_t t1; /**< Transform start and end (absolute ms); 0 in a run's own state. */
    uint32_t t2;
    /** @} */
    /**
     * TEXTSUBS_STYLE_FLAG_* bits; tags set and clear only their own bit, so the regular bit may stand beside
     * others.
     */
    uint8_t flags;
    /** @{ */
    uint32_t primary_colour; /**< Fill, secondary, outline and background/shadow colours, 0xAARRGGBB. */
    uint32_t secondary_colour;
    uint32_t outline_colour;
    uint32_t back_colour;
    /** @} */
    /**
     * Font face; not owned: held by the handle, built in, or inside the line text given to the renderer (a font
     * tag), then valid while that text is unchanged.
     */
    const char *font_name;
    uint32_t font_size; /**< Font size. */
    uint32_t border; /**< Outline width. */
    uint32_t shadow; /**< Shadow depth. */
    /** @{ */
    uint8_t scale_x; /**< Horizontal and vertical scale in percent. */
    uint8_t scale_y;
    /** @} */
    uint32_t spacing; /**< Extra space between characters; starts at 0 in every line, whatever the style says. */
    /** @{ */
    /**
     * Rotations about the x, y and z axes in degrees; start at 0 in every line (the style's angle is not carried
     * over).
     */
    int32_t rotate_x;
    int32_t rotate_y;
    int32_t rotate_z;
    /** @} */
} textsubs_run_state;

/**
 * One styled run: the output bytes [text_start, text_end) drawn with one
 * set of attributes. Allocated by the renderer with ZNMalloc; the caller
 * frees it with ZNFree, after freeing each of its transforms.
 */
typedef struct textsubs_segment {
    uint32_t text_start; /**< Offset of the run's first byte in the output text. */
    /**
     * Offset one past its last byte. In a cut output the last run ends at the buffer size, one past the
     * terminator: clip it to the output's length.
     */
    uint32_t text_end;
    textsubs_run_state state; /**< The run's attributes (t1 and t2 are 0). */
    uint32_t transform_count; /**< Number of valid entries in transforms, 0 to TEXTSUBS_MAX_TRANSFORMS. */
    /**
     * The run's animated transforms in tag order; each allocated with ZNMalloc and owned by the caller. Entries
     * at and past transform_count are stale.
     */
    textsubs_run_state *transforms[TEXTSUBS_MAX_TRANSFORMS];
    uint8_t karaoke_on; /**< 1 once a karaoke tag was met in the line at or before this run. */
    uint32_t karaoke_kind; /**< TEXTSUBS_KARAOKE_*. */
    /** @{ */
    /**
     * When the run's syllable starts and ends (absolute ms; 0 before any karaoke tag). Fill syllables cut into
     * several runs share their time in proportion to the runs' bytes.
     */
    uint32_t karaoke_start;
    uint32_t karaoke_end;
    /** @} */
} textsubs_segment;

/**
 * A rendered subtitle line, filled by zntextsubs_process_line(). The caller
 * owns the record (it is large: keep it off a small stack), clears it before
 * each render (the move, fade and position fields are written only when the
 * line has the tag, never cleared), and frees the listed runs after.
 */
typedef struct textsubs_line {
    /** Encoding of the output text: the renderer's encoding argument, or the handle's when that is 0. */
    uint32_t encoding;
    /** The header that applies: the handle's (valid until close) or Default_header; not owned. */
    textsubs_header *header;
    textsubs_style style; /**< The line's style. */
    uint8_t has_move; /**< 1 when the move fields are valid (a "\move" tag). */
    /** @{ */
    int32_t move_x1; /**< Movement from (move_x1, move_y1) to (move_x2, move_y2), in script coordinates. */
    int32_t move_y1;
    int32_t move_x2;
    int32_t move_y2;
    /** @} */
    /** @{ */
    uint32_t move_t1; /**< When the movement begins and ends (absolute ms). */
    uint32_t move_t2;
    /** @} */
    uint8_t has_fade; /**< 1 when the fade fields are valid (a "\fad" or "\fade" tag). */
    /** @{ */
    uint32_t fade_a1; /**< Opacity 0..255 (255 opaque) before the fade-in, between, and after the fade-out. */
    uint32_t fade_a2;
    uint32_t fade_a3;
    /** @} */
    /** @{ */
    uint32_t fade_t1; /**< When the fade-in begins and ends and the fade-out begins and ends (absolute ms). */
    uint32_t fade_t2;
    uint32_t fade_t3;
    uint32_t fade_t4;
    /** @} */
    uint8_t has_pos; /**< 1 when the position fields are valid (a "\pos" tag). */
    /** @{ */
    int32_t pos_x; /**< The line's position, in script coordinates. */
    int32_t pos_y;
    /** @} */
    uint32_t wrap_style; /**< TEXTSUBS_WRAP_*, or 0 when the header gives none. */
    uint32_t segment_count; /**< Number of valid entries in segments, 0 to TEXTSUBS_MAX_SEGMENTS. */
    /** The runs in text order; each allocated with ZNMalloc and owned by the caller. */
    textsubs_segment *segments[TEXTSUBS_MAX_SEGMENTS];
} textsubs_line;

/** One entry of the timing index (textsubs_context::index). */
typedef struct textsubs_index_entry {
    uint32_t start_ms; /**< Start time. */
    uint32_t end_ms; /**< End time; TEXTSUBS_NO_END_TIME for SAMI. */
    uint32_t file_offset; /**< Where the entry's text begins in the file. */
} textsubs_index_entry;

/** The current raw entry, as zntextsubs_get_current_entry() hands it out. */
typedef struct textsubs_raw_entry {
    /**
     * The entry's text with its markup (SubStation and MicroDVD: the whole line with its fields); points into
     * the handle, valid until the next read or the close. Render a copy.
     */
    char *text;
    uint32_t start_ms; /**< Start time. */
    uint32_t end_ms; /**< End time; TEXTSUBS_NO_END_TIME for SAMI. */
} textsubs_raw_entry;

/**
 * The handle: one flat allocation per subtitle source, made by
 * zntextsubs_open() and freed by zntextsubs_close(). Hosts may read its
 * fields (index, index_count, styles, ...); the library writes them.
 */
typedef struct textsubs_context {
    ZNfile file; /**< The file given to open (0: none); not owned, never closed by the library. */
    /** @{ */
    uint32_t format; /**< The profile given to open. */
    uint32_t encoding;
    uint32_t frame_rate_num;
    uint32_t frame_rate_den;
    /** @} */
    /** The style lines start from (a copy of Default_style; see zntextsubs_get_default_style_ptr()). */
    textsubs_style base_style;
    char entry_text[TEXTSUBS_ENTRY_TEXT_SIZE]; /**< The entry buffer that textsubs_raw_entry::text points at. */
    /** The parsed script header (SubStation), a copy of Default_header (SAMI), else zeros. */
    textsubs_header header;
    textsubs_segment segment; /**< The renderer's run being built. */
    uint32_t karaoke_clock; /**< The renderer's karaoke time. */
    /** Per Style_info_string column, its field position (from 0) on the styles "Format:" line, or -1. */
    int32_t style_columns[TEXTSUBS_STYLE_COLUMN_COUNT];
    /** Per Dialogue_info_string column, its field position (from 0) on the [Events] "Format:" line, or -1. */
    int32_t event_columns[TEXTSUBS_EVENT_COLUMN_COUNT];
    int32_t default_style_index; /**< Index into styles of the last style named "Default", or -1. */
    uint32_t style_count; /**< Number of valid entries in styles. */
    textsubs_style styles[TEXTSUBS_MAX_STYLES]; /**< The script's styles, in script order. */
    /** Font-name storage: styles[i].font_name points at entry i. */
    char style_font_names[TEXTSUBS_MAX_STYLES][TEXTSUBS_TEXT_FIELD_SIZE];
    uint32_t index_count; /**< Number of entries in index. */
    uint32_t index_capacity; /**< Number of entries allocated (what the counting pass found). */
    /** The timing index, in file order (SubStation: sorted by start); null when empty. Owned by the handle. */
    textsubs_index_entry *index;
    int32_t index_position; /**< The current entry; -1 before the first. */
    uint32_t font_count; /**< Embedded fonts found by the header's first pass. */
    /** Per embedded font, where its lines lie in the header. */
    struct {
        int32_t first_line; /**< Line number (from 1) of its "fontname:" line. */
        int32_t line_count; /**< Number of data lines after it. */
    } font_lines[TEXTSUBS_MAX_FONTS];
    uint8_t rate_forced; /**< 1 when zntextsubs_force_framerate() set an override. */
    /** @{ */
    uint32_t forced_rate_num; /**< The override frame rate. */
    uint32_t forced_rate_den;
    /** @} */
} textsubs_context;

/* ---- Exported data ---- */

/**
 * The built-in style: "Default style", 40 px white text with a black
 * outline, centred at the bottom. Every open copies it into the handle's
 * base style (and stores the built-in font name into its font_name first).
 * Shared by all handles: change a handle's base style instead.
 */
extern TEXTSUBS_API textsubs_style Default_style;

/**
 * The built-in header: PlayResY 720, WrapStyle smart, "<Default header>".
 * Every line of SubRip, MicroDVD and SAMI gets it, and SubStation lines of
 * a script without PlayResY.
 */
extern TEXTSUBS_API textsubs_header Default_header;

/** The style column names of a "Format:" line ("Name", "Fontname", ...), indexing textsubs_context::style_columns. */
extern TEXTSUBS_API const char *const Style_info_string[TEXTSUBS_STYLE_COLUMN_COUNT];

/**
 * The event column names of an [Events] "Format:" line ("Marked", "Start", "End", ...), indexing
 * textsubs_context::event_columns.
 */
extern TEXTSUBS_API const char *const Dialogue_info_string[TEXTSUBS_EVENT_COLUMN_COUNT];

/* ---- Handle API ---- */

/**
 * Opens a handle on a subtitle file: parses the script header (SubStation)
 * and builds the timing index, reading the file twice.
 *
 * @param file        The host's open file (the library only reads and seeks
 *                    it, and never closes it; it must outlive the handle),
 *                    or 0 for a handle without a file, which takes a
 *                    SubStation header from memory (zntextsubs_parse_header())
 *                    and renders lines but has no index.
 * @param profile     Format, encoding and MicroDVD frame rate; only read.
 * @param handle_out  Receives the handle, also when the open fails after the
 *                    handle was allocated.
 * @return ZN_OK (6, not 0) when the handle is ready; a file without any
 *         entry opens with ZN_OK and an empty index. ZN_BAD_ARGUMENT when
 *         profile or handle_out is null (nothing allocated, *handle_out not
 *         touched); ZN_OUT_OF_MEMORY when the handle cannot be allocated
 *         (*handle_out is null); ZN_ERROR when a SubStation script has no
 *         Start or End event column, a MicroDVD frame rate has a zero term,
 *         the platform cannot tell a file position, or the index cannot be
 *         allocated; a failing ZNSeekFile's own status. A header that does
 *         not parse does not fail the open.
 *
 * Whenever the status is not ZN_OK and *handle_out is not null, release the
 * handle with zntextsubs_close(). After open the position is before the
 * first entry, so the first zntextsubs_get_current_entry() reads entry 0.
 */
TEXTSUBS_API ZNstatus zntextsubs_open(ZNfile file, const textsubs_profile *profile,
                                      textsubs_context **handle_out);

/**
 * Frees the handle, its timing index and its decoded fonts. The file is not
 * closed (close it afterwards), and runs handed out by the renderer are not
 * freed: they belong to the caller.
 *
 * @param handle The handle; dead after the call.
 * @return ZN_OK, or ZN_BAD_ARGUMENT for a null handle.
 */
TEXTSUBS_API ZNstatus zntextsubs_close(textsubs_context *handle);

/**
 * Copies the profile given at open. A frame rate forced later does not show.
 *
 * @param handle      The handle.
 * @param profile_out Receives the four values.
 * @return ZN_OK, or ZN_BAD_ARGUMENT when either pointer is null.
 */
TEXTSUBS_API ZNstatus zntextsubs_get_profile(textsubs_context *handle, textsubs_profile *profile_out);

/**
 * Records a MicroDVD frame-rate override, or clears it when num or den is 0.
 *
 * The index is built by zntextsubs_open(), so an override set afterwards
 * does not change the times it holds; it applies to indexes built later.
 *
 * @param handle A MicroDVD handle.
 * @param num    Frame-rate numerator.
 * @param den    Frame-rate denominator.
 * @return ZN_OK; ZN_NOT_APPLICABLE (nothing changed) when the handle is not
 *         MicroDVD; ZN_BAD_ARGUMENT for a null handle.
 */
TEXTSUBS_API ZNstatus zntextsubs_force_framerate(textsubs_context *handle, uint32_t num, uint32_t den);

/**
 * Gives the header that applies to the handle: its own parsed header for SSA
 * and ASS, Default_header for every other format.
 *
 * @param handle     The handle.
 * @param header_out Receives a pointer owned by the handle (valid until
 *                   close) or to Default_header.
 * @return ZN_OK, or ZN_BAD_ARGUMENT when either pointer is null.
 */
TEXTSUBS_API ZNstatus zntextsubs_get_parsed_header(textsubs_context *handle, textsubs_header **header_out);

/**
 * Moves the position by time, by this rule: the entry before the first one
 * (in index order) that starts at or after time_ms. When that first entry
 * is entry 0, or no entry starts that late, the position is "before the
 * first" (-1), which the next read turns into entry 0 and the next step
 * into entry 0 too. Neither the file nor the text is touched.
 *
 * This is not what is on screen at time_ms. What is on screen is every
 * entry with start_ms <= t < end, where an entry without an end
 * (TEXTSUBS_NO_END_TIME) lasts until the next entry starts. Find those in
 * the index around the seek position: zntextsubs_seek(handle, t + 1) (for t
 * below 0xFFFFFFFF) puts the position on the last entry that starts at or
 * before t (in an index
 * whose starts ascend, as SubStation's always do); a position of -1 means
 * that no entry starts by t when index[0].start_ms > t, and otherwise that
 * every entry does (take the last). From that entry walk back, keeping each
 * entry whose end is after t; an earlier entry may be long, so the walk goes
 * on to entry 0. textsubs::Subtitles::active_at() in textsubs.hpp does this,
 * and docs/host-guide.md ("What is on screen") shows it in C.
 *
 * @param handle  The handle.
 * @param time_ms The time, in ms.
 * @return ZN_OK (also with an empty index), or ZN_BAD_ARGUMENT for a null
 *         handle.
 */
TEXTSUBS_API ZNstatus zntextsubs_seek(textsubs_context *handle, uint32_t time_ms);

/**
 * Steps one entry on (from "before the first" to entry 0).
 *
 * @param handle The handle.
 * @param end_out Receives the new current entry's end time (not its start).
 * @return ZN_OK; ZN_END_OF_DATA at the last entry or with an empty index
 *         (position and *end_out unchanged); ZN_BAD_ARGUMENT when either
 *         pointer is null.
 */
TEXTSUBS_API ZNstatus zntextsubs_next_entry(textsubs_context *handle, uint32_t *end_out);

/**
 * Reads the current entry's raw text from the file into the handle's entry
 * buffer, and hands it out with its times. Reading does not move the
 * position (except from "before the first" to entry 0).
 *
 * The text keeps its markup: SubRip gives its text lines joined by LF,
 * SubStation and MicroDVD the whole line with its fields, SAMI the lines
 * from its "<SYNC Start=" line to the next, joined without separator. A
 * final LF is removed.
 *
 * @param handle        A handle opened on a file.
 * @param raw_entry_out Receives the text pointer (into the handle, valid
 *                      until the next read or the close; render a copy) and
 *                      the times.
 * @return ZN_OK. ZN_END_OF_DATA with an empty text when the index is empty
 *         or a SubRip, SubStation or MicroDVD entry has no text left in the
 *         file; but the last SAMI entry comes with ZN_END_OF_DATA and its
 *         full text, so take an entry whose status is ZN_OK, or
 *         ZN_END_OF_DATA with a non-empty text. ZN_ERROR when the handle has
 *         no file (nothing written) or a SubRip or SAMI entry exceeds
 *         TEXTSUBS_MAX_ENTRY_CHARS (the text holds the lines before);
 *         ZN_OUT_OF_MEMORY when the work buffer cannot be allocated; a
 *         failing ZNSeekFile's or ZNReadLineFile's own status (the times
 *         are filled, the text is what was gathered); ZN_BAD_ARGUMENT when
 *         either pointer is null.
 */
TEXTSUBS_API ZNstatus zntextsubs_get_current_entry(textsubs_context *handle, textsubs_raw_entry *raw_entry_out);

/**
 * Parses a SubStation script header into the handle: [Script Info], the
 * styles and the [Events] "Format:" line, then the embedded fonts. Open does
 * this from the file; a host holding a header in memory opens a handle on
 * file 0 and calls this with the buffer. Each call adds its styles after
 * those already held and overwrites the header fields its text gives. For
 * SAMI the header becomes a copy of Default_header; other formats: nothing.
 *
 * @param handle The handle.
 * @param buffer Header text, lines ending in CR, CR LF or LF (a last line
 *               without a line end is not read), not necessarily
 *               NUL-terminated; only read. Null: read the handle's file
 *               from its start (nothing happens without a file).
 * @param size   Number of bytes at buffer.
 * @return ZN_OK, also for a header with nothing usable; ZN_BAD_ARGUMENT for
 *         a null handle; a failing ZNSeekFile's status.
 */
TEXTSUBS_API ZNstatus zntextsubs_parse_header(textsubs_context *handle, const char *buffer, uint32_t size);

/**
 * Renders one subtitle line: writes its plain text into out and fills line
 * with the line's style, header, placement, movement, fade, wrap style and
 * up to TEXTSUBS_MAX_SEGMENTS styled runs.
 *
 * Before each call clear the line record (memset to 0) and free the runs
 * of the call before; the call sets segment_count to 0 without freeing.
 * After it, free each run's transforms, then the run, with ZNFree.
 *
 * @param handle   The handle: its format chooses the markup rules.
 * @param text     The line, writable and NUL-terminated. It is cut in place
 *                 (terminators at closing braces and brackets), and runs'
 *                 font names may point into it: pass a copy of the raw
 *                 entry text, kept unchanged while the runs are in use.
 *                 Rendering the same text again gives other output.
 *                 A SubStation "Dialogue:" line's text is what follows
 *                 the comma of its Text column when the script's [Events]
 *                 "Format:" line names Text last, else what follows the
 *                 ninth comma; a line without the prefix has eight fields
 *                 before its text.
 * @param out      Receives the output text, NUL-terminated.
 * @param out_size Size of out in bytes, terminator included. A longer
 *                 output is cut to out_size - 1 bytes, and its last run then
 *                 ends at out_size, one past the terminator. Vertical text
 *                 can double the length: 2 * TEXTSUBS_ENTRY_TEXT_SIZE holds
 *                 any entry.
 * @param line     The caller's line record, cleared.
 * @param encoding Encoding to report in line->encoding; 0 means the
 *                 handle's. Character sizes always follow the handle's.
 * @param start_ms The line's start: the base of every absolute time written.
 * @param end_ms   The line's end.
 * @return ZN_OK, also when the line was cut short by a full output buffer,
 *         the run limit or a failed run allocation (whose text stays in the
 *         output without a run); ZN_ERROR when handle, text, out or line is
 *         null or out_size is 0 (nothing written).
 */
TEXTSUBS_API ZNstatus zntextsubs_process_line(textsubs_context *handle, char *text, char *out, uint32_t out_size,
                                              textsubs_line *line, uint32_t encoding, uint32_t start_ms,
                                              uint32_t end_ms);

/**
 * The number of bytes of the character that begins with a byte: 1 for every
 * byte of a single-byte handle; for UTF-8 by the lead byte, not validated
 * (0x00-0x7F 1, 0x80-0xDF 2, 0xE0-0xEF 3, 0xF0-0xFF 4).
 *
 * @param handle The handle, for its encoding.
 * @param byte   The first byte of the character.
 * @return The size, or 38 (ZN_BAD_ARGUMENT's value) for a null handle.
 */
TEXTSUBS_API uint32_t zntextsubs_get_char_size(textsubs_context *handle, uint8_t byte);

/**
 * Gives Default_style, storing the built-in font name into it when its
 * font_name is null.
 *
 * @return &Default_style, shared by all handles.
 */
TEXTSUBS_API textsubs_style *zntextsubs_get_default_style(void);

/**
 * Gives the handle's base style, which the caller may change: every line
 * rendered afterwards starts from it (SubRip and MicroDVD lines keep it,
 * SubStation lines whose Style field names no style of the script too).
 *
 * @param handle The handle.
 * @return A pointer into the handle (valid until close), or null for a null
 *         handle.
 */
TEXTSUBS_API textsubs_style *zntextsubs_get_default_style_ptr(textsubs_context *handle);

/**
 * Gives Default_header.
 *
 * @return &Default_header, shared by all handles.
 */
TEXTSUBS_API textsubs_header *zntextsubs_get_default_header(void);

/* ---- Exported workers ----
 * The steps that open and the renderer call, exported for hosts and tools
 * that drive a step on its own. Most hosts need none of them.
 */

/**
 * Marks every style and event column, and the default style, as absent
 * (-1). Open calls it. Nothing happens for a null handle.
 *
 * @param handle The handle.
 */
TEXTSUBS_API void init_ssa(textsubs_context *handle);

/**
 * Prepares a SAMI handle: nothing to do. Open calls it.
 *
 * @param handle The handle (unused).
 */
TEXTSUBS_API void init_smi(textsubs_context *handle);

/**
 * One pass of the SubStation header scanner (zntextsubs_parse_header() runs
 * pass 0, then pass 1).
 *
 * @param handle The handle.
 * @param text   Header text as for zntextsubs_parse_header(), or null to
 *               read the handle's file from its start.
 * @param size   Number of bytes at text.
 * @param pass   0: script info, styles, event columns and font counting;
 *               nonzero: decode the fonts the first pass found (freeing
 *               those of an earlier parse).
 * @return ZN_OK (also when there is no text and no file);
 *         ZN_BAD_ARGUMENT for a null handle; a failing ZNSeekFile's status.
 */
TEXTSUBS_API ZNstatus parse_ssa_header(textsubs_context *handle, const char *text, uint32_t size, uint8_t pass);

/**
 * The SAMI header: copies Default_header into the handle's header when text
 * is given or the handle has a file.
 *
 * @param handle The handle; null does nothing.
 * @param text   Unused but for the test above.
 * @param size   Unused.
 * @return ZN_OK.
 */
TEXTSUBS_API ZNstatus parse_smi_header(textsubs_context *handle, const char *text, uint32_t size);

/**
 * The style of a SubStation event line: the script style its Style field
 * names (else the script's last style named "Default", else style as it
 * came in), with the line's nonzero margins over the style's. Only the
 * first 512 characters are read. A line without the "Dialogue:" prefix is
 * read with fixed columns (Style third, margins fifth to seventh), which
 * are written into the handle's event_columns.
 *
 * @param handle The handle holding the styles.
 * @param line   The event line; only read.
 * @param style  In: the style to keep when none is named; out: the result.
 * @return ZN_OK, or ZN_ERROR when a pointer is null.
 */
TEXTSUBS_API ZNstatus parse_ssa_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style);

/**
 * The style of a SAMI line: always Default_style.
 *
 * @param handle Unused.
 * @param line   Unused.
 * @param style  Receives a copy of Default_style.
 * @return ZN_OK, or ZN_ERROR when style is null.
 */
TEXTSUBS_API ZNstatus parse_smi_line_parameters(textsubs_context *handle, const char *line, textsubs_style *style);

/**
 * Applies one SubStation override block (the text between "{" and "}") to
 * the run being built in the handle and to the line: attributes, karaoke,
 * transforms, alignment, move, fade, position and wrap style. Unknown tags
 * are ignored.
 *
 * @param handle       The handle; must not be null.
 * @param block        The block text, writable and NUL-terminated; cut in
 *                     place, and font names may point into it.
 * @param line         The line record being rendered.
 * @param in_transform Nonzero while reading the tags inside a "\t(...)".
 * @param start_ms     The line's start (relative tag times are added to it).
 * @param end_ms       The line's end.
 * @return ZN_OK.
 */
TEXTSUBS_API ZNstatus parse_ssa_tags(textsubs_context *handle, char *block, textsubs_line *line, uint8_t in_transform,
                                     uint32_t start_ms, uint32_t end_ms);

/**
 * Applies one HTML-style tag (the text between "<" and ">": "i", "/b",
 * "font color=...") to the run being built in the handle: its flags and
 * primary colour. Unknown tags are ignored.
 *
 * @param handle The handle; must not be null.
 * @param tag    The tag text, NUL-terminated.
 * @param line   Unused.
 * @return ZN_OK.
 */
TEXTSUBS_API ZNstatus parse_srt_tags(textsubs_context *handle, char *tag, textsubs_line *line);

/**
 * Spreads the time of each fill-karaoke syllable (TEXTSUBS_KARAOKE_FILL)
 * that tags cut into several runs over those runs, in proportion to their
 * byte lengths. The renderer calls it at the end of every line.
 *
 * @param handle Unused.
 * @param line   The rendered line; must not be null.
 * @return ZN_OK.
 */
TEXTSUBS_API ZNstatus fix_fill_karaoke(textsubs_context *handle, textsubs_line *line);

/* ---- Version, status and format names ---- */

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

/**
 * The short name of a format code, as hosts print it and read it back:
 * "srt", "ssa", "ass", "microdvd" or "sami".
 *
 * @param format A TEXTSUBS_FORMAT_* code.
 * @return A constant string, or null for any other code.
 */
static inline const char *textsubs_format_name(uint32_t format)
{
    switch (format) {
    case TEXTSUBS_FORMAT_SRT:
        return "srt";
    case TEXTSUBS_FORMAT_SSA:
        return "ssa";
    case TEXTSUBS_FORMAT_ASS:
        return "ass";
    case TEXTSUBS_FORMAT_MICRODVD:
        return "microdvd";
    case TEXTSUBS_FORMAT_SAMI:
        return "sami";
    default:
        return 0;
    }
}

/**
 * Whether a format is a SubStation script (TEXTSUBS_FORMAT_SSA or
 * TEXTSUBS_FORMAT_ASS): the one kind of file with a script header, styles
 * and event lines.
 *
 * @param format A format code.
 * @return 1 for SSA and ASS, 0 for any other code.
 */
static inline int textsubs_format_is_substation(uint32_t format)
{
    return format == TEXTSUBS_FORMAT_SSA || format == TEXTSUBS_FORMAT_ASS;
}

/* ---- Releasing a rendered line ---- */

/**
 * Frees the runs of a rendered line with ZNFree, each run's transform
 * records first, and leaves the line listing none: what a host does after
 * every zntextsubs_process_line(). Counts past the documented maxima and
 * null pointers are not followed.
 *
 * @param line The line record; must not be null.
 */
static inline void textsubs_free_runs(textsubs_line *line)
{
    uint32_t i;
    for (i = 0; i < line->segment_count && i < TEXTSUBS_MAX_SEGMENTS; i++) {
        textsubs_segment *run = line->segments[i];
        uint32_t t;
        if (!run)
            continue;
        for (t = 0; t < run->transform_count && t < TEXTSUBS_MAX_TRANSFORMS; t++) {
            if (run->transforms[t])
                ZNFree(run->transforms[t]);
        }
        ZNFree(run);
    }
    line->segment_count = 0;
}

#ifdef __cplusplus
}
#endif

#endif /* TEXTSUBS_H */
