// SPDX-License-Identifier: MIT
// What the public header offers beside the handle API: the version and the
// names of the status codes.
#include <gtest/gtest.h>

#include <string>

#include "textsubs.h"

namespace {

// Checks that the header's version numbers, its version string and the version the library reports
// all agree, and that status codes translate to fixed names.
TEST(LibraryVersion, IsTheVersionOfTheHeaders)
{
    // Joins the three numbers with dots, as 1, 2 and 3 give "1.2.3", so numbers and string cannot
    // be changed apart.
    const std::string from_numbers = std::to_string(TEXTSUBS_VERSION_MAJOR) + "." +
                                     std::to_string(TEXTSUBS_VERSION_MINOR) + "." +
                                     std::to_string(TEXTSUBS_VERSION_PATCH);
    EXPECT_EQ(from_numbers, TEXTSUBS_VERSION_STRING);
    ASSERT_NE(zntextsubs_version(), nullptr);
    EXPECT_STREQ(zntextsubs_version(), TEXTSUBS_VERSION_STRING);
}

TEST(StatusNames, NameEveryCodeAndNothingElse)
{
    // Values that are no status code, 0 among them, share one fallback text.
    const struct {
        ZNstatus status;
        const char *name;
    } cases[] = {
        {ZN_OK, "ZN_OK"},
        {ZN_ERROR, "ZN_ERROR"},
        {ZN_NOT_APPLICABLE, "ZN_NOT_APPLICABLE"},
        {ZN_BAD_ARGUMENT, "ZN_BAD_ARGUMENT"},
        {ZN_OUT_OF_MEMORY, "ZN_OUT_OF_MEMORY"},
        {ZN_END_OF_DATA, "ZN_END_OF_DATA"},
        {0, "unknown status"},
        {7, "unknown status"},
        {0xFFFFFFFFu, "unknown status"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(textsubs_status_name(c.status), c.name) << c.status;
}

} // namespace
