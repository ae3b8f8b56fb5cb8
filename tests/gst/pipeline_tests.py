#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""textsubsparse in gst-launch-1.0 pipelines, with the plugin from the build tree.

  pipeline_tests.py PLUGIN_DIR SAMPLES_DIR CORPUS_DIR WORK_DIR files|render|playbin|typefind

TEXTSUBS_CORPUS, when set, names the corpus folder instead of CORPUS_DIR.
"""
import os
import re
import shutil
import subprocess
import sys

from gst_tools import (MIN_TEXT_PIXELS, grab_frames, launch, launch_until_error, make_black_video, png_rows,
                       subtitle_files, textsubsparse_pipeline, tool_environment, typefind_caps)

# Corpus files the library reads no entry from (tests/test_corpus.cpp says by
# which rule): the element must fail with its explanation.
UNREADABLE = {
    "astisub-cr-only-bom.srt", "astisub-no-indexes-mixed-ms.srt", "exo-overlapping-out-of-order.ass",
    "exo-primary-colour-forms.ass", "subsrt-leading-spaces.ass", "astisub-v4-cr-only.ssa",
    "subsrt-v4-leading-spaces.ssa",
}
UNREADABLE_ERROR = re.compile(r"ERROR: from element [^\n]*textsubsparse0: Cannot read the subtitles as \w+: \S")
PROBLEM = re.compile(r"ERROR|CRITICAL")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def check_files(samples_dir, corpus_dir, env):
    """filesrc ! typefind ! textsubsparse ! fakesink on every file. Where type
    finding gives caps of none of our formats (or none), the element reads the
    file without it, its format from the extension."""
    for path in subtitle_files(samples_dir, corpus_dir):
        pipeline, caps = textsubsparse_pipeline(path, env)
        name = os.path.basename(path)
        print(f"{name}: typefind {caps or 'nothing'}")
        if name in UNREADABLE:
            output = launch_until_error(*pipeline, "!", "fakesink", env=env)
            if not UNREADABLE_ERROR.search(output):
                fail(f"{name}: expected the element's error with its explanation\n{output}")
            continue
        output, status = launch(*pipeline, "!", "fakesink", env=env)
        if status != 0 or PROBLEM.search(output):
            fail(f"{name}: status {status}\n{output}")


def png_pixels(path):
    """Rows of (r, g, b) of an 8-bit RGB or RGBA PNG without interlacing."""
    return [[pixel[:3] for pixel in row] for row in png_rows(path)]


def bright_pixels(path):
    return sum(1 for row in png_pixels(path) for (r, g, b) in row if r + g + b > 3 * 128)


def check_render(samples_dir, work_dir, env):
    """videotestsrc (black) and the SubRip sample into textoverlay, four frames
    a second saved as PNG: text at 1.5 s ("Hello, world!"), none at 3.75 s
    (between the first entry's end at 3.5 s and the second's start at 4 s)."""
    sample = os.path.join(samples_dir, "sample.srt")
    frames = os.path.join(work_dir, "frame-%02d.png")
    output, status = launch(
        "videotestsrc", "pattern=black", "num-buffers=16", "!",
        "video/x-raw,width=320,height=240,framerate=4/1", "!", "overlay.video_sink",
        "filesrc", f"location={sample}", "!", "typefind", "!", "textsubsparse", "!", "overlay.text_sink",
        "textoverlay", "name=overlay", "!", "videoconvert", "!", "pngenc", "!", "multifilesink", f"location={frames}",
        env=env)
    if status != 0:
        fail(f"render pipeline: {output}")
        return
    with_text, between = bright_pixels(frames % 6), bright_pixels(frames % 15)
    print(f"bright pixels: {with_text} at 1.5 s, {between} at 3.75 s")
    if with_text < MIN_TEXT_PIXELS or between != 0:
        fail(f"text pixels: {with_text} at 1.5 s (want {MIN_TEXT_PIXELS} or more), {between} at 3.75 s (want 0)")


# Per sample: times in the middle of entries (text on screen) and between
# them or before the first (none), in ms.
PLAYBIN_CASES = [
    ("sample.srt", [2250, 5000, 8125], [500, 3750, 6625, 9500]),
    ("sample.ass", [2500, 10000, 17750], [500, 7500, 16250]),
    ("karaoke.ass", [3000, 8000, 12500], [500, 5500, 10500]),
    ("sample.smi", [2000, 6000], [500, 3500]),  # the &nbsp; entry at 3 s clears the screen
    ("sample.sub", [2000, 5000, 8000], [500, 3500, 6500]),  # frames at the video's rate, 25/1
]
PLAYBIN_VIDEO_SECONDS = 20
# In sample.ass a sign (2-6 s) shows over a line of dialogue (1-4 s): the time
# when both show, and a time when each shows alone.
OVERLAP_SAMPLE = "sample.ass"
OVERLAP_TIMES = (2500, [1500, 4250])

# Files not in UTF-8, written by the test: (name, bytes, the text on screen).
# GStreamer's type finding takes the marked UTF-16 script for text/utf-16
# and the unmarked one for LRC; our type finder decodes before it decides.
WESTERN_TEXT = "Café crème, s’il vous plaît"
SCRIPT_TEXT = "Café crème — кофе со сливками"
SCRIPT = ("[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
          "Bold, Italic, Alignment\nStyle: Default,DejaVu Sans,36,&H00FFFFFF,0,0,2\n\n[Events]\n"
          "Format: Layer, Start, End, Style, Text\nDialogue: 0,0:00:01.00,0:00:03.00,Default," + SCRIPT_TEXT + "\n")
CHARSET_CASES = [
    ("western.srt", ("1\r\n00:00:01,000 --> 00:00:03,000\r\n" + WESTERN_TEXT + "\r\n").encode("cp1252"), WESTERN_TEXT),
    ("utf16-mark.ass", b"\xff\xfe" + SCRIPT.encode("utf-16-le"), SCRIPT_TEXT),
    ("utf16-no-mark.ass", SCRIPT.encode("utf-16-le"), SCRIPT_TEXT),
]
CHARSET_WITH_TEXT, CHARSET_WITHOUT_TEXT = [2000], [500, 4000]


def check_frames(name, mode, pixels, with_text, without_text):
    for time in with_text:
        if pixels.get(time, 0) < MIN_TEXT_PIXELS:
            fail(f"{name}, {mode}: {pixels.get(time)} text pixels at {time} ms, want {MIN_TEXT_PIXELS} or more")
    for time in without_text:
        if pixels.get(time) != 0:
            fail(f"{name}, {mode}: {pixels.get(time)} text pixels at {time} ms, want none")


def check_film(name, video, subtitles, with_text, without_text, env, renderer, texts=None):
    """playbin plugs renderer alone and its frames show each entry in its
    middle and nothing between, played through and after a flushing seek to
    each time (the two the same). texts, a list, gets what a parser sent
    while playing (see grab_frames). The text pixels played at each time,
    None when it failed."""
    times = sorted(with_text + without_text)
    plugged, played, problem = grab_frames(video, subtitles, times, env, play=True, texts=texts)
    _, sought, seek_problem = grab_frames(video, subtitles, times, env)
    print(f"{name}: plugged {plugged}, played {played}, after seeks {sought}")
    if problem or seek_problem or plugged != [renderer]:
        fail(f"{name}: plugged {plugged}\n{problem or seek_problem or ''}")
        return None
    check_frames(name, "played", played, with_text, without_text)
    check_frames(name, "after a seek", sought, with_text, without_text)
    if played != sought:
        fail(f"{name}: frames after seeks {sought} differ from the frames played {played}")
    return played


def check_overlap(played):
    """While two entries overlap, the frame shows both: more text than either
    alone."""
    both, alone = OVERLAP_TIMES
    most_alone = max(played.get(time, 0) for time in alone)
    print(f"{OVERLAP_SAMPLE}: {played.get(both)} text pixels at {both} ms, {most_alone} at most alone")
    if played.get(both, 0) <= most_alone:
        fail(f"{OVERLAP_SAMPLE}: {played.get(both)} text pixels at {both} ms with two entries on screen, "
             f"{most_alone} with one of them alone")


def check_playbin(samples_dir, work_dir, env):
    """playbin with suburi, as a player plays a film with a subtitle file:
    the frames show each entry's text in its middle and none between
    entries, when played through and after a seek to each time (the seek
    shows the same frame as playing); textsubsparse is plugged at its rank,
    for SubStation files and a Matroska film's own ASS track too, and
    subparse when the user ranks ours down."""
    video = os.path.join(work_dir, "black.ogv")
    problem = make_black_video(video, PLAYBIN_VIDEO_SECONDS, env)
    if problem:
        fail(f"making the video: {problem}")
        return
    file_texts = {}
    for name, with_text, without_text in PLAYBIN_CASES:
        if name == OVERLAP_SAMPLE:
            with_text = with_text + OVERLAP_TIMES[1]
        played = check_film(name, video, os.path.join(samples_dir, name), with_text, without_text, env,
                            "textsubsparse", texts=file_texts.setdefault(name, []))
        if name == OVERLAP_SAMPLE and played is not None:
            check_overlap(played)
    check_playbin_matroska(samples_dir, video, work_dir, env, file_texts[MATROSKA_SAMPLE])
    check_playbin_charsets(video, work_dir, env)
    ranks = ",".join(filter(None, [env.get("GST_PLUGIN_FEATURE_RANK"), "textsubsparse:NONE"]))
    ranked_down = dict(env, GST_PLUGIN_FEATURE_RANK=ranks)
    name, with_text, without_text = PLAYBIN_CASES[0]
    plugged, played, problem = grab_frames(video, os.path.join(samples_dir, name), sorted(with_text + without_text),
                                           ranked_down, play=True)
    print(f"{name}, textsubsparse ranked down: plugged {plugged}, played {played}")
    if problem or plugged != ["subparse"]:
        fail(f"{name} with textsubsparse ranked down: plugged {plugged}\n{problem or ''}")
    else:
        check_frames(name + " (subparse)", "played", played, with_text, without_text)


MATROSKA_SAMPLE = "sample.ass"
MATROSKA_FIRST_TEXT = (1000, "The lamp has not gone out in forty years.")


def check_playbin_matroska(samples_dir, video, work_dir, env, file_texts):
    """The ASS sample as a Matroska film's own track (mkvmerge), with the
    overlay ranked down as in all these tests: playbin plugs textsubsparse,
    which sends for each event, at its time, the text it sends for that
    line of the file (there with the lines still on screen above it), and
    the frames show each entry in its middle and nothing between, played
    through and after seeks."""
    film = os.path.join(work_dir, "film.mkv")
    done = subprocess.run(["mkvmerge", "-q", "-o", film, video, os.path.join(samples_dir, MATROSKA_SAMPLE)],
                          capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"mkvmerge failed\n{done.stdout}{done.stderr}")
        return
    name = f"{MATROSKA_SAMPLE} in Matroska"
    with_text, without_text = next((w, wo) for case, w, wo in PLAYBIN_CASES if case == MATROSKA_SAMPLE)
    texts = []
    check_film(name, film, "-", with_text, without_text, env, "textsubsparse", texts=texts)
    print(f"{name}: sent {texts}")
    start, words = MATROSKA_FIRST_TEXT
    if not any(time == start and words in text for time, text in texts):
        fail(f"{name}: sent {texts}, want {words!r} at {start} ms")
    # The file sends what is on screen, the lines that started before first.
    unmatched = [(time, text) for time, text in texts
                 if not any(start == time and (sent == text or sent.endswith("\n" + text))
                            for start, sent in file_texts)]
    if unmatched or not texts:
        fail(f"{name}: sent {unmatched or texts}, not the last line the file sends then: {sorted(file_texts)}")


def check_playbin_charsets(video, work_dir, env):
    """A Windows-1252 SubRip file and UTF-16 SubStation scripts with and
    without a mark in playbin: our element plugged, the characters of the
    text it sends, text pixels on the frame in the entry and none outside."""
    for name, data, text in CHARSET_CASES:
        subtitles = os.path.join(work_dir, name)
        with open(subtitles, "wb") as f:
            f.write(data)
        texts = []
        plugged, played, problem = grab_frames(video, subtitles, sorted(CHARSET_WITH_TEXT + CHARSET_WITHOUT_TEXT), env,
                                               play=True, texts=texts)
        print(f"{name}: plugged {plugged}, played {played}, sent {texts}")
        if problem or plugged != ["textsubsparse"]:
            fail(f"{name}: plugged {plugged}\n{problem or ''}")
            continue
        if not any(start == 1000 and text in sent for start, sent in texts):
            fail(f"{name}: sent {texts}, want {text!r} at 1000 ms")
        check_frames(name, "played", played, CHARSET_WITH_TEXT, CHARSET_WITHOUT_TEXT)


# Files GStreamer's own type finders do not recognise (or take for another
# format), and what ours finds.
OURS_TO_FIND = [
    ("samples", "sample.sub", "application/x-subtitle"),
    ("corpus", "ssa/subtitlesparser-divxland.ssa", "application/x-ssa"),
    ("corpus", "ssa/subtitlesparser-hp2-8bit.ssa", "application/x-ssa"),
    ("corpus", "srt/pysrt-no-indexes-bom.srt", "application/x-subtitle"),
]
# Files of other kinds, each also under an extension of ours, where our type
# finder runs before subparse's.
OTHER_TYPES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "other_types")
OUR_EXTENSION = ".sub"


def check_typefind(samples_dir, corpus_dir, work_dir, env):
    """Our type finder finds the subtitle files GStreamer's do not, and finds
    the same as GStreamer's alone for files of other kinds."""
    folders = {"samples": samples_dir, "corpus": corpus_dir}
    for folder, name, expected in OURS_TO_FIND:
        path = os.path.join(folders[folder], name)
        if not os.path.exists(path):
            print(f"{name}: not here, skipped")
            continue
        found = typefind_caps(path, env)
        print(f"{name}: {found}")
        if found != expected:
            fail(f"{name}: type finding gives {found}, want {expected}")
    without_ours = dict(env, GST_PLUGIN_PATH="", GST_REGISTRY=os.path.join(work_dir, "registry-without.bin"))
    for name in sorted(os.listdir(OTHER_TYPES)):
        renamed = os.path.join(work_dir, name + OUR_EXTENSION)
        shutil.copyfile(os.path.join(OTHER_TYPES, name), renamed)
        for path in (os.path.join(OTHER_TYPES, name), renamed):
            found, alone = typefind_caps(path, env), typefind_caps(path, without_ours)
            print(f"{os.path.basename(path)}: {found} (GStreamer's alone: {alone})")
            if found != alone or alone is None:
                fail(f"{os.path.basename(path)}: type finding gives {found}, GStreamer's alone {alone}")


def main():
    plugin_dir, samples_dir, corpus_dir, work_dir = (os.path.abspath(arg) for arg in sys.argv[1:5])
    mode = sys.argv[5]
    corpus_dir = os.environ.get("TEXTSUBS_CORPUS", corpus_dir)
    os.makedirs(work_dir, exist_ok=True)
    env = tool_environment(plugin_dir)
    env.setdefault("GST_REGISTRY", os.path.join(work_dir, "registry.bin"))
    if mode == "files":
        check_files(samples_dir, corpus_dir, env)
    elif mode == "render":
        check_render(samples_dir, work_dir, env)
    elif mode == "playbin":
        check_playbin(samples_dir, work_dir, env)
    elif mode == "typefind":
        check_typefind(samples_dir, corpus_dir, work_dir, env)
    else:
        sys.exit(f"unknown mode {mode}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
