// SPDX-License-Identifier: MIT
// Every short field over a small alphabet, for checking an inline number
// reader against the platform's conversion on all inputs of a few bytes.
#ifndef TEXTSUBS_TEST_EVERY_FIELD_H
#define TEXTSUBS_TEST_EVERY_FIELD_H

#include <stddef.h>

#include <string>

namespace testsupport {

// Calls check with field, then with every extension of it by characters of
// alphabet up to max_length characters in all.
template <typename Check>
void extend_field(std::string &field, const std::string &alphabet, size_t max_length, const Check &check)
{
    check(field);
    if (field.size() >= max_length)
        return;
    for (char c : alphabet) {
        field.push_back(c);
        extend_field(field, alphabet, max_length, check);
        field.pop_back();
    }
}

// Calls check once with the empty field and once with every field of 1 to
// max_length characters drawn from alphabet.
template <typename Check>
void for_every_field(const std::string &alphabet, size_t max_length, const Check &check)
{
    std::string field;
    extend_field(field, alphabet, max_length, check);
}

} // namespace testsupport

#endif
