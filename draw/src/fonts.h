// SPDX-License-Identifier: MIT
// The fonts of a context: faces registered by the host, a script's
// embedded fonts, faces the system lookup found, and the default; the
// chain a run's font name and a missing character go through.
#ifndef TEXTSUBS_DRAW_FONTS_H
#define TEXTSUBS_DRAW_FONTS_H

#include <stdint.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "memory.h"
#include "textsubs_draw.h"

namespace tsdraw {

constexpr size_t FAMILY_SIZE = 64;

// Where a face came from, in the order of the chain.
enum class Origin : uint8_t { host, embedded, system };

struct Face {
    FT_Face ft = nullptr;
    hb_font_t *hb = nullptr; // at a scale of one unit per font unit
    uint8_t *bytes = nullptr;
    char family[FAMILY_SIZE] = {};
    uint32_t flags = 0; // TEXTSUBS_DRAW_FONT_*
    Origin origin = Origin::host;
    uint32_t upem = 1000;
    double em_per_size = 1.0; // em height for a font size of 1 (the SubStation convention)
    double ascent_share = 0.8; // ascent / (ascent + descent)
};

// The face and the synthesis a run needs to look bold or italic.
struct FaceChoice {
    int32_t face = -1;
    bool embolden = false;
    bool slant = false;
};

class Fonts {
  public:
    ~Fonts();
    bool start(); // the FreeType library, through the platform's memory
    FT_Library library() const { return library_; }

    // Takes bytes (allocated with allocate()) whatever the outcome.
    ZNstatus add(uint8_t *bytes, size_t size, const char *family, uint32_t flags, Origin origin);
    // Registers the handle's embedded fonts once per distinct font; false
    // when memory ran short (those fonts are tried again next time).
    bool add_embedded(const textsubs_header &header);
    void set_default(const char *family);
    bool set_system(bool on);
    // Bumped whenever the chain changes, so that cached lines drawn with
    // another chain are not reused.
    uint32_t generation() const { return generation_; }

    // The face for a run's font name and flags (TEXTSUBS_STYLE_FLAG_*).
    FaceChoice choose(const char *name, uint32_t style_flags);
    // A face that has codepoint, along the chain, or -1.
    int32_t fallback(uint32_t codepoint, uint32_t style_flags);
    const Face &face(int32_t i) const { return faces_[i]; }
    uint32_t face_count() const { return count_; }

  private:
    int32_t find_family(const char *name, uint32_t want, Origin origin) const;
    int32_t system_face(const char *name, uint32_t codepoint, uint32_t style_flags);
    int32_t default_face(uint32_t style_flags);

    FT_Library library_ = nullptr;
    FT_MemoryRec_ memory_ = {};
    Face faces_[TEXTSUBS_DRAW_MAX_FONTS];
    uint32_t count_ = 0;
    char default_family_[FAMILY_SIZE] = {};
    bool system_ = false;
    void *system_state_ = nullptr;
    uint32_t generation_ = 1;
    // Embedded fonts already registered, by their bytes' identity.
    struct Seen {
        const uint8_t *data;
        uint32_t size;
        uint32_t digest;
    };
    Array<Seen> seen_;
    // System lookups already made: a name or codepoint, and the face found.
    struct Lookup {
        char name[FAMILY_SIZE];
        uint32_t codepoint;
        uint32_t flags;
        int32_t face;
    };
    Array<Lookup> lookups_;
};

} // namespace tsdraw

#endif
