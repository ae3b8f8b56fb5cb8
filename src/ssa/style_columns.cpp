// SPDX-License-Identifier: MIT
// The style columns: how each field of a "Style:" line is stored, what a
// style holds for a column its line does not give, and the exported names
// that the rows are checked against.
#include "ssa/style_columns.h"

#include "base/literals.h"
#include "ssa/style_values.h"

namespace textsubs {

namespace {

// Turns the text of one style field into a member of a textsubs_style, and says what that member
// holds when no field is given. STYLE_COLUMNS ties each column to its store function and, where
// zero is not the wanted start, to a preset. The line reader clears the style, runs the presets,
// then hands each field to the first row whose column stands at that position, so a store may
// leave a member alone and the earlier value remains. Style_info_string holds the same names in
// enum order, and compile-time checks keep the two tables in step.
constexpr uint32_t MAX_TEXT_LENGTH = TEXTSUBS_TEXT_FIELD_SIZE - 1;
constexpr char ZERO_DIGIT = '0';
constexpr uint32_t MAX_ALPHA_LEVEL = 255;
constexpr uint8_t PRESET_SCALE = 100;

// The limit is one less than the buffer size because the copy writes its terminator after the last
// character copied.
void store_name(const style_target &t, const char *field) { ZNNCopyAscii(t.style->name, field, MAX_TEXT_LENGTH); }

// The text goes into the handle's storage, not the style; style_line points style.font_name at
// that storage once the fields are read.
void store_font_name(const style_target &t, const char *field) { ZNNCopyAscii(t.font_name, field, MAX_TEXT_LENGTH); }

// The member is a template argument, so each instance is a plain function that fits the table's
// store pointer. The conversion's status is dropped: a bad number does not reject the line.
template <uint32_t textsubs_style::*Field> void store_unsigned(const style_target &t, const char *field)
{
    (void)ZNasciiToUInt32(field, &(t.style->*Field));
}

template <uint8_t textsubs_style::*Field> void store_byte(const style_target &t, const char *field)
{
    (void)ZNasciiToUInt8(field, &(t.style->*Field));
}

// Used for the angle and the margins, whose members are signed and so can hold negative values.
template <int32_t textsubs_style::*Field> void store_signed(const style_target &t, const char *field)
{
    (void)ZNasciiToInt32(field, &(t.style->*Field));
}

template <uint32_t textsubs_style::*Field> void store_colour(const style_target &t, const char *field)
{
    t.style->*Field = script_colour(field);
}

// "0" turns the flag off; any other value, an empty one included, turns it on.
template <uint8_t Flag> void store_flag(const style_target &t, const char *field)
{
    // Only the first character counts, so "-1" sets the bit. Bits are added and not cleared here,
    // which relies on preset_style having zeroed flags before the first field.
    if (field[0] != ZERO_DIGIT)
        t.style->flags |= Flag;
}

void store_border(const style_target &t, const char *field)
{
    // Starting at 0 keeps the value defined if the conversion stores nothing; 0 has no border
    // code, so border_style then stays as it was.
    uint8_t value = 0;
    (void)ZNasciiToUInt8(field, &value);
    store_border_style(*t.style, value);
}

void store_alignment_field(const style_target &t, const char *field)
{
    uint8_t value = 0;
    (void)ZNasciiToUInt8(field, &value);
    // The script version goes along because the same number means a different position in legacy
    // scripts.
    store_alignment(*t.style, value, t.script_version);
}

// Scripts write the transparency; the style holds the opacity.
void store_alpha_level(const style_target &t, const char *field)
{
    uint32_t transparency = 0;
    (void)ZNasciiToUInt32(field, &transparency);
    // Without the clamp the unsigned subtraction below would wrap for values over 255. A field of
    // 55 gives an opacity of 200, and 300 is cut to 255 and gives 0.
    if (transparency > MAX_ALPHA_LEVEL)
        transparency = MAX_ALPHA_LEVEL;
    t.style->alpha_level = MAX_ALPHA_LEVEL - transparency;
}

void store_relative_to(const style_target &t, const char *field)
{
    // An empty field has no leading '0' and so counts as nonzero.
    t.style->relative_to = field[0] == ZERO_DIGIT ? RELATIVE_TO_ZERO : RELATIVE_TO_NONZERO;
}

// Without this preset, a style whose line gives no scale would keep the 0 left by the clearing.
template <uint8_t textsubs_style::*Field> void preset_scale(textsubs_style &style) { style.*Field = PRESET_SCALE; }

// Also matters when the column is given: store_alignment leaves halign alone for a value that
// yields KEEP_HALIGN, and the centre set here then stands.
void preset_alignment(textsubs_style &style)
{
    style.halign = ALIGN_CENTER;
    style.valign = VALIGN_BOTTOM;
}

// alpha_level is an opacity, so the cleared value of 0 would make a style without the column
// invisible.
void preset_opaque(textsubs_style &style) { style.alpha_level = MAX_ALPHA_LEVEL; }

} // namespace

// MarginV is looked up before MarginT and MarginB, unlike the name order.
constexpr style_column_row STYLE_COLUMNS[STYLE_COLUMN_ROW_COUNT] = {
    {STYLE_NAME, "Name", nullptr, store_name, nullptr},
    {STYLE_FONTNAME, "Fontname", nullptr, store_font_name, nullptr},
    {STYLE_FONTSIZE, "Fontsize", nullptr, store_unsigned<&textsubs_style::font_size>, nullptr},
    {STYLE_PRIMARY_COLOUR, "PrimaryColour", nullptr, store_colour<&textsubs_style::primary_colour>, nullptr},
    {STYLE_SECONDARY_COLOUR, "SecondaryColour", nullptr, store_colour<&textsubs_style::secondary_colour>, nullptr},
    {STYLE_OUTLINE_COLOUR, "OutlineColour", "TertiaryColour", store_colour<&textsubs_style::outline_colour>, nullptr},
    {STYLE_BACK_COLOUR, "BackColour", nullptr, store_colour<&textsubs_style::back_colour>, nullptr},
    {STYLE_BOLD, "Bold", nullptr, store_flag<STYLE_FLAG_BOLD>, nullptr},
    {STYLE_ITALIC, "Italic", nullptr, store_flag<STYLE_FLAG_ITALIC>, nullptr},
    {STYLE_UNDERLINE, "Underline", nullptr, store_flag<STYLE_FLAG_UNDERLINE>, nullptr},
    {STYLE_STRIKE_OUT, "StrikeOut", nullptr, store_flag<STYLE_FLAG_STRIKEOUT>, nullptr},
    {STYLE_SCALE_X, "ScaleX", nullptr, store_byte<&textsubs_style::scale_x>, preset_scale<&textsubs_style::scale_x>},
    {STYLE_SCALE_Y, "ScaleY", nullptr, store_byte<&textsubs_style::scale_y>, preset_scale<&textsubs_style::scale_y>},
    {STYLE_SPACING, "Spacing", nullptr, store_unsigned<&textsubs_style::spacing>, nullptr},
    {STYLE_ANGLE, "Angle", nullptr, store_signed<&textsubs_style::angle>, nullptr},
    {STYLE_BORDER_STYLE, "BorderStyle", nullptr, store_border, nullptr},
    {STYLE_OUTLINE, "Outline", nullptr, store_unsigned<&textsubs_style::outline>, nullptr},
    {STYLE_SHADOW, "Shadow", nullptr, store_unsigned<&textsubs_style::shadow>, nullptr},
    {STYLE_ALIGNMENT, "Alignment", nullptr, store_alignment_field, preset_alignment},
    {STYLE_MARGIN_L, "MarginL", nullptr, store_signed<&textsubs_style::margin_l>, nullptr},
    {STYLE_MARGIN_R, "MarginR", nullptr, store_signed<&textsubs_style::margin_r>, nullptr},
    {STYLE_MARGIN_V, "MarginV", nullptr, store_signed<&textsubs_style::margin_v>, nullptr},
    {STYLE_MARGIN_T, "MarginT", nullptr, store_signed<&textsubs_style::margin_t>, nullptr},
    {STYLE_MARGIN_B, "MarginB", nullptr, store_signed<&textsubs_style::margin_b>, nullptr},
    {STYLE_ALPHA_LEVEL, "AlphaLevel", nullptr, store_alpha_level, preset_opaque},
    {STYLE_ENCODING, "Encoding", nullptr, store_unsigned<&textsubs_style::encoding>, nullptr},
    {STYLE_RELATIVE_TO, "RelativeTo", nullptr, store_relative_to, nullptr},
};

} // namespace textsubs

// The order must follow the style_column enum, with MarginV after MarginT and MarginB, and not the
// row order of STYLE_COLUMNS. It is constexpr so that rows_match_names can read it during
// compilation.
extern "C" constexpr const char *const Style_info_string[TEXTSUBS_STYLE_COLUMN_COUNT] = {
    "Name",      "Fontname",    "Fontsize",  "PrimaryColour", "SecondaryColour", "OutlineColour", "BackColour",
    "Bold",      "Italic",      "Underline", "StrikeOut",     "ScaleX",          "ScaleY",        "Spacing",
    "Angle",     "BorderStyle", "Outline",   "Shadow",        "Alignment",       "MarginL",       "MarginR",
    "MarginT",   "MarginB",     "MarginV",   "AlphaLevel",    "Encoding",        "RelativeTo",
};

namespace textsubs {

namespace {

// Every column has one row (a missing row would be a zero row without a
// name, which fails the check), and each row's name is the exported name at
// its column's position.
constexpr bool rows_match_names()
{
    uint32_t rows_of_column[TEXTSUBS_STYLE_COLUMN_COUNT] = {};
    for (const style_column_row &row : STYLE_COLUMNS) {
        // The range test comes first because the column then indexes both the names and the
        // counters.
        if (row.column >= TEXTSUBS_STYLE_COLUMN_COUNT || !same_text(row.name, Style_info_string[row.column]))
            return false;
        rows_of_column[row.column]++;
    }
    // Matching names alone would let a repeated row through: two Bold rows and no Italic row would
    // pass the loop above, but leave counts of 2 and 0 here.
    for (uint32_t count : rows_of_column) {
        if (count != 1)
            return false;
    }
    return true;
}

// The enumerators count up from 0, so STYLE_RELATIVE_TO is 26 and the count must be 27. A new
// column has to be added to the enum, the names and the rows together.
static_assert(STYLE_RELATIVE_TO + 1 == TEXTSUBS_STYLE_COLUMN_COUNT, "one position per style column");
static_assert(rows_match_names(), "each row names its column as Style_info_string does");

} // namespace

} // namespace textsubs
