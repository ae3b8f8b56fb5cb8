// SPDX-License-Identifier: MIT
// The choice of charset, then the conversion. Valid UTF-8 costs one
// validation pass and is used as it is; everything else is converted.
#include "charset.h"

#include <string_view>

#include "byte_table.h"
#include "iconv_convert.h"
#include "unicode_units.h"
#include "statistical.h"
#include "unicode_form.h"
#include "utf8_check.h"
#include "utf8_repair.h"

namespace textsubs_charset {

namespace {

constexpr const char UTF8[] = "UTF-8";

struct choice {
    std::string charset;
    origin how = origin::detected;
    size_t skip = 0;      // a byte-order mark the conversion leaves out
    size_t unit_size = 1; // bytes skipped with each replacement
    bool valid_utf8 = false; // already checked
};

bool is_utf8_name(const std::string &name) { return folded_name(name) == "UTF8"; }

// The code unit of a charset named by the caller: UTF-16 and UTF-32 skip
// whole units past a bad one, every other charset one byte.
size_t unit_size_of(const std::string &name)
{
    const std::string key = folded_name(name).substr(0, 5);
    if (key == "UTF16" || key.substr(0, 4) == "UCS2")
        return 2;
    if (key == "UTF32" || key.substr(0, 4) == "UCS4")
        return 4;
    return 1;
}

choice detect(const unsigned char *data, size_t size)
{
    const textsubs_diagnose::unicode_form form =
        textsubs_diagnose::find_unicode_form(std::string_view(reinterpret_cast<const char *>(data), size));
    if (form.charset)
        return {form.charset, origin::detected, form.wide() ? form.mark_size : 0, form.unit_size, false};
    if (is_valid_utf8(data, size))
        return {UTF8, origin::detected, 0, 1, true};
    const std::string guess = guess_charset(data, size);
    if (!guess.empty()) {
        const std::string charset = widest_form(guess);
        if (iconv_knows(charset.c_str()))
            return {charset, origin::detected, 0, 1, false};
    }
    if (!has_legacy_charsets())
        return {UTF8, origin::fallback, 0, 1, false};
    return {FALLBACK, origin::fallback, 0, 1, false};
}

// UTF-8 with bad bytes is repaired here, and UTF-16 and UTF-32 converted
// here; a single-byte charset goes through its table; other charsets
// through iconv, whose output is repaired in turn when a charset let a
// value through that UTF-8 cannot hold.
convert_status convert(const unsigned char *data, size_t size, const choice &chosen, size_t max_size,
                       decoded_text &out)
{
    if (is_utf8_name(chosen.charset))
        return repair_utf8(data, size, max_size, out.text, out.replaced) ? convert_status::ok
                                                                         : convert_status::too_large;
    const unit_form units = unit_form_of(chosen.charset);
    if (units.unit_size)
        return convert_units(data, size, units, max_size, out.text, out.replaced);
    byte_table table;
    if (table.build(chosen.charset.c_str()))
        return table.convert(data, size, max_size, out.text, out.replaced);
    const convert_status status =
        convert_to_utf8(data, size, chosen.charset.c_str(), chosen.unit_size, max_size, out.text, out.replaced);
    const auto *text = reinterpret_cast<const unsigned char *>(out.text.data());
    if (status != convert_status::ok || is_valid_utf8(text, out.text.size()))
        return status;
    const text_buffer converted = std::move(out.text);
    return repair_utf8(reinterpret_cast<const unsigned char *>(converted.data()), converted.size(), max_size,
                       out.text, out.replaced)
               ? convert_status::ok
               : convert_status::too_large;
}

} // namespace

const char *origin_name(origin how)
{
    switch (how) {
    case origin::detected: return "detected";
    case origin::given: return "given";
    case origin::fallback: return "fallback";
    }
    return "detected";
}

bool has_statistical_detector() { return has_detector(); }

bool has_legacy_charsets() { return iconv_knows(FALLBACK); }

bool known_charset(const std::string &name)
{
    return name == AUTO || is_utf8_name(name) || unit_form_of(name).unit_size ||
           iconv_knows(widest_form(name).c_str());
}

bool decode(const unsigned char *data, size_t size, const std::string &charset, size_t max_size,
            decoded_text &out, std::string &problem)
{
    choice chosen;
    if (charset.empty() || charset == AUTO)
        chosen = detect(data, size);
    else
        chosen = {widest_form(charset), origin::given, 0, unit_size_of(charset), false};
    out = decoded_text();
    out.charset = chosen.charset;
    out.how = chosen.how;
    // UTF-8 as it is, when it is valid (a byte-order mark stays: the library skips it).
    if (is_utf8_name(chosen.charset) && (chosen.valid_utf8 || is_valid_utf8(data, size)))
        return true;
    out.converted = true;
    const convert_status status = convert(data + chosen.skip, size - chosen.skip, chosen, max_size, out);
    if (status == convert_status::unknown_charset)
        problem = "iconv cannot convert from the charset '" + chosen.charset + "'";
    else if (status == convert_status::too_large)
        problem = "the text decoded from " + chosen.charset + " would be larger than " + std::to_string(max_size) +
                  " bytes";
    return status == convert_status::ok;
}

std::string replacement_warning(const decoded_text &text)
{
    const replacements &r = text.replaced;
    if (r.count == 0)
        return "";
    std::string warning = std::to_string(r.count) + (r.count == 1 ? " byte" : " bytes") +
                          " could not be read as " + text.charset + " and became U+FFFD: line";
    for (size_t i = 0; i < r.lines.size(); i++)
        warning += (i ? ", line " : " ") + std::to_string(r.lines[i]);
    if (r.line_count > r.lines.size()) {
        const size_t more = r.line_count - r.lines.size();
        warning += " and " + std::to_string(more) + " more line" + (more > 1 ? "s" : "");
    }
    return warning;
}

} // namespace textsubs_charset
