// SPDX-License-Identifier: MIT
// [Script Info] keys: each is matched at the start of a line, colon
// included and letter case ignored, and its value stored into the header.
#include "ssa/script_info.h"

#include "ssa/script_values.h"

namespace textsubs {

namespace {

constexpr uint32_t MAX_TEXT_LENGTH = TEXTSUBS_TEXT_FIELD_SIZE - 1;
constexpr char VERSION_MARK = '+';
const char NORMAL_COLLISIONS[] = "Normal";

template <char (textsubs_header::*Field)[TEXTSUBS_TEXT_FIELD_SIZE]>
void store_text(textsubs_header &header, const char *value)
{
    ZNNCopyAscii(header.*Field, value, MAX_TEXT_LENGTH);
}

template <uint32_t textsubs_header::*Field> void store_number(textsubs_header &header, const char *value)
{
    (void)ZNasciiToUInt32(value, &(header.*Field));
}

void store_synch_point(textsubs_header &header, const char *value)
{
    (void)ZNasciiToUInt64(value, &header.synch_point);
}

// The version is the number of "+" in the type as stored: "v4.00+" is 1.
void store_script_type(textsubs_header &header, const char *value)
{
    store_text<&textsubs_header::script_type>(header, value);
    header.script_version = 0;
    for (const char *c = header.script_type; *c; c++) {
        if (*c == VERSION_MARK)
            header.script_version++;
    }
}

void store_collisions(textsubs_header &header, const char *line)
{
    char *found = nullptr; // the platform stores the position; it is not needed
    const bool normal = ZNFindAsciiStringCaseInsensitively(line, NORMAL_COLLISIONS, &found) >= 0;
    header.collisions = normal ? COLLISIONS_NORMAL : COLLISIONS_REVERSE;
}

void store_wrap_style(textsubs_header &header, const char *value)
{
    uint32_t number = 0;
    (void)ZNasciiToUInt32(value, &number);
    header.wrap_style = wrap_style_code(number);
}

const char *value_of(const script_info_key &key, const char *line)
{
    switch (key.start) {
    case value_start::after_blank:
        // A line that ends at the colon has an empty value.
        return line[key.length] ? line + key.length + 1 : line + key.length;
    case value_start::after_colon:
        return line + key.length;
    case value_start::whole_line:
        break;
    }
    return line;
}

} // namespace

const script_info_key SCRIPT_INFO_KEYS[] = {
    {"Title:", value_start::after_blank, store_text<&textsubs_header::title>},
    {"Original Script:", value_start::after_blank, store_text<&textsubs_header::original_script>},
    {"Original Translation:", value_start::after_blank, store_text<&textsubs_header::original_translation>},
    {"Original Editing:", value_start::after_blank, store_text<&textsubs_header::original_editing>},
    {"Original Timing:", value_start::after_blank, store_text<&textsubs_header::original_timing>},
    {"SynchPoint:", value_start::after_colon, store_synch_point},
    {"Script Updated By:", value_start::after_blank, store_text<&textsubs_header::script_updated_by>},
    {"Update Details:", value_start::after_blank, store_text<&textsubs_header::update_details>},
    {"ScriptType:", value_start::after_blank, store_script_type},
    {"Collisions:", value_start::whole_line, store_collisions},
    {"PlayResX:", value_start::after_colon, store_number<&textsubs_header::play_res_x>},
    {"PlayResY:", value_start::after_colon, store_number<&textsubs_header::play_res_y>},
    {"PlayDepth:", value_start::after_colon, store_number<&textsubs_header::play_depth>},
    {"Timer:", value_start::after_colon, store_number<&textsubs_header::timer>},
    {"WrapStyle:", value_start::after_colon, store_wrap_style},
};

const uint32_t SCRIPT_INFO_KEY_COUNT = sizeof SCRIPT_INFO_KEYS / sizeof SCRIPT_INFO_KEYS[0];

// The keys are distinct, so at most one matches a line.
void script_info_line(header_scan &scan, char *line)
{
    for (const script_info_key &key : SCRIPT_INFO_KEYS) {
        if (ZNNCompareAsciiCaseInsensitively(line, key.key, key.length)) {
            key.store(scan.handle->header, value_of(key, line));
            return;
        }
    }
}

} // namespace textsubs
