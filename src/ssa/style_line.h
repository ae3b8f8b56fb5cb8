// SPDX-License-Identifier: MIT
// The styles section: its "Format:" line names the columns, and each
// "Style:" line becomes one style of the handle.
#ifndef TEXTSUBS_SSA_STYLE_LINE_H
#define TEXTSUBS_SSA_STYLE_LINE_H

#include "ssa/header_scanner.h"

namespace textsubs {

// Positions of the names in Style_info_string, and so of the slots of the
// handle's style_columns.
enum style_column : uint32_t {
    STYLE_NAME,
    STYLE_FONTNAME,
    STYLE_FONTSIZE,
    STYLE_PRIMARY_COLOUR,
    STYLE_SECONDARY_COLOUR,
    STYLE_OUTLINE_COLOUR,
    STYLE_BACK_COLOUR,
    STYLE_BOLD,
    STYLE_ITALIC,
    STYLE_UNDERLINE,
    STYLE_STRIKE_OUT,
    STYLE_SCALE_X,
    STYLE_SCALE_Y,
    STYLE_SPACING,
    STYLE_ANGLE,
    STYLE_BORDER_STYLE,
    STYLE_OUTLINE,
    STYLE_SHADOW,
    STYLE_ALIGNMENT,
    STYLE_MARGIN_L,
    STYLE_MARGIN_R,
    STYLE_MARGIN_T,
    STYLE_MARGIN_B,
    STYLE_MARGIN_V,
    STYLE_ALPHA_LEVEL,
    STYLE_ENCODING,
    STYLE_RELATIVE_TO,
};

// Legacy scripts name the outline colour column this way.
extern const char LEGACY_OUTLINE_COLOUR_NAME[];

// The style a "Style:" line is being read into.
struct style_target {
    textsubs_style *style;
    char *font_name; // the handle's storage for the style's font name
    int32_t script_version;
};

typedef void (*style_field_store)(const style_target &target, const char *field);

struct style_field_rule {
    style_column column;
    style_field_store store;
};

// One rule per column, in the order a field's column is looked up.
extern const style_field_rule STYLE_FIELD_RULES[];
extern const uint32_t STYLE_FIELD_RULE_COUNT;

void styles_line(header_scan &scan, char *line);

} // namespace textsubs

#endif
