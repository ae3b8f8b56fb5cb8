// SPDX-License-Identifier: MIT
// The style columns: one row per column of the styles section, with its
// name, its legacy name, how its field is stored and its preset.
#ifndef TEXTSUBS_SSA_STYLE_COLUMNS_H
#define TEXTSUBS_SSA_STYLE_COLUMNS_H

#include "textsubs.h"
#include "zn_platform.h"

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

// The style a "Style:" line is being read into.
struct style_target {
    textsubs_style *style;
    char *font_name; // the handle's storage for the style's font name
    int32_t script_version;
};

typedef void (*style_field_store)(const style_target &target, const char *field);

// Sets what a style holds when its line gives no field for the column.
typedef void (*style_field_preset)(textsubs_style &style);

struct style_column_row {
    style_column column;
    const char *name;        // as in Style_info_string
    const char *legacy_name; // the name in legacy (v4) scripts, null when the same
    style_field_store store;
    style_field_preset preset; // null: the field starts at zero
};

// One row per column, in the order a field's column is looked up: the first
// row whose column stands at a field stores it.
inline constexpr uint32_t STYLE_COLUMN_ROW_COUNT = TEXTSUBS_STYLE_COLUMN_COUNT;
extern const style_column_row STYLE_COLUMNS[STYLE_COLUMN_ROW_COUNT];

} // namespace textsubs

#endif
