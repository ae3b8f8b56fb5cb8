// SPDX-License-Identifier: MIT
// The system font lookup through fontconfig.
#include <fontconfig/fontconfig.h>
#include <string.h>
#include <strings.h>

#include "system_fonts.h"

namespace tsdraw {

// Asks fontconfig for the nearest outline face, then accepts it only if it passes checks against
// the request. The first lookup loads a configuration into the caller's *state, later lookups
// reuse it, and system_fonts_close() destroys it. Path and index are written only when a face is
// accepted.
bool system_fonts_available() { return true; }

void system_fonts_close(void *state)
{
    if (state)
        FcConfigDestroy(static_cast<FcConfig *>(state));
}

bool system_font_file(void **state, const char *family, uint32_t codepoint, bool bold, bool italic, bool exact,
                      char *path, size_t path_size, int *index)
{
    // A failed load leaves *state null, so the next call tries again.
    if (!*state)
        *state = FcInitLoadConfigAndFonts();
    FcConfig *config = static_cast<FcConfig *>(*state);
    if (!config)
        return false;
    FcPattern *pattern = FcPatternCreate();
    bool found = false;
    if (pattern) {
        if (family)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
        FcCharSet *chars = nullptr;
        if (codepoint) {
            chars = FcCharSetCreate();
            if (chars) {
                FcCharSetAddChar(chars, codepoint);
                FcPatternAddCharSet(pattern, FC_CHARSET, chars);
            }
        }
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        // The match is the nearest face, which may lack the family or the codepoint, hence the
        // checks below.
        FcPattern *match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8 *file = nullptr, *matched_family = nullptr;
            FcCharSet *have = nullptr;
            int face_index = 0;
            const bool named = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
            FcPatternGetInteger(match, FC_INDEX, 0, &face_index);
            // Leaves room for the terminator: with a path_size of 256, 255 characters fit and 256
            // are refused.
            bool fits = named && strlen(reinterpret_cast<char *>(file)) < path_size;
            if (fits && exact && family) {
                fits = false;
                // A face can carry several family names; one equal to family, ignoring case, is
                // enough.
                for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matched_family) == FcResultMatch; i++)
                    fits = fits || strcasecmp(reinterpret_cast<char *>(matched_family), family) == 0;
            }
            if (fits && codepoint)
                fits = FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch &&
                       FcCharSetHasChar(have, codepoint);
            if (fits) {
                // file points into match, so it must be copied before match is destroyed.
                strcpy(path, reinterpret_cast<char *>(file));
                *index = face_index;
                found = true;
            }
            FcPatternDestroy(match);
        }
        // The pattern holds its own reference to the set; this drops ours.
        if (chars)
            FcCharSetDestroy(chars);
        FcPatternDestroy(pattern);
    }
    return found;
}

} // namespace tsdraw
