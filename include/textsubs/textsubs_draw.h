/* SPDX-License-Identifier: MIT */
/**
 * @file textsubs_draw.h
 * @brief textsubs_draw: the rendered lines of textsubs drawn into pixels.
 *
 * The companion library libtextsubs_draw takes what a host of textsubs
 * already has (the handle, the line records and output texts that
 * zntextsubs_process_line() wrote, and the time) and draws the lines on
 * screen at that time: shaped text with its outline, shadow or opaque box,
 * the karaoke sweep, fades, movement, rotation and transforms, placed in the
 * frame and moved apart where lines collide.
 *
 * It gives the frame in two forms:
 * 1. an image list (textsubs_draw_images): for each layer of each line an
 *    8-bit coverage bitmap with its colour, position and size, back to
 *    front, which overlay planes and compositors take as they are;
 * 2. that list blended into the caller's RGBA frame
 *    (textsubs_draw_blend()), with straight or premultiplied alpha.
 *
 * A host calls, in this order: textsubs_draw_new(); font set-up
 * (textsubs_draw_add_font_file(), textsubs_draw_add_font_memory(),
 * textsubs_draw_set_default_font(), textsubs_draw_use_system_fonts());
 * textsubs_draw_set_frame(); then for every frame textsubs_draw_lines() and
 * optionally textsubs_draw_blend(); textsubs_draw_free() last.
 *
 * Fonts: a run's font name is looked up, case-insensitively, among the
 * families the host registered, then among the script's embedded fonts
 * (registered by the family names inside them, from the handle the first
 * time it is drawn), then through the system's font configuration when the
 * library is built with it and system fonts are on, then the default font.
 * A character the chosen face lacks is looked for along the same chain. A
 * bold or italic face that is not there is synthesised from the regular
 * one (emboldened outline, slanted outline). A font that does not load is
 * skipped; text without any usable font draws nothing.
 *
 * Sizes follow the SubStation convention: a font size of N script pixels
 * makes the font's Windows ascent plus descent (its OS/2 usWinAscent +
 * usWinDescent, else its ascender minus descender) N pixels tall, in script
 * pixels scaled by frame height / script height. Kerning is off.
 *
 * Hostile input is bounded: font bytes are handed to FreeType as
 * untrusted, and the drawing clamps what a line asks for to the
 * TEXTSUBS_DRAW_MAX_* limits below, in frame pixels after scaling, so that
 * the memory and time of a frame stay bounded. Bitmaps are cut to the
 * frame, and glyphs wholly outside it are not rasterised.
 *
 * Memory comes from ZNMalloc (the platform's), FreeType's included; the
 * shaping and bidi libraries use the C library's allocator. Every failed
 * allocation gives ZN_OUT_OF_MEMORY with a usable (possibly shorter) list.
 * Nothing throws.
 *
 * Threads: a context is used by one thread at a time; contexts are
 * independent of one another.
 *
 * This header compiles as C99 and as C++, with textsubs.h beside it.
 */
#ifndef TEXTSUBS_DRAW_H
#define TEXTSUBS_DRAW_H

#include <stdint.h>

#include "textsubs.h"

/** Marks the drawing library's exported names (default visibility). */
#if defined(_WIN32)
#define TEXTSUBS_DRAW_API
#elif defined(__GNUC__) || defined(__clang__)
#define TEXTSUBS_DRAW_API __attribute__((visibility("default")))
#else
#define TEXTSUBS_DRAW_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Image kinds (textsubs_draw_image::kind) ---- */

/** The shadow: glyphs with their outline (or the box), offset by the shadow depth, in the back colour. */
#define TEXTSUBS_DRAW_SHADOW 1u
/** The outline: the glyphs stroked by the border width, in the outline colour. */
#define TEXTSUBS_DRAW_OUTLINE 2u
/** The opaque box of border style 3 behind the text, in the outline colour. */
#define TEXTSUBS_DRAW_BOX 3u
/** The glyphs' fill in the primary colour (karaoke: the part already reached). */
#define TEXTSUBS_DRAW_FILL 4u
/** The part of a karaoke fill not yet reached, in the secondary colour. */
#define TEXTSUBS_DRAW_KARAOKE 5u

/* ---- Alpha forms of a frame (textsubs_draw_blend()) ---- */

/** RGBA with straight alpha: colour channels are not multiplied by A. */
#define TEXTSUBS_DRAW_STRAIGHT 1u
/** RGBA with premultiplied alpha: colour channels are already multiplied by A. */
#define TEXTSUBS_DRAW_PREMULTIPLIED 2u

/* ---- Font flags (textsubs_draw_add_font_file(), textsubs_draw_add_font_memory()) ---- */

/** The face is the bold member of its family. */
#define TEXTSUBS_DRAW_FONT_BOLD 1u
/** The face is the italic member of its family. */
#define TEXTSUBS_DRAW_FONT_ITALIC 2u

/* ---- Limits ----
 * A line asking for more is drawn clamped to these (frame pixels, after the
 * script-to-frame scale).
 */

/** Largest frame, in pixels, each side; textsubs_draw_set_frame() refuses more. */
#define TEXTSUBS_DRAW_MAX_FRAME 8192u
/** Largest font size (the ascent plus descent) drawn, in frame pixels. */
#define TEXTSUBS_DRAW_MAX_FONT_PX 1024u
/** Largest horizontal or vertical text scale drawn, in percent. */
#define TEXTSUBS_DRAW_MAX_SCALE 1000u
/** Largest border width drawn, in frame pixels. */
#define TEXTSUBS_DRAW_MAX_BORDER_PX 128u
/** Largest shadow depth drawn, in frame pixels. */
#define TEXTSUBS_DRAW_MAX_SHADOW_PX 1024u
/** Largest character spacing drawn, in frame pixels (either sign). */
#define TEXTSUBS_DRAW_MAX_SPACING_PX 1024u
/** Most glyphs of one line that are drawn; the rest of the line is left out. */
#define TEXTSUBS_DRAW_MAX_GLYPHS 4096u
/** Largest font file or memory that is registered, in bytes. */
#define TEXTSUBS_DRAW_MAX_FONT_BYTES (64u * 1024u * 1024u)
/** Most fonts a context registers (host fonts and embedded ones together). */
#define TEXTSUBS_DRAW_MAX_FONTS 256u
/** The cache cap of a new context, in bytes (textsubs_draw_set_cache_limit()). */
#define TEXTSUBS_DRAW_DEFAULT_CACHE_BYTES (16u * 1024u * 1024u)

/* ---- Records ---- */

/** A drawing context: fonts, caches and the last image list. Opaque. */
typedef struct textsubs_draw textsubs_draw;

/**
 * One line to draw: a record and output text from zntextsubs_process_line(),
 * unchanged since (font names of runs may point into the text the renderer
 * cut, which must be unchanged too).
 */
typedef struct textsubs_draw_line {
    const textsubs_line *line; /**< The rendered line record; only read. */
    const char *text; /**< Its output text, in the line's encoding; only read. */
    uint32_t text_size; /**< Bytes of text, without the terminator; clipped to the runs' extent. */
    /** @{ */
    /** The entry's start and end (ms); a line is drawn whatever t is, and these order collisions. */
    uint32_t start_ms;
    uint32_t end_ms;
    /** @} */
    /** The event's Layer: higher layers are drawn over lower ones; lines collide only within a layer. */
    int32_t layer;
} textsubs_draw_line;

/**
 * One image of the list: an 8-bit coverage bitmap to paint in one colour.
 * The bitmap belongs to the context and stays valid until the next
 * textsubs_draw_lines() or textsubs_draw_free() on it.
 */
typedef struct textsubs_draw_image {
    /** Coverage, 0 (none) to 255 (full), row by row from the top; width bytes of each row are valid. */
    const uint8_t *coverage;
    /** @{ */
    uint32_t width; /**< Size in pixels, at least 1 each; the image lies wholly inside the frame. */
    uint32_t height;
    /** @} */
    uint32_t stride; /**< Bytes from one row to the next, at least width. */
    /** @{ */
    int32_t x; /**< The top-left pixel's place in the frame, from its top-left corner. */
    int32_t y;
    /** @} */
    /** 0xAARRGGBB, AA the opacity (255 opaque), with the line's fade and alpha level applied. */
    uint32_t colour;
    uint32_t kind; /**< TEXTSUBS_DRAW_SHADOW, _OUTLINE, _BOX, _FILL or _KARAOKE. */
} textsubs_draw_image;

/** The frame as images, back to front (paint them in this order). */
typedef struct textsubs_draw_images {
    const textsubs_draw_image *images; /**< count images, owned by the context; null when count is 0. */
    uint32_t count; /**< Number of images. */
    /**
     * 0 when the list equals the list of the call before (same bitmaps, places and colours), so a host can
     * keep its frame; 1 otherwise.
     */
    uint32_t changed;
} textsubs_draw_images;

/* ---- Context ---- */

/**
 * Makes a drawing context: no fonts but the system's (when built with
 * them), a 1280 x 720 frame, the default cache cap.
 *
 * @param context_out Receives the context, or null on failure.
 * @return ZN_OK; ZN_BAD_ARGUMENT for a null pointer; ZN_OUT_OF_MEMORY; ZN_ERROR when FreeType does not start.
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_new(textsubs_draw **context_out);

/**
 * Frees a context with its fonts, caches and image list.
 *
 * @param context The context, or null (nothing happens).
 */
TEXTSUBS_DRAW_API void textsubs_draw_free(textsubs_draw *context);

/* ---- Fonts ---- */

/**
 * Registers a font file under a family name. The file is read into memory
 * once (at most TEXTSUBS_DRAW_MAX_FONT_BYTES) and parsed by FreeType; a
 * collection registers its first face.
 *
 * @param context The context.
 * @param family  Family name runs ask for (matched case-insensitively), or
 *                null for the family name inside the font.
 * @param flags   TEXTSUBS_DRAW_FONT_BOLD and/or TEXTSUBS_DRAW_FONT_ITALIC:
 *                which member of the family the face is.
 * @param path    The file's path.
 * @return ZN_OK; ZN_ERROR when the file cannot be read or is no font
 *         (nothing registered); ZN_OUT_OF_MEMORY; ZN_BAD_ARGUMENT for a null
 *         context or path, or a full font table.
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_add_font_file(textsubs_draw *context, const char *family, uint32_t flags,
                                                       const char *path);

/**
 * Registers a font held in memory, as textsubs_draw_add_font_file() does a
 * file. The bytes are copied.
 *
 * @param context The context.
 * @param family  Family name, or null for the one inside the font.
 * @param flags   TEXTSUBS_DRAW_FONT_* bits.
 * @param data    The font's bytes; only read.
 * @param size    Number of bytes, at most TEXTSUBS_DRAW_MAX_FONT_BYTES.
 * @return As textsubs_draw_add_font_file().
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_add_font_memory(textsubs_draw *context, const char *family, uint32_t flags,
                                                         const uint8_t *data, uint32_t size);

/**
 * Names the default font: the last link of the font chain, used for a run
 * whose font is found nowhere else and for characters no other font has.
 *
 * @param context The context.
 * @param family  A family registered with the context (or, with system
 *                fonts on, one the system knows); null clears it.
 * @return ZN_OK (also before the family is registered: it is looked up when
 *         drawing); ZN_BAD_ARGUMENT for a null context.
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_set_default_font(textsubs_draw *context, const char *family);

/**
 * Turns the system font lookup on or off (on in a new context when the
 * library is built with it). Off, a frame depends only on the fonts the
 * host and the script give, and is the same on every machine.
 *
 * @param context The context.
 * @param on      Nonzero: use the system's fonts.
 * @return ZN_OK; ZN_NOT_APPLICABLE when the library is built without
 *         system font lookup and on is nonzero (it stays off);
 *         ZN_BAD_ARGUMENT for a null context.
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_use_system_fonts(textsubs_draw *context, int on);

/* ---- Frame and caches ---- */

/**
 * Sets the size of the frame that lines are drawn into. Script coordinates
 * (the script's frame, textsubs_draw_script_frame()) are stretched to it on
 * each axis.
 *
 * @param context The context.
 * @param width   Frame width in pixels, 1 to TEXTSUBS_DRAW_MAX_FRAME.
 * @param height  Frame height in pixels, 1 to TEXTSUBS_DRAW_MAX_FRAME.
 * @return ZN_OK; ZN_BAD_ARGUMENT for a null context or a size out of range
 *         (the frame is unchanged).
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_set_frame(textsubs_draw *context, uint32_t width, uint32_t height);

/**
 * The script's own frame, which its coordinates refer to: PlayResX x
 * PlayResY; PlayResY alone gives a width at 4:3; a script without PlayResY
 * and every other format give 1280 x 720 (the frame the library's default
 * style is made for).
 *
 * @param handle     The handle.
 * @param width_out  Receives the width.
 * @param height_out Receives the height.
 * @return ZN_OK, or ZN_BAD_ARGUMENT when a pointer is null.
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_script_frame(const textsubs_context *handle, uint32_t *width_out,
                                                      uint32_t *height_out);

/**
 * Caps the memory the caches hold (shaped text, glyph outlines, glyph and
 * line bitmaps): past it, the entries used longest ago are dropped. The
 * bitmaps of the current image list are kept whatever the cap.
 *
 * @param context The context.
 * @param bytes   The cap; 0 keeps nothing between frames.
 * @return ZN_OK, or ZN_BAD_ARGUMENT for a null context.
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_set_cache_limit(textsubs_draw *context, uint64_t bytes);

/* ---- Drawing ---- */

/**
 * Draws the lines on screen at a time into the context's image list.
 *
 * The handle gives the script's frame, styles, collisions setting and
 * embedded fonts (registered the first time it is drawn). Each line is
 * placed by its alignment, margins, \\pos or \\move at t, faded at t, its
 * runs drawn with their transforms at t and their karaoke at t; lines of
 * one layer that would overlap are moved apart (the later, by start, away
 * from the earlier: upwards for bottom-aligned lines, downwards otherwise;
 * the reverse with the collisions setting "Reverse"), except lines placed
 * by \\pos or \\move.
 *
 * @param context    The context.
 * @param handle     The handle the lines were rendered with; only read.
 * @param lines      The lines, any order; only read. May be null when
 *                   line_count is 0.
 * @param line_count Number of lines.
 * @param time_ms    The time t, in ms.
 * @param images_out Receives the image list, valid until the next call or
 *                   textsubs_draw_free().
 * @return ZN_OK; ZN_OUT_OF_MEMORY when some of the frame could not be drawn
 *         (the list holds what was); ZN_BAD_ARGUMENT for a null context,
 *         handle or images_out, or null lines with a nonzero count (the
 *         list is then empty).
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_lines(textsubs_draw *context, const textsubs_context *handle,
                                               const textsubs_draw_line *lines, uint32_t line_count,
                                               uint32_t time_ms, textsubs_draw_images *images_out);

/**
 * Paints an image list over an RGBA frame (bytes R, G, B, A per pixel),
 * source-over, in list order. Images (or parts) outside the frame are left
 * out, so a list drawn for one size can be blended into another.
 *
 * @param images The list, as textsubs_draw_lines() gave it.
 * @param pixels The frame's first row.
 * @param width  Frame width in pixels.
 * @param height Frame height in pixels.
 * @param stride Bytes from one row to the next, at least 4 * width (any
 *               value from there, odd ones included).
 * @param alpha  TEXTSUBS_DRAW_STRAIGHT or TEXTSUBS_DRAW_PREMULTIPLIED: the
 *               frame's form, kept.
 * @return ZN_OK; ZN_BAD_ARGUMENT for a null pointer (with a nonzero size),
 *         a stride below 4 * width, or another alpha code (nothing painted).
 */
TEXTSUBS_DRAW_API ZNstatus textsubs_draw_blend(const textsubs_draw_images *images, uint8_t *pixels, uint32_t width,
                                               uint32_t height, uint32_t stride, uint32_t alpha);

#ifdef __cplusplus
}
#endif

#endif /* TEXTSUBS_DRAW_H */
