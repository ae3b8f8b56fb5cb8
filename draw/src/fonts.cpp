// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <stdio.h>
#include <string.h>

#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <initializer_list>

#include "system_fonts.h"

namespace tsdraw {

namespace {

// FreeType modules every font needs (the font formats taken, the rasteriser).
constexpr const char *REQUIRED_MODULES[] = {"sfnt", "truetype", "cff", "smooth"};

// A size of zero or below gives null, which FreeType treats as a failed allocation.
void *ft_alloc(FT_Memory, long size) { return size > 0 ? allocate(size_t(size)) : nullptr; }
void ft_free(FT_Memory, void *block) { release(block); }
// Resizes by allocating, copying and releasing. The new block is obtained first: when that fails,
// null is returned with the old block untouched, and FreeType still owns it and frees it later.
void *ft_realloc(FT_Memory, long cur_size, long new_size, void *block)
{
    void *fresh = new_size > 0 ? allocate(size_t(new_size)) : nullptr;
    if (!fresh)
        return nullptr;
    if (block) {
        memcpy(fresh, block, size_t(cur_size < new_size ? cur_size : new_size));
        release(block);
    }
    return fresh;
}

// Folds ASCII letters only, so the result does not depend on the locale; other bytes compare as
// they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool same_name(const char *a, const char *b)
{
    for (; *a && *b; a++, b++) {
        if (lower(*a) != lower(*b))
            return false;
    }
    // At least one name has ended here, so this holds only when both have: "Arial" against "Arial
    // Black" compares the terminator with a space and fails.
    return *a == *b;
}

// Cuts the name to 63 bytes and always terminates it. Null becomes the empty name, which
// default_face() reads as no default set.
void copy_name(char (&to)[FAMILY_SIZE], const char *from)
{
    size_t n = from ? strlen(from) : 0;
    if (n >= FAMILY_SIZE)
        n = FAMILY_SIZE - 1;
    if (n)
        memcpy(to, from, n);
    to[n] = '\0';
}

// The font name a run asks for, without the '@' of vertical fonts.
const char *bare_name(const char *name)
{
    if (!name)
        return "";
    return name[0] == '@' ? name + 1 : name;
}

// Hashes the size plus at most 256 bytes from each end, so the cost stays the same for a font of
// many megabytes. Below 256 bytes both loops cover the whole data. add_embedded() compares it
// together with address and size, so that a buffer reused for another font can be told apart.
uint32_t digest(const uint8_t *data, uint32_t size)
{
    uint32_t h = 2166136261u ^ size;
    const uint32_t n = size < 256 ? size : 256;
    for (uint32_t i = 0; i < n; i++)
        h = (h ^ data[i]) * 16777619u;
    for (uint32_t i = size - n; i < size; i++)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

// The SubStation size convention: the Windows ascent plus descent is the
// font size; without them the ascender and descender.
void read_metrics(Face &face)
{
    const FT_Face ft = face.ft;
    // An em size outside 16 to 16384 is replaced by 1000, which keeps the divisions below and the
    // HarfBuzz scale in add() away from zero.
    face.upem = ft->units_per_EM >= 16 && ft->units_per_EM <= 16384 ? ft->units_per_EM : 1000;
    double ascent = 0, descent = 0;
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // Each branch leaves ascent + descent above zero, which the two divisions at the end need. The
    // Windows descent counts downwards as a positive number, while FreeType's descender is
    // normally negative, hence the sign change in the second branch.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else if (ft->ascender - ft->descender > 0) {
        ascent = ft->ascender;
        descent = -double(ft->descender);
    } else {
        ascent = face.upem * 0.8;
        descent = face.upem * 0.2;
    }
    // With 1000 units per em, ascent 900 and descent 300, a font size of 1 gives an em of 1000 /
    // 1200 = 0.83, and the ascent takes 900 / 1200 = 0.75 of the height.
    face.em_per_size = face.upem / (ascent + descent);
    face.ascent_share = ascent / (ascent + descent);
}

} // namespace

Fonts::~Fonts()
{
    // The FreeType face and the HarfBuzz blob both read straight from bytes, so the bytes go last,
    // and the library only after all its faces.
    for (uint32_t i = 0; i < count_; i++) {
        hb_font_destroy(faces_[i].hb);
        FT_Done_Face(faces_[i].ft);
        release(faces_[i].bytes);
    }
    if (library_)
        FT_Done_Library(library_);
    system_fonts_close(system_state_);
}

bool Fonts::start()
{
    // FT_New_Library() rather than FT_Init_FreeType(), because only the former takes a custom
    // allocator; it registers no modules, so they are added below. The library keeps a pointer to
    // memory_, which therefore has to outlive it. After a failure here the destructor still cleans
    // up.
    memory_.user = nullptr;
    memory_.alloc = ft_alloc;
    memory_.free = ft_free;
    memory_.realloc = ft_realloc;
    if (FT_New_Library(&memory_, &library_))
        return false;
    // A module that could not get its memory is left out without a word:
    // without these no font would load.
    FT_Add_Default_Modules(library_);
    for (const char *module : REQUIRED_MODULES) {
        if (!FT_Get_Module(library_, module))
            return false;
    }
    system_ = system_fonts_available();
    return true;
}

// Fills the slot at count_ and raises count_ only once everything has succeeded, so a failed font
// leaves no trace and the next one takes the same slot. On every failing path the bytes are
// released here, as the caller has given them up.
ZNstatus Fonts::add(uint8_t *bytes, size_t size, const char *family, uint32_t flags, Origin origin)
{
    if (count_ >= TEXTSUBS_DRAW_MAX_FONTS) {
        release(bytes);
        return ZN_BAD_ARGUMENT;
    }
    Face &face = faces_[count_];
    face = Face();
    // Running out of memory is reported apart from a font that cannot be read, because
    // add_embedded() retries the first and gives up on the second.
    if (const FT_Error error = FT_New_Memory_Face(library_, bytes, FT_Long(size), 0, &face.ft)) {
        release(bytes);
        face = Face();
        return error == FT_Err_Out_Of_Memory ? ZN_OUT_OF_MEMORY : ZN_ERROR;
    }
    if (!FT_IS_SCALABLE(face.ft) || face.ft->num_glyphs <= 0) {
        FT_Done_Face(face.ft);
        release(bytes);
        face = Face();
        return ZN_ERROR;
    }
    face.bytes = bytes;
    // The blob refers to the bytes without copying them and gets no destroy callback; the Face
    // remains their owner. hb_font keeps its own reference to the face, and the face to the blob,
    // so the local references can be dropped at once.
    hb_blob_t *blob = hb_blob_create(reinterpret_cast<const char *>(bytes), unsigned(size), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t *hb_face = hb_face_create(blob, 0);
    face.hb = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_blob_destroy(blob);
    // Has to come before the scale is set, since it is what fills in upem.
    read_metrics(face);
    hb_font_set_scale(face.hb, int(face.upem), int(face.upem));
    copy_name(face.family, family ? family : face.ft->family_name);
    // The style comes from the font itself for embedded and system faces, and for a host face
    // given neither family nor flags. A host that names a family but passes flags 0 is taken at
    // its word: the face counts as regular.
    if (origin != Origin::host || flags == 0) {
        const bool bold = face.ft->style_flags & FT_STYLE_FLAG_BOLD, italic = face.ft->style_flags & FT_STYLE_FLAG_ITALIC;
        if (origin != Origin::host || !family)
            flags = (bold ? TEXTSUBS_DRAW_FONT_BOLD : 0) | (italic ? TEXTSUBS_DRAW_FONT_ITALIC : 0);
    }
    face.flags = flags & (TEXTSUBS_DRAW_FONT_BOLD | TEXTSUBS_DRAW_FONT_ITALIC);
    face.origin = origin;
    count_++;
    // The generation is part of every line key in frame.cpp, so lines drawn before this face
    // existed are no longer found in the cache.
    generation_++;
    return ZN_OK;
}

bool Fonts::add_embedded(const textsubs_header &header)
{
    bool fine = true;
    const uint32_t n = header.font_count < TEXTSUBS_MAX_FONTS ? header.font_count : TEXTSUBS_MAX_FONTS;
    for (uint32_t i = 0; i < n; i++) {
        const textsubs_font &font = header.fonts[i];
        if (!font.data || font.size == 0 || font.size > TEXTSUBS_DRAW_MAX_FONT_BYTES)
            continue;
        const Seen seen = {font.data, font.size, digest(font.data, font.size)};
        bool known = false;
        for (const Seen &s : seen_)
            known = known || (s.data == seen.data && s.size == seen.size && s.digest == seen.digest);
        if (known)
            continue;
        // A font that met an allocation failure is not marked seen: the
        // next frame tries it again.
        uint8_t *copy = seen_.reserve(seen_.size() + 1) ? static_cast<uint8_t *>(allocate(font.size)) : nullptr;
        if (!copy) {
            fine = false;
            continue;
        }
        memcpy(copy, font.data, font.size);
        // Only a lack of memory leads to a retry. A font refused for another reason, such as
        // broken data or a full table, falls through and is marked seen, so it is not parsed again
        // on every frame.
        if (add(copy, font.size, nullptr, 0, Origin::embedded) == ZN_OUT_OF_MEMORY) {
            fine = false;
            continue;
        }
        // Cannot fail: room for the entry was reserved before the font was copied.
        seen_.push(seen);
    }
    return fine;
}

void Fonts::set_default(const char *family)
{
    copy_name(default_family_, family);
    generation_++;
}

bool Fonts::set_system(bool on)
{
    if (on && !system_fonts_available())
        return false;
    if (system_ != on)
        generation_++;
    system_ = on;
    return true;
}

// Scores the faces of one origin and returns the lowest, or -1. If bold is wanted, a regular face
// scores 2, a bold italic one 10 and an italic one 12. If bold italic is wanted, bold alone scores
// 1 and beats italic alone with 2. On a tie the face registered first wins.
int32_t Fonts::find_family(const char *name, uint32_t want, Origin origin) const
{
    int32_t best = -1;
    int best_score = 99;
    for (uint32_t i = 0; i < count_; i++) {
        const Face &f = faces_[i];
        if (f.origin != origin || !same_name(f.family, name))
            continue;
        // A face bolder or more slanted than asked cannot be undone; one
        // less so can be synthesised.
        const uint32_t extra = f.flags & ~want, missing = want & ~f.flags;
        const int score = (extra ? 10 : 0) + (missing & TEXTSUBS_DRAW_FONT_BOLD ? 2 : 0) +
                          (missing & TEXTSUBS_DRAW_FONT_ITALIC ? 1 : 0);
        if (score < best_score) {
            best = int32_t(i);
            best_score = score;
        }
    }
    return best;
}

// Answers from lookups_ when the same name, codepoint and style were asked for before; a miss is
// remembered as -1 too, so the system is not searched again for it. Otherwise the file found is
// read whole and registered through add().
int32_t Fonts::system_face(const char *name, uint32_t codepoint, uint32_t style_flags)
{
    if (!system_)
        return -1;
    Lookup key = {};
    copy_name(key.name, name);
    key.codepoint = codepoint;
    key.flags = style_flags & (TEXTSUBS_STYLE_FLAG_BOLD | TEXTSUBS_STYLE_FLAG_ITALIC);
    for (const Lookup &l : lookups_) {
        if (l.codepoint == key.codepoint && l.flags == key.flags && strcmp(l.name, key.name) == 0)
            return l.face;
    }
    key.face = -1;
    char path[4096];
    int index = 0;
    const bool bold = key.flags & TEXTSUBS_STYLE_FLAG_BOLD, italic = key.flags & TEXTSUBS_STYLE_FLAG_ITALIC;
    if (system_font_file(&system_state_, name && name[0] ? name : nullptr, codepoint, bold, italic,
                         codepoint == 0, path, sizeof path, &index)) {
        FILE *file = fopen(path, "rb");
        uint8_t *bytes = nullptr;
        long size = 0;
        if (file && fseek(file, 0, SEEK_END) == 0 && (size = ftell(file)) > 0 &&
            size <= long(TEXTSUBS_DRAW_MAX_FONT_BYTES) && fseek(file, 0, SEEK_SET) == 0 &&
            (bytes = static_cast<uint8_t *>(allocate(size_t(size)))) && fread(bytes, 1, size_t(size), file) == size_t(size)) {
            const uint32_t before = count_;
            add(bytes, size_t(size), nullptr, 0, Origin::system);
            // add() has taken the bytes whatever its result, so the release() below must not see
            // them again.
            bytes = nullptr;
            // A raised count is the sign of success, and the new face then sits at the old count.
            if (count_ > before)
                key.face = int32_t(before);
        }
        release(bytes);
        if (file)
            fclose(file);
    }
    lookups_.push(key);
    return key.face;
}

int32_t Fonts::default_face(uint32_t style_flags)
{
    // The style flags of a script and the flags of a face are separate sets of constants, so they
    // are translated before find_family() compares them.
    const uint32_t want = (style_flags & TEXTSUBS_STYLE_FLAG_BOLD ? TEXTSUBS_DRAW_FONT_BOLD : 0) |
                          (style_flags & TEXTSUBS_STYLE_FLAG_ITALIC ? TEXTSUBS_DRAW_FONT_ITALIC : 0);
    if (default_family_[0]) {
        for (Origin origin : {Origin::host, Origin::embedded, Origin::system}) {
            const int32_t f = find_family(default_family_, want, origin);
            if (f >= 0)
                return f;
        }
        const int32_t f = system_face(default_family_, 0, style_flags);
        if (f >= 0)
            return f;
    }
    return -1;
}

// Tries in turn the named family among host, embedded and system fonts, the default family, the
// system's own choice, and finally the first face not from the system. The face stays -1 only if
// all of these fail.
FaceChoice Fonts::choose(const char *font_name, uint32_t style_flags)
{
    const char *name = bare_name(font_name);
    const uint32_t want = (style_flags & TEXTSUBS_STYLE_FLAG_BOLD ? TEXTSUBS_DRAW_FONT_BOLD : 0) |
                          (style_flags & TEXTSUBS_STYLE_FLAG_ITALIC ? TEXTSUBS_DRAW_FONT_ITALIC : 0);
    int32_t f = find_family(name, want, Origin::host);
    if (f < 0)
        f = find_family(name, want, Origin::embedded);
    if (f < 0 && name[0])
        f = system_face(name, 0, style_flags);
    if (f < 0)
        f = default_face(style_flags);
    if (f < 0 && system_) {
        // No default named: what the system gives for the name, else sans.
        f = system_face(nullptr, 0, style_flags);
    }
    for (uint32_t i = 0; f < 0 && i < count_; i++) {
        if (faces_[i].origin != Origin::system)
            f = int32_t(i);
    }
    FaceChoice choice;
    choice.face = f;
    if (f >= 0) {
        // Synthesis is asked for only where the chosen face lacks a wanted style; a face that is
        // already bold is not emboldened twice.
        choice.embolden = (want & TEXTSUBS_DRAW_FONT_BOLD) && !(faces_[f].flags & TEXTSUBS_DRAW_FONT_BOLD);
        choice.slant = (want & TEXTSUBS_DRAW_FONT_ITALIC) && !(faces_[f].flags & TEXTSUBS_DRAW_FONT_ITALIC);
    }
    return choice;
}

int32_t Fonts::fallback(uint32_t codepoint, uint32_t style_flags)
{
    // Character index 0 means the face has no glyph for the codepoint. Registered fonts are
    // searched first, so the system is asked only for characters none of them covers.
    for (Origin origin : {Origin::host, Origin::embedded}) {
        for (uint32_t i = 0; i < count_; i++) {
            if (faces_[i].origin == origin && FT_Get_Char_Index(faces_[i].ft, codepoint))
                return int32_t(i);
        }
    }
    const int32_t f = system_face(nullptr, codepoint, style_flags);
    if (f >= 0)
        return f;
    const int32_t d = default_face(style_flags);
    // The default face counts only if it has the character, unlike in choose(), where any face is
    // better than none.
    return d >= 0 && FT_Get_Char_Index(faces_[d].ft, codepoint) ? d : -1;
}

} // namespace tsdraw
