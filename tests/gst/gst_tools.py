# SPDX-License-Identifier: MIT
"""Running gst-launch-1.0, gst-typefind-1.0 and the frame grabber on
subtitle files, for the pipeline tests and the comparisons with subparse."""
import os
import re
import struct
import subprocess
import threading
import zlib

TIMEOUT_SECONDS = 60
LEAK_SUPPRESSIONS = "tool_leaks.supp"
PREROLL_FAILED = "ERROR: pipeline doesn't want to preroll."
AFTER_ERROR_SECONDS = 1
OUR_CAPS = ("application/x-subtitle", "application/x-subtitle-sami", "application/x-ssa", "application/x-ass")
FORMAT_OF_EXTENSION = {".srt": "srt", ".ssa": "ssa", ".ass": "ass", ".sub": "microdvd", ".smi": "sami"}
# fakesink silent=false prints one of these per buffer under -v.
BUFFER_TIMES = re.compile(r"chain +\*+ \([^)]*\) \(\d+ bytes, dts: [^,]*, pts: ([^,]*), duration: ([^,]*),")
CLOCK_TIME = re.compile(r"(\d+):(\d\d):(\d\d)\.(\d{9})")
PRINTED_NONE = "99:99:99.999999999"


def tool_environment(plugin_dir):
    """The environment for the tools: our plugin from plugin_dir, and the
    sanitizer runtimes preloaded when the plugin was built with them
    (TEXTSUBS_GST_PRELOAD), which only the tools, not Python, may load; leaks
    of system libraries' caches are left out."""
    env = dict(os.environ, GST_PLUGIN_PATH=plugin_dir)
    preload = os.environ.get("TEXTSUBS_GST_PRELOAD")
    if preload:
        env["LD_PRELOAD"] = preload
        here = os.path.dirname(os.path.abspath(__file__))
        env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(here, LEAK_SUPPRESSIONS)
    return env


def run_tool(command, env, timeout=TIMEOUT_SECONDS):
    """Runs a GStreamer tool; its whole output and exit status (None when it
    was stopped after the timeout)."""
    try:
        done = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=timeout, env=env)
        return done.stdout + done.stderr, done.returncode
    except subprocess.TimeoutExpired as stopped:
        output = (stopped.stdout or b"") + (stopped.stderr or b"")
        return output.decode(errors="replace"), None


def launch(*pipeline, env, timeout=TIMEOUT_SECONDS):
    return run_tool(["gst-launch-1.0", *pipeline], env, timeout)


def launch_until_error(*pipeline, env, timeout=TIMEOUT_SECONDS):
    """Runs gst-launch-1.0 until it ends or reports that the pipeline failed
    to preroll; its whole output. gst-launch-1.0 misses the end of its main
    loop when an error is posted before the loop runs (an element that fails
    at once), so after that report it is stopped."""
    tool = subprocess.Popen(["gst-launch-1.0", *pipeline], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, errors="replace", env=env)
    stopper = threading.Timer(timeout, tool.kill)
    stopper.start()
    lines = []
    for line in tool.stdout:
        lines.append(line)
        if PREROLL_FAILED in line:
            break
    try:
        tool.wait(timeout=AFTER_ERROR_SECONDS)
    except subprocess.TimeoutExpired:
        tool.kill()
        tool.wait()
    stopper.cancel()
    lines += tool.stdout.readlines()
    return "".join(lines)


def typefind_caps(path, env):
    output, _ = run_tool(["gst-typefind-1.0", path], env)
    found = re.search(r" - ([^,\n]+)", output)
    return found.group(1) if found and not found.group(1).startswith("FAILED") else None


def subtitle_files(samples_dir, corpus_dir):
    """The bundled samples, then every corpus file by format folder; the
    corpus only where it exists."""
    files = [os.path.join(samples_dir, name) for name in sorted(os.listdir(samples_dir))]
    if os.path.isdir(corpus_dir):
        for folder in sorted(os.listdir(corpus_dir)):
            path = os.path.join(corpus_dir, folder)
            if os.path.isdir(path):
                files += [os.path.join(path, name) for name in sorted(os.listdir(path))]
    else:
        print(f"no corpus at {corpus_dir}: bundled samples only")
    return files


def textsubsparse_pipeline(path, env):
    """filesrc ! typefind ! textsubsparse where type finding gives caps of
    our formats; else the format comes from the extension. Also the caps."""
    caps = typefind_caps(path, env)
    source = ["filesrc", f"location={path}", "!"]
    if caps in OUR_CAPS:
        return source + ["typefind", "!", "textsubsparse"], caps
    extension = os.path.splitext(path)[1]
    return source + ["textsubsparse", f"format={FORMAT_OF_EXTENSION[extension]}"], caps


def nanoseconds(clock_time):
    """A printed GstClockTime ("0:00:01.000000000") in ns; None for "none"
    and for the printed GST_CLOCK_TIME_NONE."""
    found = CLOCK_TIME.fullmatch(clock_time.strip())
    if not found or clock_time.strip() == PRINTED_NONE:
        return None
    hours, minutes, seconds, fraction = (int(group) for group in found.groups())
    value = ((hours * 60 + minutes) * 60 + seconds) * 1_000_000_000 + fraction
    return None if value >= 2**63 else value


def buffer_times(*pipeline, env):
    """Runs pipeline ! fakesink; the (pts, duration) of every buffer in ns,
    and the tool's output."""
    output = launch_until_error("-v", *pipeline, "!", "fakesink", "silent=false", env=env)
    times = [(nanoseconds(pts), nanoseconds(duration)) for pts, duration in BUFFER_TIMES.findall(output)]
    return times, output


# The videos subtitles are drawn on: black, so that every lit pixel is text.
VIDEO_SIZE = "width=320,height=240"
VIDEO_RATE = 25
# Our text at 320x240 lights well over this many pixels; between entries none.
MIN_TEXT_PIXELS = 30
GRAB_TIMEOUT_SECONDS = 600


def make_black_video(path, seconds, env, rate=VIDEO_RATE):
    """A black Theora video in Ogg of the given length and frame rate; the
    tool's output when it fails, else None."""
    output, status = launch("videotestsrc", "pattern=black", f"num-buffers={seconds * rate}", "!",
                            f"video/x-raw,{VIDEO_SIZE},framerate={rate}/1", "!", "theoraenc", "speed-level=2", "!",
                            "oggmux", "!", "filesink", f"location={path}", env=env, timeout=GRAB_TIMEOUT_SECONDS)
    return None if status == 0 else output


def grab_frames(video, subtitles, times_ms, env, play=False, png_dir=None, texts=None):
    """The frame grabber (TEXTSUBS_GST_GRAB) on playbin: the subtitle parsers
    it plugged, the lit pixels at each time in ms, and the error output (None
    when it succeeded). texts, a list, gets (PTS in ms, text) of every buffer
    the parser sent."""
    command = [os.environ["TEXTSUBS_GST_GRAB"]] + (["--play"] if play else [])
    if png_dir:
        command += ["--png", png_dir]
    output, status = run_tool(command + [video, subtitles] + [str(t) for t in times_ms], env, GRAB_TIMEOUT_SECONDS)
    plugged, pixels = [], {}
    for line in output.splitlines():
        words = line.split()
        if len(words) == 2 and words[0] == "plugged":
            plugged.append(words[1])
        elif len(words) == 2 and words[0].isdigit() and words[1].isdigit():
            pixels[int(words[0])] = int(words[1])
        elif len(words) >= 2 and words[0] == "text" and words[1].isdigit() and texts is not None:
            texts.append((int(words[1]), line.split(" ", 2)[2].replace("\\n", "\n") if len(words) > 2 else ""))
    return plugged, pixels, None if status == 0 else output


def png_rows(path):
    """Rows of pixels, (r, g, b) or (r, g, b, a), of an 8-bit RGB or RGBA PNG
    without interlacing."""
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
        rows.append([tuple(line[i:i + channels]) for i in range(0, stride, channels)])
        previous = line
    return rows
