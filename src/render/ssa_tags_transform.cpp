// SPDX-License-Identifier: MIT
// ‘\t([start,end,][acceleration,]tags)’: an animated transform. Its record
// starts as a copy of the run's state; its inner tags are read as a block
// of their own and change the record instead of the run.
#include "base/byte_words.h"
#include "base/decimal.h"
#include "render/ssa_tag_walk.h"
#include "render/ssa_tags.h"

namespace textsubs {

namespace {

// What the commas before the inner tags announce, by their count.
struct transform_form {
    bool times;        // start and end, in ms from the line's start
    bool acceleration; // read and not kept: the record has no place for it
};

constexpr transform_form TRANSFORM_FORMS[] = {
    {false, false}, // 0 commas: the whole line
    {false, true},  // 1: acceleration
    {true, false},  // 2: start, end
    {true, true},   // 3: start, end, acceleration
};
constexpr uint32_t TRANSFORM_FORM_COUNT = sizeof TRANSFORM_FORMS / sizeof TRANSFORM_FORMS[0];
constexpr uint32_t MAX_TRANSFORM_ARGUMENTS = TRANSFORM_FORM_COUNT - 1;

// "t" and the parenthesis, whatever it is, come before the arguments.
constexpr uint32_t TRANSFORM_ARGUMENT_OFFSET = 2;

struct transform_arguments {
    uint32_t comma_count;
    char *commas[MAX_TRANSFORM_ARGUMENTS];
};

void add_commas(transform_arguments &args, char *word_start, byte_word commas)
{
    for (; commas != 0; commas &= commas - 1) {
        if (args.comma_count < MAX_TRANSFORM_ARGUMENTS)
            args.commas[args.comma_count] = word_start + first_marked_byte(commas);
        args.comma_count++;
    }
}

// The commas from the parenthesis up to the first "\" or the tag's end,
// read a word at a time where the tag holds one.
transform_arguments find_arguments(const tag_text &tag)
{
    transform_arguments args = {0, {}};
    char *const from = tag.name + 1;
    char *const stop = find_byte(from, tag.end, '\\');
    char *p = from;
    for (; stop - p >= WORD_BYTES; p += WORD_BYTES)
        add_commas(args, p, bytes_equal_to(load_word(p), ','));
    for (; p < stop; p++) {
        if (*p == ',')
            add_commas(args, p, 1);
    }
    return args;
}

// Argument i begins after the i-th ",", the first one after the parenthesis.
char *argument_at(char *tag, const transform_arguments &args, uint32_t i)
{
    return i == 0 ? tag + TRANSFORM_ARGUMENT_OFFSET : args.commas[i - 1] + 1;
}

// What a transform's arguments give its record: its times and where its
// inner tags begin.
struct transform_reading {
    uint32_t t1;
    uint32_t t2;
    char *inner;
};

// The form karaoke scripts write, "(start,end,\tags": both times as short
// digit runs right after the parenthesis and the inner tags right after the
// second comma, so exactly two commas stand before the first "\". Read in
// one walk; false for any other text, which read_any_form takes.
bool read_plain_form(const tag_context &c, char *tag, transform_reading &reading)
{
    if (tag[1] != '(')
        return false;
    char *p = tag + TRANSFORM_ARGUMENT_OFFSET;
    uint32_t start = 0, end = 0;
    const uint32_t start_digits = leading_digits(p, &start); // the tag's terminator stops it
    if (start_digits == 0 || p[start_digits] != ',')
        return false;
    p += start_digits + 1;
    const uint32_t end_digits = leading_digits(p, &end);
    if (end_digits == 0 || p[end_digits] != ',')
        return false;
    p += end_digits + 1;
    if (*p != '\\')
        return false;
    reading = {c.start_ms + start, c.start_ms + end, p};
    return true;
}

// Any form, by the count of its commas; false for four or more.
bool read_any_form(const tag_context &c, const tag_text &tag, transform_reading &reading)
{
    const transform_arguments args = find_arguments(tag);
    if (args.comma_count >= TRANSFORM_FORM_COUNT)
        return false;
    const transform_form &form = TRANSFORM_FORMS[args.comma_count];
    reading.t1 = c.start_ms;
    reading.t2 = c.end_ms;
    uint32_t read = 0;
    if (form.times) {
        uint32_t start = 0;
        uint32_t end = 0;
        read_uint32(argument_at(tag.name, args, read++), &start);
        read_uint32(argument_at(tag.name, args, read++), &end);
        reading.t1 = c.start_ms + start;
        reading.t2 = c.start_ms + end;
    }
    if (form.acceleration) {
        double acceleration = 0;
        ZNasciiToReal(argument_at(tag.name, args, read++), &acceleration);
    }
    reading.inner = argument_at(tag.name, args, read); // where one more argument would begin
    return true;
}

} // namespace

// Skipped without a trace: a transform among a transform's inner tags (it
// has no slot of its own), one over the run's limit, one with four or more
// commas, and one whose record cannot be allocated.
void transform(tag_context &c, const tag_text &tag)
{
    textsubs_segment &run = c.handle->segment;
    if (c.in_transform || run.transform_count >= TEXTSUBS_MAX_TRANSFORMS)
        return;
    transform_reading reading = {0, 0, nullptr};
    if (!read_plain_form(c, tag.name, reading) && !read_any_form(c, tag, reading))
        return;
    textsubs_run_state *record = static_cast<textsubs_run_state *>(ZNMalloc(sizeof(textsubs_run_state)));
    if (!record)
        return;
    run.transforms[run.transform_count] = record;
    *record = run.state;
    record->t1 = reading.t1;
    record->t2 = reading.t2;
    // The inner tags are read with this context pointed at the record.
    textsubs_run_state *const outer_target = c.target;
    c.target = record;
    c.in_transform = true;
    read_tag_block(c, reading.inner, tag.end);
    c.target = outer_target;
    c.in_transform = false;
    run.transform_count++;
}

} // namespace textsubs
