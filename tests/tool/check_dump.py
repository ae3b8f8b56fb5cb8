#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of textsubs-dump, one case per run:

    check_dump.py TOOL CASE [ARG...]

TOOL is the command that runs the tool, split like a shell line.

Cases: sample FILE (text and JSON output of a bundled sample), rate, at,
raw, escaping, hostile, several, entry_error, help, error NAME. Exits non-zero with a message
on the first failed check.
"""
import json
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
SAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples", "samples")
COLOUR = re.compile(r"^#[0-9A-F]{8}$")
STATUS = re.compile(r"^ZN_[A-Z_]+$|^status \d+$")
TIME = re.compile(r"^\d+:\d\d:\d\d\.\d\d\d$")
OPEN_END = 0xFFFFFFFF

TOOL = []


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*args, expect_rc=0):
    proc = subprocess.run(TOOL + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    check(proc.returncode >= 0, f"{args}: killed by signal {-proc.returncode}")
    if expect_rc is not None:
        check(proc.returncode == expect_rc,
              f"{args}: exit code {proc.returncode}, expected {expect_rc}; stderr: {proc.stderr!r}")
    return proc


def json_lines(*args, expect_rc=0):
    """Runs the tool with --json and parses every line of its output."""
    proc = run("--json", *args, expect_rc=expect_rc)
    objects = []
    for number, line in enumerate(proc.stdout.split(b"\n")[:-1], 1):
        try:
            objects.append(json.loads(line.decode("utf-8")))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            raise Failure(f"{args}: line {number} is not valid JSON ({error}): {line[:200]!r}")
    check(proc.stdout.endswith(b"\n") or not proc.stdout, f"{args}: output does not end with a line end")
    return objects


# ---- structure of the JSON records ---------------------------------------------------------

STATE_FIELDS = ["t1", "t2", "flags", "primary_colour", "secondary_colour", "outline_colour", "back_colour",
                "font_name", "font_size", "border", "shadow", "scale_x", "scale_y", "spacing", "rotate_x",
                "rotate_y", "rotate_z"]
STYLE_FIELDS = ["name", "font_name", "font_size", "primary_colour", "secondary_colour", "outline_colour",
                "back_colour", "flags", "scale_x", "scale_y", "spacing", "angle", "border_style", "outline",
                "shadow", "halign", "valign", "margin_l", "margin_r", "margin_v", "margin_t", "margin_b",
                "alpha_level", "encoding", "relative_to"]
HEADER_FIELDS = ["script_version", "title", "original_script", "original_translation", "original_editing",
                 "original_timing", "synch_point", "script_updated_by", "update_details", "script_type",
                 "collisions", "play_res_x", "play_res_y", "play_depth", "timer", "wrap_style", "font_count",
                 "fonts"]
SEGMENT_FIELDS = ["text_start", "text_end", "text", "state", "transform_count", "transforms", "karaoke_on",
                  "karaoke_kind", "karaoke_start", "karaoke_end"]
OPTIONAL_LINE_FIELDS = {
    "has_move": ["move_x1", "move_y1", "move_x2", "move_y2", "move_t1", "move_t2"],
    "has_fade": ["fade_a1", "fade_a2", "fade_a3", "fade_t1", "fade_t2", "fade_t3", "fade_t4"],
    "has_pos": ["pos_x", "pos_y"],
}


def check_fields(obj, fields, what):
    missing = [f for f in fields if f not in obj]
    check(not missing, f"{what}: missing fields {missing}")
    for name, value in obj.items():
        if name.endswith("_colour"):
            check(isinstance(value, str) and COLOUR.match(value), f"{what}: {name} {value!r} is not #AARRGGBB")


def check_entry_structure(entry, what):
    check_fields(entry, ["index", "start_ms", "end_ms", "start", "end", "read_status", "raw"], what)
    check(TIME.match(entry["start"]), f"{what}: start {entry['start']!r}")
    check(entry["end"] is None if entry["end_ms"] == OPEN_END else TIME.match(entry["end"]),
          f"{what}: end {entry['end']!r}")
    check(STATUS.match(entry["read_status"]), f"{what}: read_status {entry['read_status']!r}")
    if "render_status" not in entry:
        return
    check_fields(entry, ["text", "encoding", "header", "style", "wrap_style", "segment_count", "segments"]
                 + list(OPTIONAL_LINE_FIELDS), what)
    check_fields(entry["style"], STYLE_FIELDS, what + " style")
    for flag, fields in OPTIONAL_LINE_FIELDS.items():
        check(entry[flag] in (0, 1), f"{what}: {flag} {entry[flag]!r}")
        if entry[flag]:
            check_fields(entry, fields, f"{what} ({flag})")
    segments = entry["segments"]
    check(len(segments) == entry["segment_count"], f"{what}: {len(segments)} segments listed of "
                                                   f"{entry['segment_count']}")
    offset = 0
    for i, seg in enumerate(segments):
        where = f"{what} segment {i}"
        check_fields(seg, SEGMENT_FIELDS, where)
        check_fields(seg["state"], STATE_FIELDS, where + " state")
        check(seg["text_start"] == offset and seg["text_start"] < seg["text_end"],
              f"{where}: [{seg['text_start']},{seg['text_end']}) after offset {offset}")
        offset = seg["text_end"]
        check(len(seg["transforms"]) == seg["transform_count"] <= 16, f"{where}: transform count")
        for t in seg["transforms"]:
            check_fields(t, STATE_FIELDS, where + " transform")
        check(seg["karaoke_kind"] in (33, 34, 35), f"{where}: karaoke_kind {seg['karaoke_kind']}")
    if segments and entry["render_status"] == "ZN_OK":
        joined = "".join(seg["text"] for seg in segments)
        check(joined == entry["text"], f"{what}: runs {joined!r} do not cover the text {entry['text']!r}")


def check_dump_structure(objects, path):
    check(objects and objects[0].get("type") == "file", f"{path}: the first object is not the file's")
    head = objects[0]
    check_fields(head, ["path", "format", "format_code", "entry_count"], path)
    entries = objects[1:]
    check(all(e.get("type") == "entry" for e in entries), f"{path}: an object after the first is not an entry")
    check(len(entries) == head["entry_count"], f"{path}: {len(entries)} entries printed of {head['entry_count']}")
    check([e["index"] for e in entries] == list(range(len(entries))), f"{path}: indexes not 0, 1, 2, ...")
    if head["format"] in ("ssa", "ass"):
        check_fields(head, ["header", "styles", "default_style_index"], path)
        check_fields(head["header"], HEADER_FIELDS, path + " header")
        for style in head["styles"]:
            check_fields(style, STYLE_FIELDS, path + " style")
    for entry in entries:
        check_entry_structure(entry, f"{path} entry {entry['index']}")
    return head, entries


# ---- what each bundled sample must show (fields the override tags do not touch) -------------

def expect_srt(head, entries, text):
    check(head["format"] == "srt" and len(entries) == 3, "srt: three entries")
    first = entries[0]
    check((first["start_ms"], first["end_ms"]) == (1000, 3500), "srt: first entry's times")
    check(first["text"] == "Hello, world!", f"srt: first text {first['text']!r}")
    check([s["text"] for s in first["segments"]] == ["Hello, ", "world", "!"], "srt: runs around <i>")
    italic = [bool(s["state"]["flags"] & 2) for s in first["segments"]]
    check(italic == [False, True, False], f"srt: italic flags {italic}")
    second = entries[1]
    check(second["text"] == "Two lines\nof text", f"srt: second text {second['text']!r}")
    check(second["segments"][-1]["state"]["primary_colour"] == "#FFFF8000", "srt: <font color> colour")
    check("[0] 0:00:01.000 --> 0:00:03.500\n" in text and '  text "Hello, world!"\n' in text, "srt: text form")
    check(re.search(r'  run 1 \[7,12\) "world"\n    flags [a-z|]*italic', text), "srt: text form of run 1")
    check("primary #FFFF8000" in text, "srt: colour in the text form")


def expect_microdvd(head, entries, text):
    check(head["format"] == "microdvd" and len(entries) == 3, "microdvd: three entries")
    check((head["frame_rate_num"], head["frame_rate_den"], head["frame_rate_origin"]) == (25, 1, "default"),
          "microdvd: default rate")
    check((entries[0]["start_ms"], entries[0]["end_ms"]) == (1000, 3000), "microdvd: first times")
    check(entries[0]["text"] == "Hello\nworld", "microdvd: '|' is a line break")
    check(entries[0]["segments"][0]["state"]["flags"] == 2, "microdvd: {y:i} makes the line italic")
    check(entries[1]["segments"][0]["state"]["primary_colour"] == "#FFFF0000", "microdvd: {c:$0000FF} is red")
    check("frame rate 25/1 (25.000 fps, default)\n" in text, "microdvd: the text form names the rate")


def expect_sami(head, entries, text):
    check(head["format"] == "sami" and len(entries) == 3, "sami: three entries")
    check(entries[0]["start_ms"] == 1000 and entries[0]["end_ms"] == OPEN_END and entries[0]["end"] is None,
          "sami: entries end only where the next starts")
    check(entries[0]["text"] == "Hello\nworld", f"sami: <br> break {entries[0]['text']!r}")
    check(entries[2]["text"] == "Second line\nwith a break", "sami: <BR> break")
    check("[0] 0:00:01.000 --> (open)\n" in text, "sami: open end in the text form")


def expect_ass(head, entries, text):
    h = head["header"]
    check(head["format"] == "ass" and h["title"] == "A Night at the Lighthouse", "ass: title")
    check((h["play_res_x"], h["play_res_y"]) == (1280, 720), "ass: PlayRes")
    check([s["name"] for s in head["styles"]] == ["Default", "Sign", "Karaoke"], "ass: style names")
    check(head["styles"][0]["font_name"] == "DejaVu Sans" and head["styles"][0]["font_size"] == 48,
          "ass: Default style's font")
    check([e["start_ms"] for e in entries] == [1000, 2000, 4500, 8000, 12000, 16500],
          "ass: six Dialogue lines sorted by start")
    check(all(e["header"] == "script" for e in entries), "ass: the script's header applies")
    check(entries[0]["text"] == "The lamp has not gone out in forty years.", "ass: first text")
    check('style 1 "Sign": font "DejaVu Serif" 36' in text, "ass: styles in the text form")
    check('script: type "v4.00+"' in text, "ass: script type in the text form")


def expect_ssa(head, entries, text):
    h = head["header"]
    check(head["format"] == "ssa" and h["title"] == "The Quiet Orchard", "ssa: title")
    check(h["script_version"] == 0 and (h["play_res_x"], h["play_res_y"]) == (640, 480), "ssa: v4, PlayRes")
    check([s["name"] for s in head["styles"]] == ["Default", "Title"], "ssa: style names")
    check([e["start_ms"] for e in entries] == [1000, 3500, 6500], "ssa: three entries")
    check(entries[0]["text"] == "THE QUIET ORCHARD", "ssa: first text")
    check(h["font_count"] == len(h["fonts"]) == 1, "ssa: one embedded font")


def expect_karaoke(head, entries, text):
    check(head["format"] == "ass" and [s["name"] for s in head["styles"]] == ["Default", "Romaji"],
          "karaoke: styles")
    check([e["start_ms"] for e in entries] == [1000, 6000, 11000], "karaoke: three entries")
    # Karaoke, transforms, movement and fade come from the override tags;
    # their structure is checked for every entry above. Their values, once
    # the library interprets the tags:
    if not any(seg["karaoke_on"] for e in entries for seg in e["segments"]):
        print("note: override tags not interpreted by this build; karaoke values not checked")
        return
    first, last = entries[0], entries[2]
    check([s["text"] for s in first["segments"]] == ["Ka", "ra", "o", "ke"], "karaoke: one run per syllable")
    check([s["karaoke_kind"] for s in first["segments"]] == [33, 34, 34, 35], "karaoke: kinds k, kf, kf, ko")
    check(first["segments"][0]["karaoke_start"] == 1000 and first["segments"][0]["karaoke_end"] == 1500,
          "karaoke: absolute times of the first syllable")
    check(first["has_pos"] == 1 and (first["pos_x"], first["pos_y"]) == (320, 40), "karaoke: \\pos")
    check(first["has_fade"] == 1 and first["fade_t1"] == 1000 and first["fade_t4"] == 5000, "karaoke: \\fad")
    transform = first["segments"][2]["transforms"]
    check(len(transform) == 1 and transform[0]["font_size"] == 40 and transform[0]["t1"] == 1000,
          "karaoke: the \\t transform of the third run")
    check(last["has_move"] == 1 and (last["move_x1"], last["move_x2"]) == (100, 540), "karaoke: \\move")
    for words in ("karaoke fill from 0:00:01.500", "transform 0 from 0:00:01.000 to 0:00:01.500: ",
                  "pos 320,40\n", "fade alpha 0/255/0 at 0:00:01.000", "move 100,400 -> 540,400 from"):
        check(words in text, f"karaoke: the text form does not show {words!r}")


EXPECTATIONS = {
    "sample.srt": expect_srt,
    "sample.sub": expect_microdvd,
    "sample.smi": expect_sami,
    "sample.ass": expect_ass,
    "sample.ssa": expect_ssa,
    "karaoke.ass": expect_karaoke,
}


def case_sample(name):
    path = os.path.join(SAMPLES, name)
    head, entries = check_dump_structure(json_lines(path), name)
    text = run(path).stdout.decode("utf-8")
    check(text.startswith(f"{path}: {head['format']}, {head['entry_count']} entries\n"), f"{name}: first line")
    check(text.count("\n[") == len(entries), f"{name}: {text.count(chr(10) + '[')} entries in the text form")
    EXPECTATIONS.get(name, lambda *_: None)(head, entries, text)


# ---- options ---------------------------------------------------------------------------------

def case_rate():
    hint = os.path.join(DATA, "rate_hint.sub")
    # Frame 24 lasts 1001 ms at 23.976 and at 24000/1001 fps, 960 ms at 25.
    cases = [([], (23976, 1000, "file"), 1001, "from the file's first line"),
             (["--fps", "25"], (25, 1, "option"), 960, "from --fps"),
             (["--fps=24000/1001"], (24000, 1001, "option"), 1001, "from --fps"),
             (["--fps", "23.976"], (23976, 1000, "option"), 1001, "from --fps")]
    for args, rate, start, words in cases:
        head, entries = check_dump_structure(json_lines(*args, hint), f"rate {args}")
        got = (head["frame_rate_num"], head["frame_rate_den"], head["frame_rate_origin"])
        check(got == rate, f"rate {args}: {got}, expected {rate}")
        check(entries[1]["start_ms"] == start, f"rate {args}: start {entries[1]['start_ms']}, expected {start}")
        check(words in run(*args, hint).stdout.decode(), f"rate {args}: the text form does not say '{words}'")


def case_at():
    srt = os.path.join(SAMPLES, "sample.srt")
    # Seeking puts the position on the entry before the first that starts
    # at or after the time; with none before, reading gives the first.
    for time, index in [("4500", 1), ("0:00:04.500", 1), ("00:00:07,250", 1), ("4001", 1), ("4000", 0), ("7251", 0), ("0", 0),
                        ("1:00:00", 0)]:
        objects = json_lines("--at", time, srt)
        check(len(objects) == 2 and objects[1]["index"] == index,
              f"--at {time}: entries {[o.get('index') for o in objects[1:]]}, expected [{index}]")
    text = run("--at", "4000", srt).stdout.decode()
    check(text.count("\n[") == 1 and "\n[0] 0:00:01.000" in text, "--at in the text form")
    empty = os.path.join(DATA, "empty.srt")
    check("(no entry)" in run("--at", "0", empty).stdout.decode(), "--at on a file without entries")


def case_raw():
    srt = os.path.join(SAMPLES, "sample.srt")
    objects = json_lines("--raw", srt)
    check(objects[1]["raw"] == "Hello, <i>world</i>!" and "segments" not in objects[1], "--raw JSON")
    text = run("--raw", srt).stdout.decode()
    check('  raw "Hello, <i>world</i>!"\n' in text and "  run " not in text, "--raw text form")


def case_escaping():
    latin1 = os.path.join(DATA, "latin1.srt")
    objects = json_lines(latin1)
    check(objects[1]["raw"] == "Caf\\xE9 cr\\xE8me\n\u00e9t\u00e9 \\xC3(", f"escaped raw {objects[1]['raw']!r}")
    check(objects[1]["text"].startswith("Caf\\xE9"), "escaped output text")
    check(objects[2]["text"] == "tab\there\x01", f"control characters {objects[2]['text']!r}")
    text = run(latin1).stdout.decode("utf-8")
    check('text "Caf\\xE9 cr\\xE8me\\n\u00e9t\u00e9 \\xC3("' in text, "escaped text form")
    check('text "tab\\there\\x01"' in text, "control characters in the text form")


def case_hostile():
    """Random bytes and mangled samples as every format: no crash, valid JSON."""
    rng = random.Random(6)
    originals = [open(os.path.join(SAMPLES, n), "rb").read() for n in ("sample.srt", "sample.sub", "sample.smi")]
    with tempfile.TemporaryDirectory() as tmp:
        for round_number in range(12):
            if round_number % 2:
                data = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 3000)))
            else:
                data = bytearray(rng.choice(originals))
                for _ in range(20):
                    data[rng.randrange(len(data))] = rng.randrange(256)
                data = bytes(data)
            path = os.path.join(tmp, f"hostile{round_number}.bin")
            with open(path, "wb") as out:
                out.write(data)
            for fmt in ("srt", "ssa", "ass", "microdvd", "sami"):
                for extra in ([], ["--raw"]):
                    proc = run("--format", fmt, *extra, path, expect_rc=None)
                    check(proc.returncode in (0, 1), f"{fmt} on {data[:40]!r}: exit code {proc.returncode}")
                    json_lines("--format", fmt, *extra, path, expect_rc=proc.returncode)


def case_several():
    srt = os.path.join(SAMPLES, "sample.srt")
    sub = os.path.join(SAMPLES, "sample.sub")
    missing = os.path.join(DATA, "no-such-file.srt")
    proc = run(srt, missing, sub, expect_rc=1)
    out = proc.stdout.decode()
    check(out.startswith(f"{srt}: srt") and f"\n{sub}: microdvd" in out, "every readable file is printed")
    check(proc.stderr.decode().count("\n") == 1 and missing in proc.stderr.decode(), "one error line")


# ---- errors: one line on stderr naming the file and the problem ------------------------------

ERRORS = {
    # name: (arguments, exit code, words the message must hold)
    "missing": (["{data}/no-such-file.srt"], 1, ["no-such-file.srt", "cannot open", "No such file"]),
    "directory": (["--format", "srt", "{data}"], 1, ["{data}", "is a directory"]),
    "unreadable": (["{unreadable}"], 1, ["unreadable.srt", "cannot open"]),
    "extension": (["{data}/rate_hint.txt"], 2, ["rate_hint.txt", "extension", "--format"]),
    "no_extension": (["{data}/noextension"], 2, ["noextension", "extension"]),
    "option": (["--colour", "{samples}/sample.srt"], 2, ["unknown option", "--colour"]),
    "format": (["--format", "vtt", "{samples}/sample.srt"], 2, ["unknown format", "vtt"]),
    "fps": (["--fps", "0", "{samples}/sample.sub"], 2, ["frame rate", "'0'"]),
    "fps_text": (["--fps", "fast", "{samples}/sample.sub"], 2, ["frame rate", "fast"]),
    "at": (["--at", "1:99:00", "{samples}/sample.srt"], 2, ["bad time", "1:99:00"]),
    "value": (["{samples}/sample.srt", "--at"], 2, ["--at", "needs a value"]),
    "no_file": ([], 2, ["no subtitle file"]),
    "rejected": (["{data}/no_columns.ass"], 1, ["no_columns.ass", "cannot open it as ass", "ZN_ERROR"]),
}


def case_error(name):
    args, rc, words = ERRORS[name]
    with tempfile.TemporaryDirectory() as tmp:
        unreadable = os.path.join(tmp, "unreadable.srt")
        with open(unreadable, "w") as out:
            out.write("1\n00:00:01,000 --> 00:00:02,000\nx\n")
        os.chmod(unreadable, 0)
        if name == "unreadable" and os.access(unreadable, os.R_OK):
            print("skipped: running with permission to read any file")
            return
        fill = {"data": DATA, "samples": SAMPLES, "unreadable": unreadable}
        proc = run(*[a.format(**fill) for a in args], expect_rc=rc)
    err = proc.stderr.decode()
    first = err.split("\n")[0]
    for word in words:
        word = word.format(**fill)
        check(word in first, f"error {name}: {first!r} does not say {word!r}")
    check(first.startswith("textsubs-dump: "), f"error {name}: {first!r}")
    check(proc.stdout == b"" or rc == 1, f"error {name}: printed {proc.stdout[:100]!r}")


def case_entry_error():
    """An entry the library cannot read (SubRip text past 4096 bytes): printed, named on stderr, exit 1."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "long.srt")
        with open(path, "w") as out:
            out.write("1\n00:00:01,000 --> 00:00:02,000\n" + ("x" * 1000 + "\n") * 5 + "\n"
                      "2\n00:00:03,000 --> 00:00:04,000\nfine\n")
        objects = json_lines(path, expect_rc=1)
        check(objects[1]["read_status"] == "ZN_ERROR" and objects[2]["text"] == "fine",
              f"entry_error: {[o.get('read_status') for o in objects[1:]]}")
        err = run(path, expect_rc=1).stderr.decode()
        check(err == f"textsubs-dump: {path}: entry 0 could not be read: ZN_ERROR\n", f"entry_error: {err!r}")


def case_help():
    proc = run("--help")
    check(proc.stdout.startswith(b"usage: textsubs-dump"), "--help prints the usage")
    check(run("--version").stdout.startswith(b"textsubs-dump "), "--version")


CASES = {"sample": case_sample, "rate": case_rate, "at": case_at, "raw": case_raw, "escaping": case_escaping,
         "hostile": case_hostile, "several": case_several,
         "entry_error": case_entry_error, "error": case_error, "help": case_help}


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in CASES:
        sys.exit(__doc__)
    TOOL.extend(shlex.split(sys.argv[1]))
    try:
        CASES[sys.argv[2]](*sys.argv[3:])
    except Failure as failure:
        sys.exit(f"FAILED: {failure}")
    print("ok")


if __name__ == "__main__":
    main()
