// SPDX-License-Identifier: MIT
#include "diagnose_bridge.h"

#include <string>
#include <string_view>

#include "diagnose.h"
#include "unicode_form.h"

namespace {

// The GLib copy the C side frees; allocation failure aborts there as everywhere in GLib.
gchar *glib_copy(const std::string &text) { return g_strndup(text.data(), text.size()); }

} // namespace

// The result is a fresh GLib string in every case, which post_open_failure prints and then
// releases with g_free.
gchar *textsubs_gst_explain_failure(const guint8 *data, gsize size, guint32 format, guint32 open_status)
{
    // The callers are C code, so an exception must end here instead of unwinding through their
    // frames.
    try {
        return glib_copy(textsubs_diagnose::explain_failure(data, size, format, open_status));
    } catch (...) {
        // Copied rather than returned as a literal, because the caller frees whichever text it
        // gets.
        return g_strdup("the file could not be read as subtitles");
    }
}

// NULL means there is nothing to warn about; open_text then posts no warning.
gchar *textsubs_gst_warn_skipped(const guint8 *data, gsize size, guint32 format)
{
    try {
        const std::string warning = textsubs_diagnose::warn_skipped(data, size, format);
        return warning.empty() ? nullptr : glib_copy(warning);
    } catch (...) {
        // A failed check only loses the warning; the file still opens.
        return nullptr;
    }
}

guint32 textsubs_gst_detect_format(const guint8 *data, gsize size)
{
    try {
        return textsubs_diagnose::detect_format(data, size);
    } catch (...) {
        // 0 makes chosen_format fall back to SRT, the same as for undetected content.
        return 0;
    }
}

gboolean textsubs_gst_has_byte_order_mark(const guint8 *data, gsize size)
{
    // The view borrows the caller's bytes without copying and needs no terminator.
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    return textsubs_diagnose::find_unicode_form(bytes).mark_size > 0;
}

gboolean textsubs_gst_is_wide_unicode(const guint8 *data, gsize size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    return textsubs_diagnose::find_unicode_form(bytes).wide();
}
