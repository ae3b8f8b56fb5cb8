// SPDX-License-Identifier: MIT
#include "time_text.h"

#include <cstdio>
#include <cstring>

namespace dump {

namespace {

// Converts between a 32-bit count of milliseconds and clock text. format_time splits the count by
// division and remainder. parse_time gathers up to three fields separated by colons, then an
// optional fraction, and sets ms only once the whole string is accepted. Sums are held in 64 bits
// so that a time too large is refused instead of wrapping.
constexpr uint64_t MS_PER_SECOND = 1000;
constexpr uint64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
constexpr uint64_t MS_PER_HOUR = 60 * MS_PER_MINUTE;
constexpr uint64_t MAX_FIELD = 0xFFFFFFFFu;
constexpr int MAX_FRACTION_DIGITS = 3;
constexpr int MAX_CLOCK_FIELDS = 3;

bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at *text into value; false when there are none or too many.
bool read_number(const char *&text, uint64_t &value, int *digits = nullptr)
{
    value = 0;
    int count = 0;
    for (; digit(*text); text++, count++) {
        value = value * 10 + uint64_t(*text - '0');
        // Testing after every digit keeps value within 32 bits before the next multiplication, so
        // a long run of digits cannot overflow it.
        if (value > MAX_FIELD)
            return false;
    }
    if (digits)
        *digits = count;
    return count > 0;
}

} // namespace

std::string format_time(uint32_t ms)
{
    char text[32];
    // Hours are not limited to two digits: the largest input gives 1193:02:47.295.
    std::snprintf(text, sizeof text, "%u:%02u:%02u.%03u", unsigned(ms / MS_PER_HOUR),
                  unsigned(ms / MS_PER_MINUTE % 60), unsigned(ms / MS_PER_SECOND % 60),
                  unsigned(ms % MS_PER_SECOND));
    return text;
}

bool parse_time(const char *text, uint32_t &ms)
{
    uint64_t fields[MAX_CLOCK_FIELDS] = {0, 0, 0};
    int count = 0;
    for (;;) {
        if (count == MAX_CLOCK_FIELDS || !read_number(text, fields[count]))
            return false;
        count++;
        if (*text != ':')
            break;
        text++;
    }
    uint64_t fraction = 0;
    if (*text == '.' || *text == ',') {
        if (count == 1)
            return false; // plain milliseconds take no fraction
        text++;
        int digits = 0;
        if (!read_number(text, fraction, &digits) || digits > MAX_FRACTION_DIGITS)
            return false;
        // Scales the fraction to milliseconds by the digits read, leading zeros included: ".5"
        // becomes 500 and ".05" becomes 50.
        for (; digits < MAX_FRACTION_DIGITS; digits++)
            fraction *= 10;
    }
    if (*text != '\0')
        return false;
    uint64_t total = fields[0];
    if (count > 1) {
        const uint64_t hours = count == 3 ? fields[0] : 0;
        const uint64_t minutes = fields[count - 2], seconds = fields[count - 1];
        // Minutes may pass 59 only when they are the first field: "90:00" is 5400000 ms, but
        // "1:90:00" is refused.
        if (minutes >= 60 && count == 3)
            return false;
        if (seconds >= 60)
            return false;
        total = hours * MS_PER_HOUR + minutes * MS_PER_MINUTE + seconds * MS_PER_SECOND + fraction;
    }
    if (total > MAX_FIELD)
        return false;
    ms = uint32_t(total);
    return true;
}

} // namespace dump
