// SPDX-License-Identifier: MIT
#include "draw_scenes.h"

#include <cstdio>

namespace bench {

const draw_scene_row DRAW_SCENES[3] = {
    {draw_scene::two_lines, "two-line subtitle"},
    {draw_scene::karaoke, "karaoke mid-sweep"},
    {draw_scene::ten_moving, "ten lines moving"},
};

namespace {

constexpr const char HEADER[] =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\nWrapStyle: 0\nScaledBorderAndShadow: yes\n\n"
    "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Sans,48,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,2,2,40,40,40,1\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

constexpr const char *WORDS[] = {"the",   "night", "river", "was",   "quiet",  "when", "we",    "left",  "town",
                                 "and",   "never", "came",  "back",  "after",  "all",  "those", "years", "of",
                                 "rain",  "lights", "over", "bridge", "morning", "you", "said", "nothing", "again"};
constexpr uint32_t WORD_COUNT = sizeof WORDS / sizeof WORDS[0];
constexpr uint32_t LINE_WORDS = 6;
constexpr uint32_t KARAOKE_SYLLABLES = 12;
constexpr uint32_t MOVING_LINES = 10;

// Words chosen by the line's number, so that every line's text differs.
std::string words(uint32_t line, uint32_t first, uint32_t count)
{
    std::string s;
    for (uint32_t k = 0; k < count; k++) {
        if (k)
            s += ' ';
        s += WORDS[(line * 7 + (first + k) * 5 + k * k) % WORD_COUNT];
    }
    return s;
}

std::string clock_time(uint32_t ms)
{
    char t[32];
    std::snprintf(t, sizeof t, "%u:%02u:%02u.%02u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms / 10 % 100);
    return t;
}

void event(std::string &out, uint32_t start, uint32_t end, const std::string &text)
{
    out += "Dialogue: 0," + clock_time(start) + "," + clock_time(end) + ",Default,,0,0,0,," + text + "\n";
}

// A line of karaoke syllables of cs centiseconds each.
std::string karaoke_text(uint32_t line, uint32_t cs)
{
    std::string s;
    for (uint32_t k = 0; k < KARAOKE_SYLLABLES; k++)
        s += "{\\kf" + std::to_string(cs) + "}" + words(line, k, 1) + (k % 2 ? " " : "");
    return s;
}

std::string moving_text(uint32_t line, uint32_t row, uint32_t t0, uint32_t t1)
{
    const uint32_t y = 40 + row * 64;
    return "{\\an7\\move(" + std::to_string(40 + row * 20) + "," + std::to_string(y) + "," +
           std::to_string(400 - row * 20) + "," + std::to_string(y) + "," + std::to_string(t0) + "," +
           std::to_string(t1) + ")}" + words(line, row, 4);
}

} // namespace

draw_script make_draw_script(draw_scene scene, draw_mode mode, uint32_t frames)
{
    draw_script s{HEADER, {}};
    const bool playback = mode == draw_mode::playback;
    const uint32_t lines = playback ? 1 : frames;
    // Playback: one line (or set of lines) on screen for the whole run;
    // otherwise a line for each frame, on screen for that frame only.
    const uint32_t span = playback ? frames * FRAME_STEP_MS : FRAME_STEP_MS;
    for (uint32_t i = 0; i < lines; i++) {
        const uint32_t start = i * FRAME_STEP_MS, end = start + span;
        switch (scene) {
        case draw_scene::two_lines:
            event(s.text, start, end, words(i, 0, LINE_WORDS) + "\\N" + words(i, LINE_WORDS, LINE_WORDS));
            break;
        case draw_scene::karaoke:
            // The sweep lasts about four times the line's span: every frame shows a syllable part swept.
            event(s.text, start, end, karaoke_text(i, 4 * span / 10 / KARAOKE_SYLLABLES + 1));
            break;
        case draw_scene::ten_moving:
            for (uint32_t row = 0; row < MOVING_LINES; row++)
                event(s.text, start, end, moving_text(i, row, 0, span));
            break;
        }
    }
    // Playback frames step through the line; the others are a quarter into each line's own frame.
    for (uint32_t f = 0; f < frames; f++)
        s.times_ms.push_back(f * FRAME_STEP_MS + (playback ? 0 : FRAME_STEP_MS / 4));
    return s;
}

} // namespace bench
