#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The HTML preview beside the drawing library, under the libass comparison's
agreement rule:

    check_preview_agreement.py TOOL COMPARE FONT CASES [PNG_DIR]

For every frame the comparison's scripts name, the preview page (TOOL
--html) is drawn in headless Chromium at 1280 x 720 and taken twice, over a
black and over a white ground, which gives its pixels with their alpha; the
same frame is drawn by the drawing library (TOOL --png, FONT the default
font), and COMPARE frames judges the two. Both find the scripts' families
among the system's fonts, the real bold and oblique faces included, so
that the difference left is the browser's own font metrics. It fails when a
frame disagrees that FONT_METRIC_FRAMES does not list (a listed frame that
agrees is only reported), and prints "skipped:" without Chromium. PNG_DIR
receives each disagreeing frame side by side, the preview left.
"""
import os
import re
import shlex
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "preview"))
import browser  # noqa: E402
import png  # noqa: E402

WIDTH, HEIGHT = 1280, 720
FRAMES = re.compile(rb"^; frames:([0-9 ]+)$", re.M)
GROUNDS = ("#000000", "#ffffff")

# Frames that differ by what the page cannot learn of the font, and why.
FONT_METRIC_FRAMES = {
    ("bold_italic_lines", 2500): "underline and strike-out bars: the drawing library places them from the "
                                 "font's own tables, which the canvas does not expose",
}


def run(command):
    proc = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    if proc.returncode != 0:
        raise RuntimeError(f"{command}: exit code {proc.returncode}: {proc.stderr.decode(errors='replace')}")
    return proc.stdout


def write_rgba_png(path, width, height, pixels):
    """pixels: bytes, R G B A per pixel, row by row."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + pixels[y * width * 4:(y + 1) * width * 4] for y in range(height))
    with open(path, "wb") as f:
        f.write(png.SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def unmix(black, white):
    """The straight-alpha RGBA frame that gives these two pictures over black and over white."""
    out = bytearray(WIDTH * HEIGHT * 4)
    for y in range(HEIGHT):
        b_row, w_row = black.rows[y], white.rows[y]
        step = black.channels
        for x in range(WIDTH):
            i = x * step
            b, w = b_row[i:i + 3], w_row[i:i + 3]
            alpha = 255 - (sum(w) - sum(b)) / 3
            alpha = max(0.0, min(255.0, alpha))
            o = (y * WIDTH + x) * 4
            if alpha > 0:
                for c in range(3):
                    out[o + c] = max(0, min(255, round(b[c] * 255 / alpha)))
            out[o + 3] = round(alpha)
    return bytes(out)


def browser_frame(tab, time_ms):
    tab.show(f"#t={time_ms}&bare")
    shots = []
    for ground in GROUNDS:
        tab.evaluate(f"document.getElementById('frame').style.background = '{ground}'")
        image = png.decode(tab.screenshot())
        if (image.width, image.height) != (WIDTH, HEIGHT):
            raise RuntimeError(f"the screenshot is {image.width} x {image.height}, not the frame")
        shots.append(image)
    return unmix(*shots)


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    tool, compare = shlex.split(sys.argv[1]), sys.argv[2]
    font, cases = sys.argv[3], sys.argv[4]
    png_dir = sys.argv[5] if len(sys.argv) == 6 else None
    executable = browser.find_chromium()
    if not executable:
        print("skipped: no Chromium (install it, or set TEXTSUBS_CHROMIUM to its path)")
        return 0
    chromium = browser.Browser(executable)
    agreed = total = 0
    unexpected, known = [], []
    try:
        with tempfile.TemporaryDirectory() as out:
            for name in sorted(n for n in os.listdir(cases) if n.endswith(".ass")):
                path = os.path.join(cases, name)
                with open(path, "rb") as f:
                    times = [int(t) for t in FRAMES.search(f.read()).group(1).split()]
                page = os.path.join(out, name + ".html")
                with open(page, "wb") as f:
                    f.write(run(tool + ["--html", path]))
                tab = chromium.open("file://" + urllib.parse.quote(page) + "#t=0&bare", WIDTH, HEIGHT)
                for t in times:
                    preview_png = os.path.join(out, "preview.png")
                    ours_png = os.path.join(out, "ours.png")
                    write_rgba_png(preview_png, WIDTH, HEIGHT, browser_frame(tab, t))
                    run(tool + ["--png", str(t), "-o", ours_png, "--font", font, path])
                    pair = ["--png", os.path.join(png_dir, f"preview-{name[:-4]}-{t}.png")] if png_dir else []
                    line = run([compare, "frames", ours_png, preview_png] + pair).decode().strip()
                    verdict = line.split("F1")[1].split(None, 1)[1]
                    total += 1
                    agreed += verdict.startswith("agrees")
                    if not verdict.startswith("agrees"):
                        (known if (name[:-4], t) in FONT_METRIC_FRAMES else unexpected).append((name[:-4], t))
                    if png_dir and verdict.startswith("agrees"):
                        os.remove(pair[1])
                    print(f"{name[:-4]:20} {t:6}  {line.split(None, 2)[2]}")
                tab.close()
    finally:
        chromium.close()
    print(f"\n{agreed} of {total} frames of the preview agree with the drawing library")
    for frame in known:
        print(f"font metrics, {frame[0]} at {frame[1]} ms: {FONT_METRIC_FRAMES[frame]}")
    for frame in sorted(set(FONT_METRIC_FRAMES) - set(known)):
        print(f"listed as font metrics but agrees now: {frame[0]} at {frame[1]} ms")
    for frame in unexpected:
        print(f"FAILED: {frame[0]} at {frame[1]} ms disagrees, not by font metrics")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
