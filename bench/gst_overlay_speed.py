#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The CPU time per frame of textsubsoverlay and of assrender on the same
pipeline: 1920 x 1080 I420 video at 25 frames/s from videotestsrc, the
subtitles a Matroska ASS track through matroskademux, into fakesink
sync=false.

  bench/gst_overlay_speed.py PLUGIN_DIR WORK_DIR [FRAMES] [--cores LIST]

Two scenes, as in the drawing benchmark: a karaoke script (a line of
twelve \\kf syllables on screen at every frame, a new line every four
seconds) and ten moving lines (ten \\move lines at once, replaced every
four seconds). Each pipeline runs REPEATS times; the figure is the run with
the least CPU time (user + system, of the whole gst-launch-1.0 process, from
wait4), less the same pipeline's without an overlay (the video to fakesink,
the track demuxed into a second one), over the frames. Wall time per frame
is of the whole pipeline, run on the cores LIST (taskset; default 0,1):
below 40 ms keeps up with 25 frames/s. Peak resident memory is the run's.
Prints a Markdown table.
"""
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "gst"))
from gst_tools import tool_environment  # noqa: E402

WIDTH, HEIGHT, RATE = 1920, 1080, 25
DEFAULT_FRAMES = 500
REPEATS = 3
LINE_SECONDS = 4
REAL_TIME_MS = 1000 / RATE
VIDEO = f"video/x-raw,format=I420,width={WIDTH},height={HEIGHT},framerate={RATE}/1"
OVERLAYS = ("textsubsoverlay", "assrender")
# Properties that make each overlay draw every frame's text rather than
# let the video run ahead of the subtitle track.
OVERLAY_PROPERTIES = {"assrender": ["wait-text=true"]}

HEADER = f"""[Script Info]
ScriptType: v4.00+
PlayResX: {WIDTH}
PlayResY: {HEIGHT}
WrapStyle: 0
ScaledBorderAndShadow: yes

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,DejaVu Sans,64,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,3,2,2,60,60,60,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
"""
WORDS = ("morning", "silver", "river", "lantern", "quiet", "harbour", "winter", "garden", "distant", "thunder",
         "paper", "window", "meadow", "copper", "shadow", "violet", "engine", "orchard")


def clock(ms):
    return f"{ms // 3_600_000}:{ms // 60_000 % 60:02}:{ms // 1000 % 60:02}.{ms // 10 % 100:02}"


def dialogue(start_ms, end_ms, text):
    return f"Dialogue: 0,{clock(start_ms)},{clock(end_ms)},Default,,0,0,0,,{text}\n"


def words(line, count):
    return [WORDS[(line * 7 + k * 5) % len(WORDS)] for k in range(count)]


def karaoke_script(seconds):
    """Six words cut into twelve \\kf syllables that sweep across the line's
    four seconds."""
    events = []
    for line in range(seconds // LINE_SECONDS + 1):
        syllables = []
        for word in words(line, 6):
            half = len(word) // 2
            syllables += [word[:half], word[half:] + " "]
        centiseconds = LINE_SECONDS * 100 // len(syllables)
        text = "".join(f"{{\\kf{centiseconds}}}{s}" for s in syllables).rstrip()
        events.append(dialogue(line * LINE_SECONDS * 1000, (line + 1) * LINE_SECONDS * 1000, text))
    return HEADER + "".join(events)


def moving_script(seconds):
    """Ten lines of four words at once, each crossing the frame on its own
    row over the line's four seconds."""
    events = []
    for line in range(seconds // LINE_SECONDS + 1):
        for row in range(10):
            y = 80 + row * 100
            x0, x1 = (300, 1620) if row % 2 == 0 else (1620, 300)
            text = f"{{\\an5\\move({x0},{y},{x1},{y})}}" + " ".join(words(line * 10 + row, 4)).capitalize()
            events.append(dialogue(line * LINE_SECONDS * 1000, (line + 1) * LINE_SECONDS * 1000, text))
    return HEADER + "".join(events)


SCENES = (("karaoke line", karaoke_script), ("ten moving lines", moving_script))


def subtitle_pad(factory, env):
    """The overlay's sink pad for subtitles, from gst-inspect-1.0: the sink
    template whose caps are not raw video."""
    output = subprocess.run(["gst-inspect-1.0", factory], capture_output=True, text=True, env=env).stdout
    name, in_sink, pads = None, False, []
    for line in output.splitlines():
        stripped = line.strip()
        if stripped.startswith("SINK template:"):
            name, in_sink = stripped.split("'")[1], True
        elif stripped.startswith("SRC template:"):
            in_sink = False
        elif in_sink and name and stripped and not stripped.startswith(("Availability", "Capabilities")):
            pads.append((name, stripped))
            in_sink = False
    for pad, caps in pads:
        if not caps.startswith("video/x-raw"):
            return pad
    return None


def run(pipeline, env, cores):
    """(CPU seconds, wall seconds, peak RSS in MB) of one gst-launch-1.0 run."""
    command = ["gst-launch-1.0", "-q"] + pipeline
    if cores:
        command = ["taskset", "-c", cores] + command
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if status != 0:
        sys.exit(f"{' '.join(command)}: exit status {status}\n{errors}")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss / 1024


def best(pipeline, env, cores):
    return min((run(pipeline, env, cores) for _ in range(REPEATS)), key=lambda r: r[0])


def pipelines(mkv, frames, overlay, pad):
    video = ["videotestsrc", f"num-buffers={frames}", "!", VIDEO]
    track = ["filesrc", f"location={mkv}", "!", "matroskademux", "!", "queue"]
    if not overlay:
        return video + ["!", "fakesink", "sync=false"] + track + ["!", "fakesink", "sync=false"]
    return (video + ["!", overlay, "name=o"] + OVERLAY_PROPERTIES.get(overlay, []) + ["!", "fakesink", "sync=false"]
            + track + ["!", f"o.{pad}"])


def main():
    args = sys.argv[1:]
    cores = "0,1"
    if "--cores" in args:
        at = args.index("--cores")
        cores, args = args[at + 1], args[:at] + args[at + 2:]
    if len(args) not in (2, 3):
        sys.exit(__doc__)
    plugin_dir, work_dir = os.path.abspath(args[0]), os.path.abspath(args[1])
    frames = int(args[2]) if len(args) == 3 else DEFAULT_FRAMES
    if not shutil.which("mkvmerge"):
        sys.exit("no mkvmerge (scripts/install-deps compare installs mkvtoolnix)")
    os.makedirs(work_dir, exist_ok=True)
    env = tool_environment(plugin_dir)
    env["GST_REGISTRY"] = os.path.join(work_dir, "registry.bin")
    pads = {overlay: subtitle_pad(overlay, env) for overlay in OVERLAYS}
    missing = [overlay for overlay, pad in pads.items() if not pad]
    if missing:
        sys.exit("no element " + ", ".join(missing))
    seconds = frames // RATE + 1
    print(f"{frames} frames of {WIDTH} x {HEIGHT} I420 at {RATE} frames/s; best of {REPEATS}; wall on cores {cores}\n")
    print("| scene | overlay | CPU ms/frame (less the baseline) | ours / assrender | wall ms/frame "
          "| real time | peak RSS MB |")
    print("|---|---|---:|---:|---:|---|---:|")
    for scene, make in SCENES:
        script = os.path.join(work_dir, scene.replace(" ", "-") + ".ass")
        mkv = script[:-4] + ".mkv"
        with open(script, "w") as f:
            f.write(make(seconds))
        subprocess.run(["mkvmerge", "-q", "-o", mkv, script], check=False)
        base_cpu, base_wall, base_rss = best(pipelines(mkv, frames, None, None), env, cores)
        print(f"| {scene} | none (baseline) | {base_cpu * 1000 / frames:.2f} total | | "
              f"{base_wall * 1000 / frames:.2f} | | {base_rss:.0f} |")
        per_frame = {}
        for overlay in OVERLAYS:
            cpu, wall, rss = best(pipelines(mkv, frames, overlay, pads[overlay]), env, cores)
            per_frame[overlay] = (cpu - base_cpu) * 1000 / frames
            wall_ms = wall * 1000 / frames
            ratio = ""
            if overlay == "assrender" and per_frame["assrender"] > 0:
                ratio = f"{per_frame['textsubsoverlay'] / per_frame['assrender']:.2f}"
            print(f"| {scene} | {overlay} | {per_frame[overlay]:.2f} | {ratio} | {wall_ms:.2f} | "
                  f"{'yes' if wall_ms < REAL_TIME_MS else 'NO'} | {rss:.0f} |", flush=True)


if __name__ == "__main__":
    main()
