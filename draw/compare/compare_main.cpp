// SPDX-License-Identifier: MIT
// Side by side with libass on the scripts of a folder, at 1280 x 720, with
// every font forced to one file on both sides.
//
//   textsubs_draw_compare rule FONT CASES [--png DIR]
//     the agreement rule checked on libass alone: runs with other hinting or
//     shaping must agree with the plain run on every frame, runs with a
//     fault made on purpose must not on any frame they change;
//   textsubs_draw_compare libass FONT CASES [--png DIR]
//     the drawing library against libass, frame by frame, then a table per
//     case (Markdown); --png writes each case's worst frame, libass left;
//   textsubs_draw_compare frames OURS.png REFERENCE.png [--png FILE]
//     two frames of the same size read from files (RGBA, straight alpha)
//     under the same rule, in one line; --png writes them side by side.
//
// Both report: the exit status is 0 whatever the frames show, 1 when the
// comparison cannot run (a font, a script or a renderer missing), 2 for a
// bad command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cases.h"
#include "frame_metrics.h"
#include "libass_frames.h"
#include "our_frames.h"

namespace {

using namespace compare;

constexpr uint32_t WIDTH = 1280;
constexpr uint32_t HEIGHT = 720;
constexpr uint32_t CROP_MARGIN = 24; // pixels around the drawn boxes in a side-by-side image

struct options {
    std::string mode, font, cases, png_dir;
};

bool parse(int argc, char **argv, options &o)
{
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--png") == 0))
        return false;
    o.mode = argv[1], o.font = argv[2], o.cases = argv[3];
    if (argc == 6)
        o.png_dir = argv[5];
    return o.mode == "rule" || o.mode == "libass" || o.mode == "frames";
}

bool font_readable(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// The frames' drawn boxes with a margin, cut to the frame.
void crop_to_ink(const frame_comparison &c, uint32_t &x0, uint32_t &y0, uint32_t &x1, uint32_t &y1,
                 uint32_t width = WIDTH, uint32_t height = HEIGHT)
{
    double left = width, top = height, right = 0, bottom = 0;
    for (const frame_measure *m : {&c.ours, &c.reference}) {
        if (m->empty)
            continue;
        left = std::min(left, m->cx - m->w / 2), right = std::max(right, m->cx + m->w / 2);
        top = std::min(top, m->cy - m->h / 2), bottom = std::max(bottom, m->cy + m->h / 2);
    }
    if (right <= left) {
        x0 = y0 = 0, x1 = width, y1 = height;
        return;
    }
    x0 = uint32_t(std::max(0.0, left - CROP_MARGIN)), y0 = uint32_t(std::max(0.0, top - CROP_MARGIN));
    x1 = uint32_t(std::min<double>(width, right + CROP_MARGIN));
    y1 = uint32_t(std::min<double>(height, bottom + CROP_MARGIN));
}

void print_frame(const char *label, const std::string &name, uint32_t t, const frame_comparison &c)
{
    std::printf("%-16s %-20s %6u  centre %+6.1f %+6.1f  size %+5.0f %+5.0f  ink %.3f  colour %5.1f  F1 %.2f  %s%s\n",
                label, name.c_str(), t, c.dx, c.dy, c.dw, c.dh, c.ink_ratio, c.colour_delta, c.f1,
                c.agrees ? "agrees" : "DIFFERS: ", c.faults.c_str());
}

// With --png: the reference left, the other frame right, cut to their ink.
void write_pair(const options &o, const std::string &name, const frame_comparison &c, const rgba_frame &reference,
                const rgba_frame &other)
{
    if (o.png_dir.empty())
        return;
    uint32_t x0, y0, x1, y1;
    crop_to_ink(c, x0, y0, x1, y1);
    const std::string path = o.png_dir + "/" + name + ".png";
    if (!write_side_by_side_png(path, {&reference, &other}, x0, y0, x1, y1))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

bool differs(const rgba_frame &a, const rgba_frame &b) { return a.pixels != b.pixels; }

// --- The rule against itself ------------------------------------------------

struct variant_tally {
    uint32_t frames = 0, changed = 0, failed = 0;
    std::vector<std::string> wrong; // frames that went against what the variant must give
};

int check_rule(const options &o, const std::vector<compare_case> &cases)
{
    std::vector<variant_tally> tallies(LIBASS_VARIANT_COUNT);
    for (const compare_case &c : cases) {
        libass_frames plain;
        if (!plain.start(o.font, WIDTH, HEIGHT, libass_variant::plain) || !plain.load(c.bytes)) {
            std::fprintf(stderr, "%s: %s\n", c.name.c_str(), plain.error().c_str());
            return 1;
        }
        for (uint32_t v = 1; v < LIBASS_VARIANT_COUNT; v++) {
            const libass_variant_row &row = LIBASS_VARIANTS[v];
            libass_frames run;
            if (!run.start(o.font, WIDTH, HEIGHT, row.variant) || !run.load(c.bytes)) {
                std::fprintf(stderr, "%s: %s\n", c.name.c_str(), run.error().c_str());
                return 1;
            }
            variant_tally &tally = tallies[v];
            for (uint32_t t : c.times_ms) {
                rgba_frame reference, frame;
                plain.draw(t, reference);
                run.draw(t, frame);
                const frame_comparison cmp = compare_frames(frame, reference);
                tally.frames++;
                const bool changed = differs(frame, reference);
                tally.changed += changed;
                tally.failed += !cmp.agrees;
                if (row.must_agree ? !cmp.agrees : changed && cmp.agrees) {
                    tally.wrong.push_back(c.name + "@" + std::to_string(t));
                    print_frame(row.name, c.name, t, cmp);
                    write_pair(o, "rule-" + std::to_string(v) + "-" + c.name + "-" + std::to_string(t), cmp,
                               reference, frame);
                }
            }
        }
    }
    std::printf("\nThe agreement rule on libass alone: each run against the plain run\n");
    std::printf("| libass run | must | frames | changed | failed | as it must |\n|---|---|---:|---:|---:|---|\n");
    uint32_t wrong = 0;
    for (uint32_t v = 1; v < LIBASS_VARIANT_COUNT; v++) {
        const variant_tally &t = tallies[v];
        wrong += uint32_t(t.wrong.size());
        std::printf("| %s | %s | %u | %u | %u | %s |\n", LIBASS_VARIANTS[v].name,
                    LIBASS_VARIANTS[v].must_agree ? "agree" : "fail where changed", t.frames, t.changed, t.failed,
                    t.wrong.empty() ? "yes" : ("no: " + std::to_string(t.wrong.size()) + " frames").c_str());
    }
    std::printf("\nrule check: %s\n", wrong ? "the rule misjudges some frames (listed above)" : "every frame as it must be");
    return 0;
}

// --- Ours against libass ----------------------------------------------------

struct case_result {
    std::string name;
    uint32_t frames = 0, agreed = 0;
    uint32_t worst_time = 0;
    frame_comparison worst;
    bool have_worst = false;
};

// Disagreeing frames are worse than agreeing ones; among either, the lower F1.
bool worse(const frame_comparison &a, const frame_comparison &b)
{
    if (a.agrees != b.agrees)
        return !a.agrees;
    return a.f1 < b.f1;
}

int compare_with_libass(const options &o, const std::vector<compare_case> &cases)
{
    std::vector<case_result> results;
    for (const compare_case &c : cases) {
        libass_frames theirs;
        our_frames ours;
        if (!theirs.start(o.font, WIDTH, HEIGHT, libass_variant::plain) || !theirs.load(c.bytes)) {
            std::fprintf(stderr, "%s: %s\n", c.name.c_str(), theirs.error().c_str());
            return 1;
        }
        if (!ours.start(o.font, WIDTH, HEIGHT) || !ours.load(c.bytes)) {
            std::fprintf(stderr, "%s: %s\n", c.name.c_str(), ours.error().c_str());
            return 1;
        }
        case_result r;
        r.name = c.name;
        rgba_frame worst_ours, worst_theirs;
        for (uint32_t t : c.times_ms) {
            rgba_frame reference, frame;
            theirs.draw(t, reference);
            if (!ours.draw(t, frame))
                std::printf("%s@%u: %s\n", c.name.c_str(), t, ours.error().c_str());
            const frame_comparison cmp = compare_frames(frame, reference);
            print_frame("ours/libass", c.name, t, cmp);
            r.frames++;
            r.agreed += cmp.agrees;
            if (!r.have_worst || worse(cmp, r.worst)) {
                r.worst = cmp, r.worst_time = t, r.have_worst = true;
                worst_ours = frame, worst_theirs = reference;
            }
        }
        write_pair(o, c.name, r.worst, worst_theirs, worst_ours);
        results.push_back(r);
    }
    uint32_t frames = 0, agreed = 0;
    std::printf("\n| case | frames agree | worst frame (ms) | centre dx, dy | size dw, dh | ink | colour | F1 | why |\n");
    std::printf("|---|---:|---:|---|---|---:|---:|---:|---|\n");
    for (const case_result &r : results) {
        const frame_comparison &w = r.worst;
        frames += r.frames, agreed += r.agreed;
        std::printf("| %s | %u / %u | %u | %+.1f, %+.1f | %+.0f, %+.0f | %.3f | %.1f | %.2f | %s |\n", r.name.c_str(),
                    r.agreed, r.frames, r.worst_time, w.dx, w.dy, w.dw, w.dh, w.ink_ratio, w.colour_delta, w.f1,
                    w.agrees ? "" : w.faults.c_str());
    }
    std::printf("\n%u of %u frames agree with libass\n", agreed, frames);
    return 0;
}

} // namespace

// Two frames from files (the browser's preview beside ours, for one).
int compare_files(const options &o)
{
    rgba_frame ours, reference;
    if (!read_png(o.font, ours) || !read_png(o.cases, reference) || ours.width != reference.width ||
        ours.height != reference.height) {
        std::fprintf(stderr, "cannot read %s and %s as two frames of one size\n", o.font.c_str(), o.cases.c_str());
        return 1;
    }
    const frame_comparison c = compare_frames(ours, reference);
    print_frame("frames", "", 0, c);
    if (!o.png_dir.empty()) {
        uint32_t x0, y0, x1, y1;
        crop_to_ink(c, x0, y0, x1, y1, ours.width, ours.height);
        if (!write_side_by_side_png(o.png_dir, {&reference, &ours}, x0, y0, x1, y1))
            std::fprintf(stderr, "cannot write %s\n", o.png_dir.c_str());
    }
    return 0;
}

int main(int argc, char **argv)
{
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s rule|libass FONT CASES [--png DIR]\n       %s frames OURS.png REFERENCE.png [--png FILE]\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (o.mode == "frames")
        return compare_files(o);
    if (!font_readable(o.font)) {
        std::fprintf(stderr, "cannot read the font %s\n", o.font.c_str());
        return 1;
    }
    std::vector<compare_case> cases;
    std::string error;
    if (!load_cases(o.cases, cases, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (o.mode == "rule")
        return check_rule(o, cases);
    return compare_with_libass(o, cases);
}
