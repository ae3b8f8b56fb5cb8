#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the HTML preview (textsubs-dump --html), one case per run:

    check_preview.py TOOL CASE

TOOL is the command that runs the tool, split like a shell line. The case
"tool" checks the pages as files; the others open them in headless
Chromium (see browser.py) and print "skipped:" when there is none:

    pages    every bundled sample and corpus file opens without a script
             error, draws, and asks for nothing beyond the page itself
    play     playing, the keys and the entry list
    pixels   colours where the records put them, at chosen instants
    hostile  hostile text in the file is shown as text
    bad_file a file the library cannot read gives a page that says why
    charset  a legacy code page or UTF-16 file shows its decoded text
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # the source tree stays as checked out
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
import browser  # noqa: E402
import png  # noqa: E402
from checks import TOOL, check, main, run_tool  # noqa: E402

DATA = os.path.join(HERE, "data")
ROOT = os.path.dirname(os.path.dirname(HERE))
SAMPLES = os.path.join(ROOT, "examples", "samples")
CORPUS_FOLDERS = ["srt", "ssa", "ass", "microdvd", "sami"]
DATA_ELEMENT = re.compile(rb'<script type="application/json" id="preview-data">(.*?)</script>', re.S)
CSP = re.compile(rb'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')
BACKGROUND = (43, 43, 43)  # the frame's ground, #2b2b2b
PURE = 40  # how far a channel may stray from a pure colour (anti-aliasing)

def page_records(page):
    """The records a page embeds, parsed as JSON."""
    match = DATA_ELEMENT.search(page)
    check(match, "the page has no data element")
    return json.loads(match.group(1).decode("utf-8"))


def json_lines(*args):
    proc = run_tool("--json", *args, expect_rc=None)
    return [json.loads(line.decode("utf-8")) for line in proc.stdout.split(b"\n") if line]


def url_of(path, fragment=""):
    return "file://" + urllib.parse.quote(os.path.abspath(path)) + fragment


def corpus_files():
    """(folder, path) of every corpus file present, as the corpus test finds them."""
    root = os.environ.get("TEXTSUBS_CORPUS") or os.path.join(ROOT, "..", "shared", "corpus")
    found = []
    for folder in CORPUS_FOLDERS:
        directory = os.path.join(root, folder)
        if os.path.isdir(directory):
            found += [(folder, os.path.join(directory, name)) for name in sorted(os.listdir(directory))]
    return found


def with_browser(test):
    executable = browser.find_chromium()
    if not executable:
        print("skipped: no Chromium (install it, or set TEXTSUBS_CHROMIUM to its path)")
        return False
    chromium = browser.Browser(executable)
    try:
        test(chromium)
    finally:
        chromium.close()
    return True


def open_clean(chromium, url, width=800, height=600):
    tab = chromium.open(url, width, height)
    check(not tab.problems(), f"{url}: {tab.problems()}")
    return tab


# ---- the pages as files ------------------------------------------------------

def case_tool():
    sample = os.path.join(SAMPLES, "karaoke.ass")
    page = run_tool("--html", sample).stdout
    # The page holds exactly the objects of the JSON Lines output.
    check(page_records(page) == json_lines(sample), "the page's data differs from the JSON Lines output")
    check(page.count(b"<script") == 2, "the page should hold the data element and its one script")
    policy = CSP.search(page)
    check(policy and b"default-src 'none'" in policy.group(1) and b"unsafe" not in policy.group(1),
          "the page should state a policy that allows nothing but its own script and style")
    check(not re.search(rb'\b(src|href)=', page), "the page refers to something outside itself")

    # Hostile text stays inside the data element, written with escapes.
    for fixture in ("hostile.srt", "hostile.ass"):
        path = os.path.join(DATA, fixture)
        page = run_tool("--html", path).stdout
        data = DATA_ELEMENT.search(page).group(1)
        check(not re.search(rb"[<>&]|\xe2\x80[\xa8\xa9]", data), f"{fixture}: markup characters left in the data")
        check(page_records(page) == json_lines(path), f"{fixture}: the page's data differs from the JSON Lines output")
        check(page.count(b"<script") == 2 and page.count(b"</script>") == 2, f"{fixture}: the text ended an element")

    with tempfile.TemporaryDirectory() as out:
        target = os.path.join(out, "pages")
        other = os.path.join(out, "karaoke.ass")
        with open(other, "wb") as f, open(sample, "rb") as g:
            f.write(g.read())
        run_tool("--html", "-o", target, sample, os.path.join(SAMPLES, "sample.srt"), other)
        names = sorted(os.listdir(target))
        check(names == ["karaoke.ass-2.html", "karaoke.ass.html", "sample.srt.html"], f"pages written: {names}")
        with open(os.path.join(target, "sample.srt.html"), "rb") as f:
            records = page_records(f.read())
        check(records[0]["type"] == "file" and records[0]["path"].endswith("sample.srt"), "page of the wrong file")
        # A directory that cannot be made, or an output that takes nothing:
        # the page is not written, and the tool says so.
        proc = run_tool("--html", "-o", os.path.join(other, "pages"), sample, expect_rc=1)
        check(b"cannot write the page" in proc.stderr, f"an unwritable page: {proc.stderr!r}")
        if os.path.exists("/dev/full"):
            with open("/dev/full", "wb") as full:
                proc = subprocess.run(TOOL + ["--html", sample], stdout=full, stderr=subprocess.PIPE, timeout=300)
            check(proc.returncode == 1 and b"standard output: cannot write the page" in proc.stderr,
                  f"a full output: exit code {proc.returncode}, stderr {proc.stderr!r}")

    for args, message in [(["--html", "--json"], "--json"), (["--html", "--raw"], "--raw"), (["-o", "x"], "--html"),
                          (["--html", sample, sample], "-o")]:
        proc = run_tool(*args, sample, expect_rc=2)
        check(message.encode() in proc.stderr, f"{args}: the usage error should name {message}: {proc.stderr!r}")


# ---- in the browser ----------------------------------------------------------------

# Draws the frame at every entry's start and middle (each instant once,
# through the scrubber), then waits two frames for what the page does in
# them.
DRAW_EVERY_ENTRY = """
const records = JSON.parse(document.getElementById("preview-data").textContent);
const instants = new Set();
for (const e of records.filter(function (r) { return r.type === "entry"; })) {
  instants.add(e.start_ms);
  if (e.end_ms !== null)
    instants.add(Math.floor((e.start_ms + e.end_ms) / 2));
}
const scrubber = document.getElementById("scrubber");
for (const t of instants) {
  scrubber.value = String(t);
  scrubber.dispatchEvent(new Event("input"));
}
new Promise(function (done) { requestAnimationFrame(function () { requestAnimationFrame(done); }); });
"""


def case_pages(chromium):
    with tempfile.TemporaryDirectory() as out:
        pages = []
        samples = sorted(os.listdir(SAMPLES))
        run_tool("--html", "-o", os.path.join(out, "samples"), *[os.path.join(SAMPLES, s) for s in samples])
        pages += [os.path.join(out, "samples", s + ".html") for s in samples]
        corpus = corpus_files()
        for folder in CORPUS_FOLDERS:
            files = [path for f, path in corpus if f == folder]
            if files:
                # Some corpus files are not readable; each still gets a page.
                run_tool("--html", "--format", folder, "-o", os.path.join(out, folder), *files, expect_rc=None)
                pages += [os.path.join(out, folder, os.path.basename(p) + ".html") for p in files]
        for page in pages:
            check(os.path.isfile(page), f"no page {page}")
            url = url_of(page)
            tab = open_clean(chromium, url)
            tab.evaluate(DRAW_EVERY_ENTRY, await_promise=True)
            check(not tab.problems(), f"{page}: drawing the entries: {tab.problems()}")
            requests = tab.requests()
            check(requests == [url], f"{page}: the page asked for more than itself: {requests}")
            tab.close()
        print(f"{len(pages)} pages ({len(corpus)} corpus files) opened without a script error or a request")


def case_play(chromium):
    with tempfile.TemporaryDirectory() as out:
        page = os.path.join(out, "karaoke.html")
        with open(page, "wb") as f:
            f.write(run_tool("--html", os.path.join(SAMPLES, "karaoke.ass")).stdout)
        tab = open_clean(chromium, url_of(page, "#t=6500"))
        time_now = "Number(document.documentElement.dataset.previewTime)"
        check(tab.evaluate("document.getElementById('clock').textContent") == "0:00:06.500", "the clock")
        check(tab.evaluate("document.querySelectorAll('#entries li.active').length") == 1, "one entry is active")

        def key(name, code):
            for kind in ("keyDown", "keyUp"):
                chromium.send("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": code,
                                                         "windowsVirtualKeyCode": {"Space": 32, "ArrowRight": 39,
                                                                                   "ArrowLeft": 37}[code]},
                              session=tab.session)

        key("ArrowRight", "ArrowRight")
        check(tab.evaluate(time_now) == 11000, "the right arrow goes to the next entry's start")
        key("ArrowLeft", "ArrowLeft")
        check(tab.evaluate(time_now) == 6000, "the left arrow goes to the previous entry's start")
        key(" ", "Space")
        deadline = time.monotonic() + 10
        while tab.evaluate(time_now) <= 6000 and time.monotonic() < deadline:
            time.sleep(0.05)
        key(" ", "Space")
        check(tab.evaluate(time_now) > 6000, "space plays")
        check(tab.evaluate("document.getElementById('play').textContent") == "Play", "space pauses")
        tab.evaluate("document.querySelectorAll('#entries li')[0].click()")
        check(tab.evaluate(time_now) == 1000, "a click on an entry goes to its start")
        check(not tab.problems(), f"problems while playing: {tab.problems()}")
        tab.close()

        # The frame the page states and draws: the script's, PlayResY alone
        # at 4:3, else the default one (a PlayResX alone does not count: the
        # library then renders with its default header).
        for fixture, width, height in [("pixels.ass", 640, 360), ("play_res_y_only.ass", 640, 480),
                                       ("play_res_x_only.ass", 1280, 720), ("font_bold.srt", 1280, 720)]:
            page = os.path.join(out, fixture + ".html")
            with open(page, "wb") as f:
                f.write(run_tool("--html", os.path.join(DATA, fixture)).stdout)
            tab = open_clean(chromium, url_of(page))
            about = tab.evaluate("document.getElementById('about').textContent")
            shape = tab.evaluate("[document.getElementById('frame').width, document.getElementById('frame').height]")
            check(f"Frame {width} × {height}:" in about, f"{fixture}: the page says {about!r}")
            near(shape[0] / shape[1], width / height, 0.01, f"{fixture}: the frame's aspect")
            tab.close()

        # Entries without an end (SAMI) in file order, not time order: each
        # lasts until the first later start of any entry.
        page = os.path.join(out, "out_of_order.html")
        with open(page, "wb") as f:
            f.write(run_tool("--html", os.path.join(DATA, "out_of_order.smi")).stdout)
        tab = open_clean(chromium, url_of(page, "#t=0"))
        active = "Array.from(document.querySelectorAll('#entries li'), function (row, i) {" \
                 " return row.classList.contains('active') ? i : -1; }).filter(function (i) { return i >= 0; })"
        for time_ms, expected in [(500, []), (1500, [1, 2]), (2500, [0]), (3500, [3])]:
            tab.show(f"#t={time_ms}")
            check(tab.evaluate(active) == expected, f"SAMI at {time_ms} ms: entries {tab.evaluate(active)} on screen")
        tab.close()

        # What the page cannot draw is listed under its entry, and only there.
        page = os.path.join(out, "not_drawn.html")
        with open(page, "wb") as f:
            f.write(run_tool("--html", os.path.join(DATA, "not_drawn.ass")).stdout)
        tab = open_clean(chromium, url_of(page))
        notes = tab.evaluate("Array.from(document.querySelectorAll('#entries li'), function (row) {"
                             " const note = row.querySelector('.not-drawn'); return note ? note.textContent : ''; })")
        expected_notes = ["", "vertical text", "a transform's flags", "",
                          "border style code 0 (drawn as outline)"]
        check(len(notes) == len(expected_notes), f"not drawn: {notes!r}")
        for note, expected in zip(notes, expected_notes):
            check(expected in note and (expected or not note), f"not drawn: {note!r}, expected {expected!r}")
        check("a transform's font_name" in notes[2], f"not drawn: {notes[2]!r}")


def matches(pixel, colour, tolerance=PURE):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def extent(image, colour, tolerance=PURE):
    """Number of pixels of colour and their bounding box (x0, y0, x1, y1)."""
    count, box = 0, [image.width, image.height, -1, -1]
    for y in range(image.height):
        for x in range(image.width):
            if matches(image.pixel(x, y), colour, tolerance):
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return count, box


def near(value, expected, tolerance, what):
    check(abs(value - expected) <= tolerance, f"{what}: {value}, expected {expected} ± {tolerance}")


GREEN, RED, BLUE, MAGENTA = (0, 255, 0), (255, 0, 0), (0, 0, 255), (255, 0, 255)


def shot(tab, time_ms):
    tab.show(f"#t={time_ms}&bare")
    check(not tab.problems(), f"at {time_ms}: {tab.problems()}")
    return png.decode(tab.screenshot())


def case_pixels(chromium):
    with tempfile.TemporaryDirectory() as out:
        def page_of(name, *options):
            path = os.path.join(out, name + ".html")
            with open(path, "wb") as f:
                f.write(run_tool("--html", *options, os.path.join(DATA, name)).stdout)
            # The frame fills the window: 640 x 360 for a 640 x 360 script.
            return chromium.open(url_of(path, "#t=0&bare"), 640, 360)

        tab = page_of("pixels.ass")
        # 40-unit font: each block is one line high, from the line's top.
        image = shot(tab, 500)
        count, box = extent(image, GREEN)
        check(count > 1000, f"\\an7\\pos: only {count} green pixels")
        near(box[0], 40, 3, "\\an7\\pos(40,30): left edge")
        near(box[1], 30, 4, "\\an7\\pos(40,30): top edge")
        check(box[3] <= 30 + 40 + 3 and box[2] < 40 + 3 * 40, f"\\an7\\pos: green outside its corner: {box}")
        block = (box[2] - box[0] + 1) / 3

        # Bottom centre between margins 200 and 40, 50 above the bottom.
        count, box = extent(shot(tab, 1500), GREEN)
        near((box[0] + box[2]) / 2, (200 + 640 - 40) / 2, 3, "bottom centre: middle")
        near(box[3], 360 - 50, 4, "bottom centre: bottom edge")

        # \move(100,100,500,100,0,2000) at 1000 ms of the line.
        count, box = extent(shot(tab, 3000), GREEN)
        near(box[0], 300, 3, "\\move halfway: left edge")
        near(box[1], 100, 4, "\\move halfway: top edge")

        # \fad(1000,0) at 500 ms: the colour halfway between ground and green.
        image = shot(tab, 4500)
        middle = image.pixel(int(100 + 1.5 * block), 120)
        check(matches(middle, (21, 149, 21), 20), f"\\fad halfway: {middle}")
        check(matches(shot(tab, 5500).pixel(int(100 + 1.5 * block), 120), GREEN, 10), "\\fad done: full green")

        # \kf100 over four blocks at 500 ms: left half primary, right half secondary.
        image = shot(tab, 6500)
        _, green = extent(image, GREEN)
        _, red = extent(image, RED)
        split = 100 + 2 * block
        near(green[2], split, 3, "\\kf halfway: primary ends")
        near(red[0], split, 3, "\\kf halfway: secondary starts")
        near(red[2], 100 + 4 * block, 3, "\\kf halfway: secondary to the end")

        # \k50 then \k100: the second syllable switches at 500 ms of the line.
        _, red = extent(shot(tab, 8200), RED)
        near(red[0], 100 + 2 * block, 3, "\\k before its start: in secondary colour")
        count, _ = extent(shot(tab, 9000), RED)
        check(count == 0, f"\\k after its start: {count} pixels still in secondary colour")

        # \t(0,1000,\1c&HFF0000&) at 500 ms: halfway from green to blue.
        middle = shot(tab, 10500).pixel(int(100 + 1.5 * block), 120)
        check(matches(middle, (0, 128, 128), 12), f"primary colour transform halfway: {middle}")

        # Seven words of four blocks are wider than the frame: smart wrapping
        # makes two even lines, \q2 keeps one that runs off the frame.
        _, box = extent(shot(tab, 12500), GREEN)
        near(box[3] - box[1] + 1, 80, 4, "smart wrapping: two lines")
        check(box[2] < 640 - 20, f"smart wrapping: the lines reach {box[2]}")
        _, box = extent(shot(tab, 13500), GREEN)
        near(box[3] - box[1] + 1, 40, 4, "\\q2: one line")
        check(box[2] == 639, f"\\q2: the line ends at {box[2]}, inside the frame")

        # A style's spacing, which the runs do not carry: 20 between the blocks.
        _, box = extent(shot(tab, 14500), GREEN)
        near(box[2] - box[0] + 1, 3 * block + 2 * 20, 3, "style spacing: width")

        # An underline gets the outline too: blue below the lowest green,
        # which is the bar's.
        image = shot(tab, 15500)
        _, fill = extent(image, GREEN)
        _, outline = extent(image, BLUE)
        near(outline[3] - fill[3], 2, 1, "underline outline below the bar")

        # A translucent opaque box over three pieces ("m", " ", "m"), whose
        # boxes overlap by twice the border: one even colour above the text.
        image = shot(tab, 16500)
        row = [x for x in range(image.width) if not matches(image.pixel(x, 95), BACKGROUND, 4)]
        check(row and row[0] < 100, f"translucent box: not found left of its text: {row[:3]}")
        inside = [image.pixel(x, 95) for x in range(row[0] + 2, row[-1] - 1)]
        check(all(matches(p, (21, 21, 149), 12) for p in inside),
              f"translucent box: uneven colour {sorted(set(inside))[:4]}")

        # A half-transparent fill over a red border: the border is cut away
        # under the fill, so no red shows through it, at the joins of the
        # blocks included.
        row = [shot(tab, 17500).pixel(x, 120) for x in range(640)]
        half_green = (21, 149, 21)
        inside = [x for x, p in enumerate(row) if matches(p, half_green, 24)]
        check(len(inside) > 60, f"see-through fill: only {len(inside)} half-green pixels")
        red = [x for x in range(inside[0], inside[-1] + 1) if row[x][0] > 60]
        check(not red, f"see-through fill: the border shows through at x {red[:6]}")
        tab.close()

        # SubRip <font color> and <b> on the default style in the 1280 x 720
        # default frame, drawn at half size.
        tab = page_of("font_bold.srt")
        count, plain = extent(shot(tab, 500), MAGENTA)
        check(count > 100, f"<font color>: only {count} magenta pixels")
        near((plain[0] + plain[2]) / 2, 320, 4, "<font color>: centred")
        near(plain[3], (720 - 40) / 2, 6, "<font color>: above the default bottom margin")
        bold_count, bold = extent(shot(tab, 1500), MAGENTA)
        check(bold[2] - bold[0] > (plain[2] - plain[0]) * 1.04 and bold_count > count,
              f"<b>: {bold} ({bold_count} pixels) is not wider and heavier than {plain} ({count} pixels)")
        tab.close()

        tab = page_of("colour.sub", "--fps", "25")
        count, box = extent(shot(tab, 1000), RED)
        check(count > 300, f"MicroDVD {{c:$0000FF}}: only {count} red pixels")
        near((box[0] + box[2]) / 2, 320, 4, "MicroDVD colour: centred")
        tab.close()

        # Two styles named Default: a line naming the first is green; a line
        # naming no style of the script takes the last, red, whose run
        # defaults it carries itself.
        tab = page_of("default_styles.ass")
        for time_ms, colour, other, words in ((500, GREEN, RED, "the first Default"),
                                              (1500, RED, GREEN, "the last Default")):
            image = shot(tab, time_ms)
            count, _ = extent(image, colour)
            stray, _ = extent(image, other)
            check(count > 300 and stray == 0, f"{words}: {count} pixels in its colour, {stray} in the other's")
        tab.close()

        # A MicroDVD rate line on screen from 0 to 40 ms: listed, never drawn.
        tab = page_of("rate_line.sub")
        image = shot(tab, 20)
        drawn = [(x, y) for y in range(image.height) for x in range(image.width)
                 if not matches(image.pixel(x, y), BACKGROUND, 4)]
        check(not drawn, f"the rate line is drawn: {len(drawn)} pixels, the first at {drawn[:1]}")
        row = tab.evaluate("document.querySelectorAll('#entries li')[0].textContent")
        check("not drawn: the file's frame rate line" in row, f"the rate line's row: {row!r}")
        count, _ = extent(shot(tab, 1500), RED)
        check(count > 300, f"the entry after the rate line: only {count} red pixels")
        tab.close()


def case_hostile(chromium):
    with tempfile.TemporaryDirectory() as out:
        # The file's own name is hostile too, with a byte that is not UTF-8.
        for fixture in ("hostile.srt", "hostile.ass"):
            name = os.path.join(out, '<img src=x onerror="window.hostile=9">\'\udcff' + fixture)
            with open(name, "wb") as f, open(os.path.join(DATA, fixture), "rb") as g:
                f.write(g.read())
            page = os.path.join(out, fixture + ".html")
            with open(page, "wb") as f:
                # Read as UTF-8, the bytes that are not UTF-8 become U+FFFD.
                f.write(run_tool("--html", "--charset", "UTF-8", name).stdout)
            tab = open_clean(chromium, url_of(page))
            check(tab.evaluate("window.hostile") is None, f"{fixture}: hostile script ran")
            check(tab.evaluate("document.images.length + document.querySelectorAll('b, style').length") == 1,
                  f"{fixture}: the text made elements")  # the one element is the page's own <style>
            check(tab.evaluate("document.scripts.length") == 2, f"{fixture}: the text made a script element")
            listed = tab.evaluate("document.getElementById('entries').textContent")
            about = tab.evaluate("document.getElementById('about').textContent")
            check('<img src=x onerror="window.hostile=9">\'\\xFF' + fixture in about,
                  f"{fixture}: the file name is not shown as text: {about!r}")
            expected = {"hostile.srt": ['<img src=x onerror="window.hostile=1">', "</script <!-- <script",
                                        "\"double\" 'single' & \ufffd\ufffd", "\u2028"],
                        "hostile.ass": ["a < b </script \ufffd(", "</script><b>"]}[fixture]
            for text in expected:
                check(text in listed, f"{fixture}: {text!r} is not shown as text in {listed!r}")
            tab.close()


def case_bad_file(chromium):
    # A file that cannot be opened gives a page of its reason alone; one that
    # opens but gives no entry, its frame and the reason.
    with tempfile.TemporaryDirectory() as out:
        cases = [(os.path.join(out, "missing.srt"), "No such file", 0),
                 (os.path.join(ROOT, "tests", "tool", "data", "bad", "binary.srt"), "binary content", 1)]
        for number, (path, cause, file_objects) in enumerate(cases):
            proc = run_tool("--html", path, expect_rc=1)
            records = page_records(proc.stdout)
            errors = [r for r in records if r["type"] == "error"]
            check(len(errors) == 1 and cause in errors[0]["message"], f"the page of {path}: {records}")
            check(errors[0]["message"] in proc.stderr.decode(), f"{path}: the page gives the reason the tool prints")
            check(len([r for r in records if r["type"] == "file"]) == file_objects, f"{path}: file objects: {records}")
            page = os.path.join(out, f"{number}.html")
            with open(page, "wb") as f:
                f.write(proc.stdout)
            tab = chromium.open(url_of(page), 800, 600)
            check(not tab.problems(), f"the page of {path}: {tab.problems()}")
            shown = tab.evaluate("document.getElementById('failure').textContent")
            check(errors[0]["message"] in shown and os.path.basename(path) in shown, f"{path}: the page shows {shown!r}")
            tab.close()


def case_charset(chromium):
    # The page of a file in a legacy code page or in UTF-16 shows the decoded text.
    text = "Caf\u00e9 cr\u00e8me \u201cdoux\u201d \u2026"
    srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n"
    with tempfile.TemporaryDirectory() as out:
        for number, data in enumerate([srt.encode("cp1252"), srt.encode("utf-16")]):
            path = os.path.join(out, f"{number}.srt")
            with open(path, "wb") as f:
                f.write(data)
            page = path + ".html"
            with open(page, "wb") as f:
                f.write(run_tool("--html", path).stdout)
            tab = open_clean(chromium, url_of(page, "#t=1500"))
            listed = tab.evaluate("document.getElementById('entries').textContent")
            check(text in listed, f"page {number}: the entries show {listed!r}")
            tab.close()


# A browser case without Chromium prints "skipped:" and passes.
CASES = {"tool": case_tool}
for name, case in {"pages": case_pages, "play": case_play, "pixels": case_pixels, "hostile": case_hostile,
                   "bad_file": case_bad_file, "charset": case_charset}.items():
    CASES[name] = lambda case=case: with_browser(case)


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, errors=(browser.BrowserError,)))
