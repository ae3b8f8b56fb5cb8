#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""textsubsoverlay as a user meets it, with the plugin from the build tree.

  overlay_tests.py PLUGIN_DIR SAMPLES_DIR WORK_DIR frames|playbin|matroska

frames: scripts drawn on a flat grey video, one frame grabbed at a chosen
time, against the frame textsubs-dump --png (TEXTSUBS_DUMP) draws for the
same script and time. playbin: films with an external file of each format
(suburi) and a Matroska film with the script as its own track, grabbed
while playing and after seeks (TEXTSUBS_GST_GRAB).
"""
import os
import shutil
import subprocess
import sys

from gst_tools import MIN_TEXT_PIXELS, launch, make_black_video, png_rows, tool_environment
from pipeline_tests import PLAYBIN_CASES, PLAYBIN_VIDEO_SECONDS, check_film, fail, failures


# ---- Frames against the drawing library's own -------------------------------

WIDTH, HEIGHT = 640, 360
GREY = 0x40
MIN_IOU = 0.95
CHROMA_EDGE_IOU = 0.9
# Inside the library's opaque areas ours keeps the colour to within this
# (a YUV frame converted back to RGB).
MAX_COLOUR_STEPS = 12
CONVERSION_STEPS = 3
HEADER = r"""[Script Info]
ScriptType: v4.00+
PlayResX: 1280
PlayResY: 720

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,DejaVu Sans,64,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,3,2,2,40,40,40,1
Style: Red,DejaVu Sans,160,&H000000FF,&H0000FFFF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,0,0,5,40,40,40,1
Style: Sweep,DejaVu Sans,72,&H0000C0FF,&HFF000000,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,0,0,5,40,40,40,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
"""
# (name, events, time in ms, video format, least IoU): the frame at the time. The
# element blends the four-byte RGB family and the 4:2:0 formats itself.
FRAME_CASES = [
    ("pos", [r"{\pos(300,200)}Placed here"], 1000, "BGRx", MIN_IOU),
    ("corners", [r"{\an1}Bottom left", r"{\an3}Bottom right", r"{\an7}Top left", r"{\an9}Top right"], 1000,
     "BGRx", MIN_IOU),
    ("move halfway", [r"{\move(200,150,1000,600,0,2000)}Moving"], 1000, "BGRx", MIN_IOU),
    ("kf mid-syllable", [r"{\kf200}Sweeping the line"], 1000, "BGRx", MIN_IOU),
    ("fad mid fade", [r"{\fad(2000,0)}Fading in"], 1000, "BGRx", MIN_IOU),
    ("rotation", [r"{\an5\pos(640,360)\frz30}Turned"], 1000, "BGRx", MIN_IOU),
    ("pos on I420", [r"{\pos(300,200)}Placed here"], 1000, "I420", MIN_IOU),
    ("corners on NV12", [r"{\an1}Bottom left", r"{\an9}Top right"], 1000, "NV12", MIN_IOU),
    ("fad on RGBA", [r"{\fad(2000,0)}Fading in"], 1000, "RGBA", MIN_IOU),
    # Coloured edges keep half their chroma on 4:2:0: the colour inside is
    # what this case is for.
    ("pure red on I420", [r"Pure red"], 1000, "I420", CHROMA_EDGE_IOU),
    # Blended by GStreamer's composition blending: a format blended nowhere else.
    ("pos on UYVY", [r"{\pos(300,200)}Placed here"], 1000, "UYVY", MIN_IOU),
]


def script_of(events, style="Default"):
    lines = [HEADER]
    for text in events:
        line_style = "Sweep" if text.startswith(r"{\kf") else "Red" if "red" in text else style
        lines.append(f"Dialogue: 0,0:00:00.00,0:00:05.00,{line_style},,0,0,0,,{text}\n")
    return "".join(lines)


def grab_overlay(script, time_ms, video_format, png, env):
    """One frame of a grey video at time_ms through textsubsoverlay, as PNG."""
    offset = time_ms * 1_000_000
    output, status = launch(
        "videotestsrc", "pattern=solid-color", f"foreground-color=0xff{GREY:02x}{GREY:02x}{GREY:02x}",
        f"timestamp-offset={offset}", "num-buffers=1", "!",
        f"video/x-raw,format={video_format},width={WIDTH},height={HEIGHT},framerate=25/1", "!", "ov.video_sink",
        "filesrc", f"location={script}", "!", "typefind", "!", "ov.subtitle_sink",
        "textsubsoverlay", "name=ov", "!", "videoconvert", "!", "video/x-raw,format=RGB", "!", "pngenc", "!",
        "filesink", f"location={png}", env=env)
    return None if status == 0 and os.path.exists(png) else output


def lit(pixel, background=(GREY, GREY, GREY)):
    return max(abs(c - b) for c, b in zip(pixel, background))


def reference_lit(rgba):
    """How far the drawing library's pixel, painted over the grey video,
    lies from the grey."""
    r, g, b, a = rgba
    return lit(tuple(round(GREY + (c - GREY) * a / 255) for c in (r, g, b)))


def soft_iou(ours, reference):
    """The overlap of the two frames' coverage: sum of minima over sum of
    maxima, pixel by pixel, of how far each lies from the video; 1 for two
    empty frames. Our video's grey is its corner pixel (a YUV frame
    converted back to RGB is a step or two off), and steps up to
    CONVERSION_STEPS count as none."""
    low = high = 0
    background = ours[0][0]
    for our_row, reference_row in zip(ours, reference):
        for our_pixel, reference_pixel in zip(our_row, reference_row):
            a, b = lit(our_pixel, background), reference_lit(reference_pixel)
            a, b = (a if a > CONVERSION_STEPS else 0), (b if b > CONVERSION_STEPS else 0)
            low += min(a, b)
            high += max(a, b)
    return 1.0 if high == 0 else low / high


def colour_error(ours, reference):
    """The largest channel difference inside the library's opaque areas
    (pixels opaque with all eight neighbours, where a quarter-size chroma
    sample is wholly covered too); 0 when there are none."""
    worst = 0
    for y in range(1, len(reference) - 1):
        for x in range(1, len(reference[y]) - 1):
            if all(reference[y + dy][x + dx][3] == 255 for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                worst = max(worst, max(abs(a - b) for a, b in zip(ours[y][x], reference[y][x])))
    return worst


def check_drawn_frames(work_dir, env):
    """Each case's frame through the element matches the library's frame of
    the same script and time (soft IoU of coverage at least MIN_IOU, the
    colours of opaque pixels kept), and shows text."""
    dump = os.environ["TEXTSUBS_DUMP"]
    for name, events, time_ms, video_format, min_iou in FRAME_CASES:
        stem = os.path.join(work_dir, name.replace(" ", "-"))
        script, ours, reference = stem + ".ass", stem + "-overlay.png", stem + "-library.png"
        with open(script, "w", encoding="utf-8") as f:
            f.write(script_of(events))
        problem = grab_overlay(script, time_ms, video_format, ours, env)
        if problem:
            fail(f"{name}: the pipeline failed\n{problem}")
            continue
        done = subprocess.run([dump, "--png", str(time_ms), "--size", f"{WIDTH}x{HEIGHT}", "-o", reference, script],
                              capture_output=True, text=True, env=env)
        if done.returncode != 0:
            fail(f"{name}: textsubs-dump --png failed\n{done.stdout}{done.stderr}")
            continue
        our_rows, reference_rows = png_rows(ours), png_rows(reference)
        iou = soft_iou(our_rows, reference_rows)
        text_pixels = sum(1 for row in our_rows for pixel in row if lit(pixel) > GREY)
        colour = colour_error(our_rows, reference_rows)
        print(f"{name} at {time_ms} ms on {video_format}: IoU {iou:.4f}, {text_pixels} text pixels, "
              f"colour within {colour}")
        if iou < min_iou or text_pixels < MIN_TEXT_PIXELS or colour > MAX_COLOUR_STEPS:
            fail(f"{name}: IoU {iou:.4f} (want {min_iou} or more), {text_pixels} text pixels, colour off by "
                 f"{colour} (want {MAX_COLOUR_STEPS} at most)")


# ---- playbin -------------------------------------------------------------------


def check_playbin(samples_dir, work_dir, env):
    video = os.path.join(work_dir, "black.ogv")
    problem = make_black_video(video, PLAYBIN_VIDEO_SECONDS, env)
    if problem:
        fail(f"making the video: {problem}")
        return
    for name, with_text, without_text in PLAYBIN_CASES:
        check_film(name, video, os.path.join(samples_dir, name), with_text, without_text, env, "textsubsoverlay")


# A track whose only line ends long before the film: after it, and after a
# seek past it, frames go on with the demuxer's gaps and the track's end.
EARLY_SCRIPT = HEADER + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Only at the start\n"
EARLY_WITH_TEXT, EARLY_WITHOUT_TEXT = [1500], [500, 10000, 19500]


def check_matroska(samples_dir, work_dir, env):
    """The ASS sample, and a script with one early line, each as the
    subtitle track of a Matroska film (mkvmerge)."""
    video = os.path.join(work_dir, "black.ogv")
    problem = make_black_video(video, PLAYBIN_VIDEO_SECONDS, env)
    if problem:
        fail(f"making the video: {problem}")
        return
    early = os.path.join(work_dir, "early.ass")
    with open(early, "w", encoding="utf-8") as f:
        f.write(EARLY_SCRIPT)
    _, with_text, without_text = next(case for case in PLAYBIN_CASES if case[0] == "sample.ass")
    for script, with_text, without_text in [(os.path.join(samples_dir, "sample.ass"), with_text, without_text),
                                            (early, EARLY_WITH_TEXT, EARLY_WITHOUT_TEXT)]:
        name = os.path.basename(script)
        film = os.path.join(work_dir, os.path.splitext(name)[0] + ".mkv")
        done = subprocess.run(["mkvmerge", "-q", "-o", film, video, script], capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"{name}: mkvmerge failed\n{done.stdout}{done.stderr}")
            continue
        check_film(f"{name} in Matroska", film, "-", with_text, without_text, env, "textsubsoverlay")


def main():
    plugin_dir, samples_dir, work_dir, mode = sys.argv[1:5]
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    env = tool_environment(plugin_dir)
    env.setdefault("GST_REGISTRY", os.path.join(work_dir, "registry.bin"))
    if mode == "frames":
        check_drawn_frames(work_dir, env)
    elif mode == "playbin":
        check_playbin(samples_dir, work_dir, env)
    elif mode == "matroska":
        check_matroska(samples_dir, work_dir, env)
    else:
        fail(f"unknown mode {mode}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
