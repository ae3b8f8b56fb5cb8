// SPDX-License-Identifier: MIT
// Default records, the handle lifecycle and its queries.
#include "support/test_support.h"

#include <cstring>

using testsupport::LibraryTest;
using testsupport::MemoryFile;
using testsupport::OpenedFile;

namespace {

class DefaultRecords : public LibraryTest {};
class HandleLifecycle : public LibraryTest {};

TEST_F(DefaultRecords, DefaultStyleHoldsTheBuiltInValues)
{
    const textsubs_style *s = zntextsubs_get_default_style();
    // The getter hands out the global record itself, not a copy, so callers share it.
    ASSERT_EQ(s, &Default_style);
    EXPECT_STREQ(s->name, "Default style");
    ASSERT_NE(s->font_name, nullptr);
    EXPECT_STREQ(s->font_name, "___Default__");
    EXPECT_EQ(s->font_size, 40u);
    EXPECT_EQ(s->primary_colour, 0xFFFFFFFFu);
    EXPECT_EQ(s->secondary_colour, 0x00000000u);
    EXPECT_EQ(s->outline_colour, 0xFF000000u);
    EXPECT_EQ(s->back_colour, 0x80101010u);
    EXPECT_EQ(s->flags, STYLE_FLAG_REGULAR);
    EXPECT_EQ(s->scale_x, 100);
    EXPECT_EQ(s->scale_y, 100);
    EXPECT_EQ(s->spacing, 0u);
    EXPECT_EQ(s->angle, 0);
    EXPECT_EQ(s->border_style, BORDER_OUTLINE);
    EXPECT_EQ(s->outline, 2u);
    EXPECT_EQ(s->shadow, 3u);
    EXPECT_EQ(s->halign, ALIGN_CENTER);
    EXPECT_EQ(s->valign, VALIGN_BOTTOM);
    EXPECT_EQ(s->margin_l, 10);
    EXPECT_EQ(s->margin_r, 10);
    EXPECT_EQ(s->margin_v, 0);
    EXPECT_EQ(s->margin_t, 40);
    EXPECT_EQ(s->margin_b, 40);
    EXPECT_EQ(s->alpha_level, 255u);
    EXPECT_EQ(s->encoding, 0u);
    EXPECT_EQ(s->relative_to, RELATIVE_TO_ZERO);
}

TEST_F(DefaultRecords, DefaultHeaderHoldsTheBuiltInValues)
{
    const textsubs_header *h = zntextsubs_get_default_header();
    ASSERT_EQ(h, &Default_header);
    EXPECT_EQ(h->script_version, 2);
    EXPECT_STREQ(h->title, "<Default header>");
    // Seven text fields share this placeholder; the title has one of its own.
    for (const char *text : {h->original_script, h->original_translation, h->original_editing, h->original_timing,
                             h->script_updated_by, h->update_details, h->script_type})
        EXPECT_STREQ(text, "<None>");
    EXPECT_EQ(h->synch_point, 0u);
    EXPECT_EQ(h->collisions, 0u);
    EXPECT_EQ(h->play_res_x, 0u);
    // A new handle's own header has 0 here instead, and SubStation rendering uses this default
    // record as long as that 0 stands.
    EXPECT_EQ(h->play_res_y, 720u);
    EXPECT_EQ(h->play_depth, 100u);
    EXPECT_EQ(h->timer, 0u);
    EXPECT_EQ(h->wrap_style, WRAP_SMART);
    EXPECT_EQ(h->font_count, 0u);
    for (const textsubs_font &f : h->fonts) {
        EXPECT_EQ(f.data, nullptr);
        EXPECT_EQ(f.size, 0u);
    }
}

// A name's position in these tables is its column number. The test samples positions near the
// start, middle and end, so a name added or dropped before one of them shifts it and fails.
TEST_F(DefaultRecords, ColumnNameTablesInOrder)
{
    EXPECT_STREQ(Style_info_string[0], "Name");
    EXPECT_STREQ(Style_info_string[5], "OutlineColour");
    EXPECT_STREQ(Style_info_string[21], "MarginT");
    EXPECT_STREQ(Style_info_string[23], "MarginV");
    EXPECT_STREQ(Style_info_string[26], "RelativeTo");
    EXPECT_STREQ(Dialogue_info_string[1], "Start");
    EXPECT_STREQ(Dialogue_info_string[2], "End");
    EXPECT_STREQ(Dialogue_info_string[9], "Text");
}

TEST_F(HandleLifecycle, OpenWithoutFileGivesAnEmptyHandle)
{
    // The values differ from one another, so a profile field stored in the wrong place of the
    // handle shows up.
    textsubs_profile profile = {TEXTSUBS_FORMAT_ASS, 45, 24000, 1001};
    textsubs_context *h = nullptr;
    ASSERT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->file, nullptr);
    EXPECT_EQ(h->format, TEXTSUBS_FORMAT_ASS);
    EXPECT_EQ(h->encoding, 45u);
    EXPECT_EQ(h->frame_rate_num, 24000u);
    EXPECT_EQ(h->frame_rate_den, 1001u);
    // Equal bytes include the font_name pointer, so the handle's base style shares the string with
    // the built-in record and does not own it.
    EXPECT_EQ(0, std::memcmp(&h->base_style, &Default_style, sizeof(textsubs_style)));
    EXPECT_EQ(zntextsubs_get_default_style_ptr(h), &h->base_style);
    // -1 stands for a column whose position is not known; 0 could not, as it is the position of
    // the first column.
    for (int32_t c : h->style_columns)
        EXPECT_EQ(c, -1);
    for (int32_t c : h->event_columns)
        EXPECT_EQ(c, -1);
    EXPECT_EQ(h->default_style_index, -1);
    EXPECT_EQ(h->index, nullptr);
    EXPECT_EQ(h->index_count, 0u);
    EXPECT_EQ(h->index_capacity, 0u);
    EXPECT_EQ(h->index_position, 0); // no scan ran: the cleared value
    EXPECT_EQ(h->header.play_res_y, 0u);
    EXPECT_EQ(h->style_count, 0u);
    EXPECT_EQ(zntextsubs_close(h), ZN_OK);
}

TEST_F(HandleLifecycle, OpenFailures)
{
    textsubs_profile profile = {TEXTSUBS_FORMAT_SRT, 0, 0, 0};
    // A marker address that is compared and never followed. It tells an output pointer left alone
    // from one set to null.
    textsubs_context *h = reinterpret_cast<textsubs_context *>(0x1);
    EXPECT_EQ(zntextsubs_open(nullptr, nullptr, &h), ZN_BAD_ARGUMENT);
    EXPECT_EQ(h, reinterpret_cast<textsubs_context *>(0x1)) << "pointer untouched";
    EXPECT_EQ(zntextsubs_open(nullptr, &profile, nullptr), ZN_BAD_ARGUMENT);

    zn_fault_fail_nth(ZN_FAULT_MALLOC, 1, ZN_OK, 0);
    EXPECT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OUT_OF_MEMORY);
    // Unlike the refused arguments above, a failed allocation does overwrite the caller's pointer,
    // so the marker is gone and null can be tested for.
    EXPECT_EQ(h, nullptr);
}

TEST_F(HandleLifecycle, FileWithoutEntriesAndUnknownFormats)
{
    // Lines that would be entries in every known format match no rule here.
    for (uint32_t format : {0u, 33u, 39u, 0xFFFFFFFFu}) {
        // 33 and 39 are the neighbours of the formats 34 to 38 that ParsedHeaderByFormat goes
        // through, so a range check that is off by one would find entries in this text.
        OpenedFile f(format, "00:00:01,000 --> 00:00:02,000\n{1}{2}x\n<SYNC Start=1000><P>x\n");
        ASSERT_EQ(f.status(), ZN_OK) << format;
        EXPECT_EQ(f->index, nullptr);
        EXPECT_EQ(f->index_count, 0u);
        EXPECT_EQ(f->index_capacity, 0u);
        // A scan that ran and found nothing leaves -1, while a handle opened without a file keeps
        // 0.
        EXPECT_EQ(f->index_position, -1);
    }
    // The same holds for a known format: a file without entries opens with ZN_OK and no index, so
    // callers cannot take success to mean that the index exists.
    OpenedFile empty(TEXTSUBS_FORMAT_SRT, "just text\n\nmore\n");
    ASSERT_EQ(empty.status(), ZN_OK);
    EXPECT_EQ(empty->index, nullptr);
}

TEST_F(HandleLifecycle, ProfileAndForcedFrameRate)
{
    OpenedFile f(TEXTSUBS_FORMAT_MICRODVD, "", 24000, 1001);
    ASSERT_EQ(f.status(), ZN_OK);
    EXPECT_EQ(zntextsubs_force_framerate(f.handle(), 25, 1), ZN_OK);
    EXPECT_EQ(f->rate_forced, 1);
    textsubs_profile p = {};
    ASSERT_EQ(zntextsubs_get_profile(f.handle(), &p), ZN_OK);
    EXPECT_EQ(p.format, TEXTSUBS_FORMAT_MICRODVD);
    EXPECT_EQ(p.frame_rate_num, 24000u) << "a forced rate does not show in the profile";
    EXPECT_EQ(p.frame_rate_den, 1001u);

    // A zero numerator turns the forced rate off by clearing rate_forced alone. The 25 stored
    // earlier stays, so forced_rate_num means something only together with that flag.
    EXPECT_EQ(zntextsubs_force_framerate(f.handle(), 0, 1), ZN_OK);
    EXPECT_EQ(f->rate_forced, 0);
    EXPECT_EQ(f->forced_rate_num, 25u) << "stored values stay";

    OpenedFile srt(TEXTSUBS_FORMAT_SRT, "");
    // SubRip times are clock times and not frame numbers, so there is nothing a frame rate could
    // change, and the call is refused without setting the flag.
    EXPECT_EQ(zntextsubs_force_framerate(srt.handle(), 25, 1), ZN_NOT_APPLICABLE);
    EXPECT_EQ(srt->rate_forced, 0);
}

TEST_F(HandleLifecycle, ParsedHeaderByFormat)
{
    // Formats 35 and 36 get the header inside their own handle, the others the shared default
    // record. No file is opened, so the choice can rest on the format alone.
    for (uint32_t format : {34u, 35u, 36u, 37u, 38u, 99u}) {
        textsubs_profile profile = {format, 0, 25, 1};
        textsubs_context *h = nullptr;
        ASSERT_EQ(zntextsubs_open(nullptr, &profile, &h), ZN_OK);
        textsubs_header *header = nullptr;
        ASSERT_EQ(zntextsubs_get_parsed_header(h, &header), ZN_OK);
        const bool substation = format == 35 || format == 36;
        EXPECT_EQ(header, substation ? &h->header : &Default_header) << format;
        zntextsubs_close(h);
    }
}

TEST_F(HandleLifecycle, SamiFileCarriesACopyOfTheDefaultHeader)
{
    OpenedFile f(TEXTSUBS_FORMAT_SAMI, "<SAMI>\n");
    ASSERT_EQ(f.status(), ZN_OK);
    // The bytes match, pointers included, so the strings are shared with the default record. This
    // differs from a handle opened without a file, whose header stays cleared.
    EXPECT_EQ(0, std::memcmp(&f->header, &Default_header, sizeof(textsubs_header)));
}

TEST_F(HandleLifecycle, NullArgumentsAreRefused)
{
    textsubs_profile p;
    textsubs_header *hdr;
    uint32_t end;
    textsubs_raw_entry raw;
    EXPECT_EQ(zntextsubs_close(nullptr), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_get_profile(nullptr, &p), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_force_framerate(nullptr, 1, 1), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_get_parsed_header(nullptr, &hdr), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_seek(nullptr, 0), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_next_entry(nullptr, &end), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_get_current_entry(nullptr, &raw), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_parse_header(nullptr, nullptr, 0), ZN_BAD_ARGUMENT);
    // This getter returns a pointer and has no status to give, so null is its refusal.
    EXPECT_EQ(zntextsubs_get_default_style_ptr(nullptr), nullptr);

    // With a valid handle, the refusals below can come only from the null second argument.
    OpenedFile f(TEXTSUBS_FORMAT_SRT, "");
    EXPECT_EQ(zntextsubs_get_profile(f.handle(), nullptr), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_get_parsed_header(f.handle(), nullptr), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_next_entry(f.handle(), nullptr), ZN_BAD_ARGUMENT);
    EXPECT_EQ(zntextsubs_get_current_entry(f.handle(), nullptr), ZN_BAD_ARGUMENT);
}

TEST_F(HandleLifecycle, CloseFreesFontsIndexAndHandle)
{
    OpenedFile f(TEXTSUBS_FORMAT_SRT, "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    ASSERT_EQ(f.status(), ZN_OK);
    // Taken after open, so the handle and index are already counted and the difference below is
    // the two font blocks alone.
    const int64_t before = zn_alloc_live_blocks();
    // Give the handle two font blocks, one slot left null, as a font pass would.
    f->header.fonts[0].data = static_cast<uint8_t *>(ZNMalloc(8));
    // Slot 1 stays null between two used slots. A close that stopped at the first empty slot would
    // leave this block for the fixture to find. The blocks come from ZNMalloc because that is the
    // allocator whose live blocks are counted.
    f->header.fonts[2].data = static_cast<uint8_t *>(ZNMalloc(8));
    f->header.font_count = 3;
    EXPECT_EQ(zn_alloc_live_blocks(), before + 2);
    // The scoped close frees them with the index and the handle; the fixture
    // checks that nothing is left.
}

} // namespace
