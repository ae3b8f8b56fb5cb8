// SPDX-License-Identifier: MIT
#include "subtitle_files.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "phrases.h"
#include "textsubs.h"
#include "timeline.h"

namespace benchgen {

// Generates subtitle files in SubRip, SubStation, MicroDVD and SAMI form and stores them on disk
// for the benchmarks. A request goes through ensure_generated_file, which derives the path from
// this table and returns at once if a non-empty file is there; otherwise subtitle_file picks the
// writer for the kind and the whole text is built in memory before it is written. Each writer
// takes its cue times from a timeline and draws its text from a second generator. No state is kept
// between calls except the files themselves.
const file_kind_info FILE_KINDS[] = {
    {file_kind::srt_lf, "srt_lf", "srt", TEXTSUBS_FORMAT_SRT},
    {file_kind::srt_crlf, "srt_crlf", "srt", TEXTSUBS_FORMAT_SRT},
    {file_kind::srt_shuffled, "srt_shuffled", "srt", TEXTSUBS_FORMAT_SRT},
    {file_kind::ass_in_order, "ass_in_order", "ass", TEXTSUBS_FORMAT_ASS},
    {file_kind::ass_shuffled, "ass_shuffled", "ass", TEXTSUBS_FORMAT_ASS},
    {file_kind::ass_reversed, "ass_reversed", "ass", TEXTSUBS_FORMAT_ASS},
    {file_kind::ass_karaoke, "ass_karaoke", "ass", TEXTSUBS_FORMAT_ASS},
    {file_kind::microdvd, "microdvd", "sub", TEXTSUBS_FORMAT_MICRODVD},
    {file_kind::sami, "sami", "smi", TEXTSUBS_FORMAT_SAMI},
};
// The header declares the table without a size, so loops in other sources depend on this count.
const uint32_t FILE_KIND_COUNT = sizeof FILE_KINDS / sizeof FILE_KINDS[0];

const file_kind_info &info_of(file_kind kind)
{
    for (const file_kind_info &k : FILE_KINDS) {
        if (k.kind == kind)
            return k;
    }
    // A kind without a row falls back to the first one, srt_lf, so callers can use the reference
    // without a check.
    return FILE_KINDS[0];
}

namespace {

constexpr uint32_t MS_PER_HOUR = 3600000;
constexpr uint32_t MS_PER_MINUTE = 60000;
constexpr uint32_t MS_PER_SECOND = 1000;

// Seeds of the independent streams, so that e.g. the order of shuffled
// events does not change the text of the events.
constexpr uint64_t TIMES_STREAM = 1;
constexpr uint64_t TEXT_STREAM = 2;
constexpr uint64_t ORDER_STREAM = 3;

std::string srt_clock(uint32_t ms)
{
    char text[32];
    // Each unit is divided out first and then reduced: 3723045 ms gives 1 hour, 62 % 60 = 2
    // minutes, 3723 % 60 = 3 seconds and 45 ms, written 01:02:03,045.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u,%03u", ms / MS_PER_HOUR, ms / MS_PER_MINUTE % 60,
                  ms / MS_PER_SECOND % 60, ms % MS_PER_SECOND);
    return text;
}

// H:MM:SS.CC with one hour digit, as SubStation scripts write it.
std::string ssa_clock(uint32_t ms)
{
    char text[32];
    // Hundredths are cut, not rounded: 3723045 ms becomes 1:02:03.04. The modulo holds the hour to
    // one digit, so ten hours would show as 0.
    std::snprintf(text, sizeof text, "%u:%02u:%02u.%02u", ms / MS_PER_HOUR % 10, ms / MS_PER_MINUTE % 60,
                  ms / MS_PER_SECOND % 60, ms % MS_PER_SECOND / 10);
    return text;
}

// Puts a CR before every LF, even one that already has a CR, so the input must use bare LF line
// ends.
std::string with_crlf(const std::string &text)
{
    std::string out;
    // Room for one line end per 16 bytes is only a guess; the string grows if there are more.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// --- SubRip ------------------------------------------------------------------

const char *const SRT_TAGS[][2] = {
    {"<i>", "</i>"},
    {"<b>", "</b>"},
    {"<font color=\"#ffff00\">", "</font>"},
    {"<u>", "</u>"},
};

std::string srt_text_line(seeded_random &rng)
{
    std::string line = phrase(rng, rng.between(12, 40));
    if (rng.percent(15)) {
        const auto &tag = SRT_TAGS[rng.below(sizeof SRT_TAGS / sizeof SRT_TAGS[0])];
        line = tag[0] + line + tag[1];
    }
    // Added after the tag, so the dash of a speaker change stays outside it, as in "- <i>...</i>".
    if (rng.percent(10))
        line = "- " + line;
    return line;
}

std::string srt_file(uint32_t count, uint64_t seed, bool shuffled)
{
    // With seed 100 the three generators start from 101, 102 and 103. The order generator is drawn
    // from only when shuffling.
    seeded_random times_rng(seed + TIMES_STREAM), text_rng(seed + TEXT_STREAM), order_rng(seed + ORDER_STREAM);
    std::vector<cue> cues = timeline(times_rng, count);
    // Only the times are shuffled. Numbers and text are produced in file order below, so entry 7
    // has the same number and text in both variants but usually other times.
    if (shuffled)
        order_rng.shuffle(cues);
    std::string out;
    out.reserve(size_t(count) * 90);
    for (uint32_t i = 0; i < count; i++) {
        out += std::to_string(i + 1) + "\n" + srt_clock(cues[i].start_ms) + " --> " + srt_clock(cues[i].end_ms) + "\n";
        out += srt_text_line(text_rng) + "\n";
        // The chance is drawn for every entry, and about 40 in 100 get a second text line.
        if (text_rng.percent(40))
            out += srt_text_line(text_rng) + "\n";
        // The blank line ends the entry; without it the next number would read as more text.
        out += "\n";
    }
    return out;
}

// --- SubStation ----------------------------------------------------------------

const char ASS_SCRIPT_INFO[] = "[Script Info]\n"
                               "; Generated for benchmarks\n"
                               "Title: Benchmark script\n"
                               "Original Script: textsubs bench\n"
                               "ScriptType: v4.00+\n"
                               "WrapStyle: 0\n"
                               "ScaledBorderAndShadow: yes\n"
                               "YCbCr Matrix: TV.709\n"
                               "PlayResX: 1920\n"
                               "PlayResY: 1080\n"
                               "Timer: 100.0000\n"
                               "\n";

// The column order here has to match the order of the values in each ASS_STYLES row.
const char ASS_STYLES_FORMAT[] =
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
    "MarginV, Encoding\n";

// Row positions matter: DIALOGUE_STYLE_WEIGHTS refers to these rows by index, counting from 0 for
// Default. The two Song rows are instead named literally in ass_file, so renaming them here means
// renaming them there.
const char *const ASS_STYLES[] = {
    "Style: Default,Arial,62,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,3,1.5,2,120,120,50,1",
    "Style: Main,Gandhi Sans,66,&H00FFFFFF,&H000000FF,&H00141414,&HA0000000,-1,0,0,0,100,100,0,0,1,3.2,1.2,2,150,150,"
    "55,1",
    "Style: Italics,Gandhi Sans,66,&H00FFFFFF,&H000000FF,&H00141414,&HA0000000,-1,-1,0,0,100,100,0,0,1,3.2,1.2,2,150,"
    "150,55,1",
    "Style: Top,Gandhi Sans,66,&H00FFFFFF,&H000000FF,&H00141414,&HA0000000,-1,0,0,0,100,100,0,0,1,3.2,1.2,8,150,150,"
    "55,1",
    "Style: Signs,Arial,48,&H00F0F0F0,&H000000FF,&H00303030,&H00000000,0,0,0,0,100,100,0,0,1,2,0,8,30,30,30,1",
    "Style: Song-Romaji,Lucida Sans,56,&H00FFE5C4,&H00A04010,&H00000000,&H64000000,0,-1,0,0,100,100,1,0,1,2.5,0,8,"
    "40,40,36,1",
    "Style: Song-Translation,Lucida Sans,52,&H00FFFFFF,&H000000FF,&H00301000,&H64000000,0,-1,0,0,95,100,0,0,1,2.2,0,"
    "2,40,40,36,1",
    "Style: Narrator,Georgia,58,&H00E0F0FF,&H000000FF,&H00202020,&H80000000,0,-1,0,0,100,100,0,0,1,2.8,1,1,90,90,60,1",
    "Style: Flashback,Gandhi Sans,64,&H00C8D8E8,&H000000FF,&H00282828,&HA0000000,0,0,0,0,100,100,0,0,1,3,1,2,150,150,"
    "55,1",
    "Style: Note,Verdana,44,&H0000FFFF,&H000000FF,&H00000000,&H96000000,0,0,0,0,100,100,0,0,3,2,0,7,20,20,20,1",
};

// ass_event_line writes its fields in this order. Text comes last because it may hold commas,
// which phrase does use as an end mark.
const char ASS_EVENTS_FORMAT[] = "[Events]\n"
                                 "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// Names of the styles dialogue uses most, and how often (percent).
const struct {
    // Index of a row in ASS_STYLES; the Song rows 5 and 6 are left to the karaoke events.
    uint32_t style;
    // Share out of 100; the weights together make exactly 100.
    uint32_t weight;
} DIALOGUE_STYLE_WEIGHTS[] = {{1, 62}, {2, 12}, {3, 8}, {4, 6}, {7, 5}, {8, 4}, {9, 3}};

uint32_t dialogue_style(seeded_random &rng)
{
    uint32_t roll = rng.below(100);
    // Each weight is taken off the roll until the rest falls inside one: a roll of 70 passes 62,
    // leaving 8, which is below 12 and so picks row 2, Italics.
    for (const auto &w : DIALOGUE_STYLE_WEIGHTS) {
        if (roll < w.weight)
            return w.style;
        roll -= w.weight;
    }
    // Reached only if the weights are edited to add up to less than 100; Default then takes the
    // remainder.
    return 0;
}

std::string style_name(uint32_t style)
{
    const std::string line = ASS_STYLES[style];
    // Relies on the first space being the one after "Style:" and on the name ending at the first
    // comma. For "Style: Main,..." the name begins at 7 and the comma is at 11, which gives
    // "Main".
    const size_t begin = line.find(' ') + 1;
    return line.substr(begin, line.find(',') - begin);
}

std::string dialogue_text(seeded_random &rng)
{
    std::string text;
    // One roll decides among exclusive openings: 0 to 5 moves the line to the top, 6 to 9
    // positions it, 10 to 13 fades it, and the other 86 values add nothing.
    const uint32_t roll = rng.below(100);
    if (roll < 6)
        text += "{\\an8}";
    else if (roll < 10)
        text += "{\\pos(" + std::to_string(rng.between(200, 1700)) + "," + std::to_string(rng.between(80, 1000)) +
                ")}";
    else if (roll < 14)
        text += "{\\fad(" + std::to_string(rng.between(100, 400)) + "," + std::to_string(rng.between(100, 400)) + ")}";
    std::string first = phrase(rng, rng.between(12, 40));
    if (rng.percent(10))
        first = "{\\i1}" + first + "{\\i0}";
    text += first;
    // The break is the script's own \N code, since a real newline would end the event.
    if (rng.percent(35))
        text += "\\N" + phrase(rng, rng.between(12, 36));
    return text;
}

// A sung line: a fade and a blur, then syllables each with a karaoke time
// and a colour transform over that time, about twenty tags in all.
std::string karaoke_text(seeded_random &rng)
{
    std::string text = "{\\fad(120,120)\\be1}";
    // Running start of the next syllable within the line, in hundredths of a second.
    uint32_t at = 0;
    const uint32_t syllables = rng.between(8, 10);
    for (uint32_t i = 0; i < syllables; i++) {
        const uint32_t cs = rng.between(12, 60);
        const char *kind = rng.percent(70) ? "\\k" : "\\kf";
        // Karaoke tags count hundredths while \t counts milliseconds, hence the factor of ten.
        // After a first syllable of 20, a second of 30 gets a karaoke time of 30 and
        // \t(200,500,...).
        text += "{" + std::string(kind) + std::to_string(cs) + "\\t(" + std::to_string(at * 10) + "," +
                std::to_string((at + cs) * 10) + ",\\1c&H40A0FF&)}" + syllable(rng);
        if (rng.percent(30))
            text += ' ';
        at += cs;
    }
    return text;
}

struct ass_event {
    cue times;
    std::string line;
};

// The empty fields are Name and Effect, and the three zeros are the margins; dropping any of them
// would shift the text into another column.
std::string ass_event_line(const cue &c, const std::string &style, const std::string &text)
{
    return "Dialogue: 0," + ssa_clock(c.start_ms) + "," + ssa_clock(c.end_ms) + "," + style + ",,0,0,0,," + text +
           "\n";
}

std::string ass_header()
{
    std::string out = ASS_SCRIPT_INFO;
    out += ASS_STYLES_FORMAT;
    for (const char *style : ASS_STYLES)
        out += std::string(style) + "\n";
    out += "\n";
    // Must stay last, because the caller appends the events directly and they belong under this
    // section's format line.
    out += ASS_EVENTS_FORMAT;
    return out;
}

enum class event_order { in_order, shuffled, reversed };

// Finishes every event line in time order before any reordering, so time, style and text move
// together. That differs from srt_file, where only the times move.
std::string ass_file(uint32_t count, uint64_t seed, event_order order, bool karaoke)
{
    seeded_random times_rng(seed + TIMES_STREAM), text_rng(seed + TEXT_STREAM), order_rng(seed + ORDER_STREAM);
    const std::vector<cue> cues = timeline(times_rng, count);
    std::vector<std::string> events;
    events.reserve(count);
    for (const cue &c : cues) {
        if (karaoke)
            events.push_back(ass_event_line(c, text_rng.percent(50) ? "Song-Romaji" : "Song-Translation",
                                            karaoke_text(text_rng)));
        else
            events.push_back(ass_event_line(c, style_name(dialogue_style(text_rng)), dialogue_text(text_rng)));
    }
    if (order == event_order::shuffled)
        order_rng.shuffle(events);
    std::string out = ass_header();
    // The sizes per event are estimates that spare regrowth; karaoke lines are far longer because
    // of their tags.
    out.reserve(out.size() + size_t(count) * (karaoke ? 420 : 110));
    if (order == event_order::reversed) {
        // The test comes before the decrement takes effect in the body, so the unsigned index runs
        // from the last event to 0 and an empty list makes no pass.
        for (size_t i = events.size(); i-- > 0;)
            out += events[i];
    } else {
        for (const std::string &e : events)
            out += e;
    }
    return out;
}

// --- MicroDVD --------------------------------------------------------------------

uint32_t frame_of(uint32_t ms) { return uint32_t(uint64_t(ms) * MICRODVD_RATE_NUM / (MS_PER_SECOND * MICRODVD_RATE_DEN)); }

std::string microdvd_file(uint32_t count, uint64_t seed)
{
    seeded_random times_rng(seed + TIMES_STREAM), text_rng(seed + TEXT_STREAM);
    const std::vector<cue> cues = timeline(times_rng, count);
    std::string out;
    out.reserve(size_t(count) * 64);
    for (const cue &c : cues) {
        // Frames are rounded down: at 25 per second, 1500 ms is 37.5 and is written as 37.
        out += "{" + std::to_string(frame_of(c.start_ms)) + "}{" + std::to_string(frame_of(c.end_ms)) + "}";
        if (text_rng.percent(10))
            out += "{y:i}";
        out += phrase(text_rng, text_rng.between(12, 40));
        // A bar separates the lines of one entry, as the newline already ends the entry.
        if (text_rng.percent(40))
            out += "|" + phrase(text_rng, text_rng.between(12, 36));
        out += "\n";
    }
    return out;
}

// --- SAMI --------------------------------------------------------------------------

const char SAMI_HEAD[] = "<SAMI>\n"
                         "<HEAD>\n"
                         "<TITLE>Benchmark captions</TITLE>\n"
                         "<STYLE TYPE=\"text/css\">\n"
                         "<!--\n"
                         "P { margin-left: 8pt; margin-right: 8pt; margin-bottom: 2pt; margin-top: 2pt;\n"
                         "    text-align: center; font-size: 20pt; font-family: Arial, Sans-serif;\n"
                         "    font-weight: normal; color: white; }\n"
                         ".ENCC { Name: English; lang: en-US; SAMIType: CC; }\n"
                         "-->\n"
                         "</STYLE>\n"
                         "</HEAD>\n"
                         "<BODY>\n";

const char SAMI_TAIL[] = "</BODY>\n</SAMI>\n";

// Every fifth block clears the screen, as caption files do between lines.
constexpr uint32_t SAMI_CLEAR_EVERY = 5;

std::string sami_file(uint32_t count, uint64_t seed)
{
    seeded_random times_rng(seed + TIMES_STREAM), text_rng(seed + TEXT_STREAM);
    const std::vector<cue> cues = timeline(times_rng, count);
    std::string out = SAMI_HEAD;
    out.reserve(out.size() + size_t(count) * 80);
    for (uint32_t i = 0; i < count; i++) {
        // Only the start is written; a block stays up until the next SYNC replaces it, so the
        // cue's end time goes unused.
        out += "<SYNC Start=" + std::to_string(cues[i].start_ms) + "><P Class=ENCC>";
        // True for i = 4, 9, 14 and so on. These blocks count towards the requested entries, so 10
        // entries give 8 with text and 2 that clear, and they draw nothing from the text
        // generator.
        if (i % SAMI_CLEAR_EVERY == SAMI_CLEAR_EVERY - 1) {
            out += "&nbsp;\n";
            continue;
        }
        std::string first = phrase(text_rng, text_rng.between(12, 40));
        if (text_rng.percent(15))
            first = "<i>" + first + "</i>";
        out += first;
        if (text_rng.percent(40))
            out += "<br>\n" + phrase(text_rng, text_rng.between(12, 36));
        out += "\n";
    }
    out += SAMI_TAIL;
    return out;
}

} // namespace

std::string subtitle_file(file_kind kind, uint32_t entries, uint64_t seed)
{
    switch (kind) {
    case file_kind::srt_lf:
        return srt_file(entries, seed, false);
    case file_kind::srt_crlf:
        // Converts the finished srt_lf text, so the two kinds differ in their line ends alone.
        return with_crlf(srt_file(entries, seed, false));
    case file_kind::srt_shuffled:
        return srt_file(entries, seed, true);
    case file_kind::ass_in_order:
        return ass_file(entries, seed, event_order::in_order, false);
    case file_kind::ass_shuffled:
        return ass_file(entries, seed, event_order::shuffled, false);
    case file_kind::ass_reversed:
        return ass_file(entries, seed, event_order::reversed, false);
    case file_kind::ass_karaoke:
        return ass_file(entries, seed, event_order::in_order, true);
    case file_kind::microdvd:
        return microdvd_file(entries, seed);
    case file_kind::sami:
        return sami_file(entries, seed);
    }
    // Reached only by a value outside the enumeration.
    return std::string();
}

namespace {

// mkdir -p: each folder of the path in turn; existing ones are fine.
void make_folders(const std::string &dir)
{
    // The search starts at 1 to step over the leading slash of an absolute path: "/a/b" makes "/a"
    // here and "/a/b" after the loop. Results of mkdir are ignored, so a folder that cannot be
    // made shows up later as a failed write.
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        mkdir(dir.substr(0, slash).c_str(), 0755);
    mkdir(dir.c_str(), 0755);
}

} // namespace

// For example "out", srt_lf and 1000 give "out/srt_lf-1000.srt". The seed is not part of the name,
// which fits because ensure_generated_file uses the default one.
std::string generated_file_path(const std::string &dir, file_kind kind, uint32_t entries)
{
    const file_kind_info &k = info_of(kind);
    return dir + "/" + k.name + "-" + std::to_string(entries) + "." + k.extension;
}

std::string ensure_generated_file(const std::string &dir, file_kind kind, uint32_t entries)
{
    const std::string path = generated_file_path(dir, kind, entries);
    struct stat st;
    // An empty file counts as absent and is written again; one with content is accepted without
    // being read.
    if (stat(path.c_str(), &st) == 0 && st.st_size > 0)
        return path;
    const std::string text = subtitle_file(kind, entries);
    make_folders(dir);
    // Binary mode keeps the line ends exactly as generated, which the CR LF kind depends on.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Closing flushes what is still buffered, so the check below also catches an error in that
    // last write.
    out.close();
    return out ? path : std::string();
}

} // namespace benchgen
