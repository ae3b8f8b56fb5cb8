#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""textsubsparse in gst-launch-1.0 pipelines, with the plugin from the build tree.

  pipeline_tests.py PLUGIN_DIR SAMPLES_DIR CORPUS_DIR WORK_DIR files|render|playbin|typefind

TEXTSUBS_CORPUS, when set, names the corpus folder instead of CORPUS_DIR.
"""
import os
import re
import shutil
import struct
import sys
import zlib

from gst_tools import (launch, launch_until_error, subtitle_files, textsubsparse_pipeline, tool_environment,
                       typefind_caps)

# Corpus files the library reads no entry from (tests/test_corpus.cpp says by
# which rule): the element must fail with its explanation.
UNREADABLE = {
    "astisub-cr-only-bom.srt", "astisub-no-indexes-mixed-ms.srt", "exo-overlapping-out-of-order.ass",
    "exo-primary-colour-forms.ass", "subsrt-leading-spaces.ass", "astisub-v4-cr-only.ssa",
    "subsrt-v4-leading-spaces.ssa",
}
UNREADABLE_ERROR = re.compile(r"ERROR: from element [^\n]*textsubsparse0: Cannot read the subtitles as \w+: \S")
PROBLEM = re.compile(r"ERROR|CRITICAL")
# "Hello, world!" drawn at 320x240 lights well over this many pixels.
MIN_TEXT_PIXELS = 30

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
    with open(path, "rb") as f:
        data = f.read()
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout"
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, up_left = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - up_left), 2, up_left))
                line[x] = (line[x] + nearest[2]) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return rows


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


def check_playbin(samples_dir, work_dir, env):
    """playbin with suburi plugs textsubsparse (for SubStation files too,
    which the engine has no parser for), or the engine's own parser when the
    user ranks ours down with GST_PLUGIN_FEATURE_RANK."""
    clip = os.path.join(work_dir, "clip.mkv")
    output, status = launch("videotestsrc", "num-buffers=20", "!",
                            "video/x-raw,format=I420,width=160,height=120,framerate=10/1", "!", "matroskamux", "!",
                            "filesink", f"location={clip}", env=env)
    if status != 0:
        fail(f"making the clip: {output}")
        return
    cases = [
        ("sample.srt", "", "TextsubsParse", "GstSubParse"),
        ("sample.ass", "", "TextsubsParse", "GstSsaParse"),
        ("sample.smi", "", "TextsubsParse", "GstSubParse"),
        ("sample.srt", "textsubsparse:NONE", "GstSubParse", "TextsubsParse"),
    ]
    for name, ranks, plugged, not_plugged in cases:
        subtitles = os.path.join(samples_dir, name)
        output, status = launch("-v", "playbin", f"uri=file://{clip}", f"suburi=file://{subtitles}",
                                "video-sink=fakesink sync=false", "audio-sink=fakesink",
                                env=dict(env, GST_PLUGIN_FEATURE_RANK=ranks))
        print(f"{name}, ranks '{ranks}': status {status}, {plugged} {'found' if plugged in output else 'missing'}")
        if status != 0 or plugged not in output or not_plugged in output:
            fail(f"playbin on {name} with ranks '{ranks}' should plug {plugged}:\n{output}")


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
