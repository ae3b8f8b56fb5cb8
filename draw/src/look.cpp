// SPDX-License-Identifier: MIT
#include "look.h"

#include "textsubs_draw.h"

namespace tsdraw {

namespace {

// Works out what a run and a line look like at time t. frame_for gives the scale from script to
// frame. run_look copies the run's state into a State, lets apply move it through the transforms
// in order, then scales and clamps the result and adds the karaoke state. line_opacity and
// line_position use the same progress and mix for fade and movement, and the position stays in
// script pixels for the caller to scale. Nothing is kept between calls.
constexpr double DEFAULT_FRAME_WIDTH = 1280, DEFAULT_FRAME_HEIGHT = 720;
constexpr double LEGACY_ASPECT = 4.0 / 3.0; // a script giving PlayResY alone
constexpr int32_t VERTICAL_ANGLE = -90; // the library stacks the characters instead
constexpr double ALPHA_MAX = 255;

double clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
double mix(double a, double b, double f) { return a + (b - a) * f; }

// The run's state with its transforms at t, as plain numbers.
struct State {
    // Sizes and angles are doubles so that successive transforms mix without rounding in between;
    // colours are rounded to whole bytes at each mix.
    uint32_t flags;
    const char *font_name;
    double font_size, border, shadow, scale_x, scale_y, spacing, rotate_x, rotate_y, rotate_z;
    uint32_t colours[4];
};

State state_of(const textsubs_run_state &s)
{
    // The int32_t cast reads spacing as signed, so that a negative one stays negative when it
    // becomes a double.
    return State{s.flags,
                 s.font_name,
                 double(s.font_size),
                 double(s.border),
                 double(s.shadow),
                 double(s.scale_x),
                 double(s.scale_y),
                 double(int32_t(s.spacing)),
                 double(s.rotate_x),
                 double(s.rotate_y),
                 double(s.rotate_z),
                 {s.primary_colour, s.secondary_colour, s.outline_colour, s.back_colour}};
}

// One transform moved by f: every field it changes (the record holds the
// run's value in the others) goes from where the earlier ones left it.
void apply(State &to, const textsubs_run_state &run, const textsubs_run_state &tr, double f)
{
    const State target = state_of(tr), base = state_of(run);
    // The three arrays list the same fields in the same order, since the loop pairs them by index.
    // A new field has to go into all three and into the loop's count.
    double *const fields[] = {&to.font_size, &to.border,   &to.shadow,   &to.scale_x,  &to.scale_y,
                              &to.spacing,   &to.rotate_x, &to.rotate_y, &to.rotate_z};
    const double goal[] = {target.font_size, target.border,   target.shadow,   target.scale_x,  target.scale_y,
                           target.spacing,   target.rotate_x, target.rotate_y, target.rotate_z};
    const double unchanged[] = {base.font_size, base.border,   base.shadow,   base.scale_x,  base.scale_y,
                                base.spacing,   base.rotate_x, base.rotate_y, base.rotate_z};
    for (int i = 0; i < 9; i++) {
        // Mixing starts from the current value, not the run's: size 20 moved halfway to 40 is 30,
        // and a second transform halfway to 60 makes it 45.
        if (goal[i] != unchanged[i])
            *fields[i] = mix(*fields[i], goal[i], f);
    }
    for (int i = 0; i < 4; i++) {
        if (target.colours[i] != base.colours[i])
            to.colours[i] = mix_colour(to.colours[i], target.colours[i], f);
    }
}

} // namespace

Frame frame_for(const textsubs_context &handle, uint32_t width, uint32_t height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    const bool substation = textsubs_format_is_substation(handle.format);
    const textsubs_header &h = handle.header;
    // Needing a height above 0 also keeps the divisions below from dividing by zero. A height of
    // 480 without a width gives a script 640 wide.
    if (substation && h.play_res_y > 0) {
        frame.script_height = h.play_res_y;
        frame.script_width = h.play_res_x > 0 ? double(h.play_res_x) : double(h.play_res_y) * LEGACY_ASPECT;
    } else {
        frame.script_width = DEFAULT_FRAME_WIDTH;
        frame.script_height = DEFAULT_FRAME_HEIGHT;
    }
    // The two scales differ when script and frame have different shapes, so horizontal and
    // vertical sizes must each use their own.
    frame.sx = width / frame.script_width;
    frame.sy = height / frame.script_height;
    return frame;
}

double progress(uint32_t t, uint32_t t1, uint32_t t2)
{
    // With t equal to t1, a span that has length is at 0 and one without is already at 1; before
    // t1 the answer is 0 either way.
    if (t <= t1)
        return t2 > t1 || t < t1 ? 0 : 1;
    if (t >= t2)
        return 1;
    // Here t1 < t < t2, so neither unsigned subtraction wraps and the divisor is not zero. For
    // 1000 to 3000, t = 1500 gives 0.25.
    return double(t - t1) / double(t2 - t1);
}

uint32_t mix_colour(uint32_t from, uint32_t to, double f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (from >> shift) & 255, b = (to >> shift) & 255;
        // Adding 0.5 rounds to the nearest: 0 to 255 at one half gives 128. f must lie in 0 to 1,
        // or a byte could spill into its neighbours.
        out |= uint32_t(mix(a, b, f) + 0.5) << shift;
    }
    return out;
}

uint32_t with_opacity(uint32_t colour, double opacity)
{
    // The clamp keeps the new alpha within its byte; an alpha of 128 at opacity 0.5 becomes 64.
    const uint32_t a = uint32_t(((colour >> 24) & 255) * clamp(opacity, 0, 1) + 0.5);
    return (a << 24) | (colour & 0xFFFFFFu);
}

RunLook run_look(const textsubs_segment &run, const textsubs_style &style, const Frame &frame, uint32_t t)
{
    State s = state_of(run.state);
    const uint32_t n = run.transform_count < TEXTSUBS_MAX_TRANSFORMS ? run.transform_count : TEXTSUBS_MAX_TRANSFORMS;
    // Order matters, because each transform starts from what the earlier ones left.
    for (uint32_t i = 0; i < n; i++) {
        const textsubs_run_state *tr = run.transforms[i];
        if (tr)
            apply(s, run.state, *tr, progress(t, tr->t1, tr->t2));
    }
    RunLook look;
    look.font_name = s.font_name;
    look.flags = s.flags;
    // Limits apply after scaling, so they are in frame pixels: size 50 in a 720-high script is 75
    // in a 1080-high frame.
    look.font_px = clamp(s.font_size * frame.sy, 0, TEXTSUBS_DRAW_MAX_FONT_PX);
    look.scale_x = clamp(s.scale_x, 0, TEXTSUBS_DRAW_MAX_SCALE) / 100.0;
    look.scale_y = clamp(s.scale_y, 0, TEXTSUBS_DRAW_MAX_SCALE) / 100.0;
    // A run's spacing and z rotation of 0 leave the style's in place.
    const double spacing = s.spacing != 0 ? s.spacing : double(int32_t(style.spacing));
    look.spacing = clamp(spacing * frame.sx, -double(TEXTSUBS_DRAW_MAX_SPACING_PX), TEXTSUBS_DRAW_MAX_SPACING_PX);
    look.border = clamp(s.border * frame.sy, 0, TEXTSUBS_DRAW_MAX_BORDER_PX);
    look.shadow_x = clamp(s.shadow * frame.sx, 0, TEXTSUBS_DRAW_MAX_SHADOW_PX);
    look.shadow_y = clamp(s.shadow * frame.sy, 0, TEXTSUBS_DRAW_MAX_SHADOW_PX);
    look.rotate_x = s.rotate_x;
    look.rotate_y = s.rotate_y;
    // The vertical angle is dropped only when it comes from the style; a run's own rotation of the
    // same value still turns the text.
    look.rotate_z = s.rotate_z != 0 ? s.rotate_z : style.angle == VERTICAL_ANGLE ? 0 : double(style.angle);
    look.primary = s.colours[0];
    look.secondary = s.colours[1];
    look.outline = s.colours[2];
    look.back = s.colours[3];
    look.primary_share = 1;
    look.outline_shown = true;
    look.sweeps = false;
    if (run.karaoke_on) {
        const bool started = t >= run.karaoke_start;
        if (run.karaoke_kind == TEXTSUBS_KARAOKE_FILL) {
            look.primary_share = progress(t, run.karaoke_start, run.karaoke_end);
            // At a share of exactly 0 or 1 the run has a single colour, so it is not marked as
            // sweeping.
            look.sweeps = look.primary_share > 0 && look.primary_share < 1;
        } else {
            // Kinds other than the fill switch colour at once when the syllable starts, and
            // karaoke_end plays no part.
            look.primary_share = started ? 1 : 0;
            look.outline_shown = run.karaoke_kind != TEXTSUBS_KARAOKE_OUTLINE || started;
        }
    }
    return look;
}

double line_opacity(const textsubs_line &line, uint32_t t)
{
    double alpha = ALPHA_MAX;
    if (line.has_fade) {
        // Before fade_t1 progress is 0, which holds fade_a1; after fade_t4 it is 1, which holds
        // fade_a3. Between t2 and t3 fade_a2 stands.
        if (t < line.fade_t2)
            alpha = mix(line.fade_a1, line.fade_a2, progress(t, line.fade_t1, line.fade_t2));
        else if (t < line.fade_t3)
            alpha = line.fade_a2;
        else
            alpha = mix(line.fade_a2, line.fade_a3, progress(t, line.fade_t3, line.fade_t4));
    }
    const double level = line.style.alpha_level > ALPHA_MAX ? ALPHA_MAX : line.style.alpha_level;
    // Fade values count as opacity, 255 being opaque, and multiply with the level: a fade at 51
    // with a full level gives 0.2.
    return clamp(alpha, 0, ALPHA_MAX) / ALPHA_MAX * (level / ALPHA_MAX);
}

bool line_position(const textsubs_line &line, uint32_t t, double &x, double &y)
{
    // A move takes precedence over a fixed position, resting at its start before move_t1 and at
    // its end after move_t2. Without either, x and y are left untouched.
    if (line.has_move) {
        const double f = progress(t, line.move_t1, line.move_t2);
        x = mix(line.move_x1, line.move_x2, f);
        y = mix(line.move_y1, line.move_y2, f);
        return true;
    }
    if (line.has_pos) {
        x = line.pos_x;
        y = line.pos_y;
        return true;
    }
    return false;
}

} // namespace tsdraw
