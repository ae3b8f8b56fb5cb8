#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of textsubs-dump, one case per run:

    check_dump.py TOOL CASE [ARG...]

TOOL is the command that runs the tool, split like a shell line.

Cases: sample FILE (text and JSON output of a bundled sample), run_defaults, rate, at,
seek, stdin, detect, bad_files, skipped, corpus, charsets, raw, escaping, hostile, several,
entry_error, help, error NAME. Exits non-zero with a message
on the first failed check.
"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # the source tree stays as checked out
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from checks import Failure, check, main, run_tool as run  # noqa: E402

DATA = os.path.join(HERE, "data")
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "preview"))
import png  # noqa: E402
SAMPLES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "examples", "samples")
COLOUR = re.compile(r"^#[0-9A-F]{8}$")
STATUS = re.compile(r"^ZN_[A-Z_]+$|^status \d+$")
TIME = re.compile(r"^\d+:\d\d:\d\d\.\d\d\d$")
OPEN_END = 0xFFFFFFFF

def json_lines(*args, expect_rc=0, stdin=b""):
    """Runs the tool with --json and parses every line of its output."""
    proc = run("--json", *args, expect_rc=expect_rc, stdin=stdin)
    objects = []
    for number, line in enumerate(proc.stdout.split(b"\n")[:-1], 1):
        try:
            objects.append(json.loads(line.decode("utf-8")))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            raise Failure(f"{args}: line {number} is not valid JSON ({error}): {line[:200]!r}")
    check(proc.stdout.endswith(b"\n") or not proc.stdout, f"{args}: output does not end with a line end")
    return objects


# ---- structure of the JSON records (docs/json.md) -----------------------------

STYLE_FIELDS = ["name", "font_name", "font_size", "primary_colour", "secondary_colour", "outline_colour",
                "back_colour", "flags", "scale_x", "scale_y", "spacing", "angle", "border_style", "outline",
                "shadow", "halign", "valign", "margin_l", "margin_r", "margin_v", "margin_t", "margin_b",
                "alpha_level", "encoding", "relative_to"]
HEADER_FIELDS = ["script_version", "title", "original_script", "original_translation", "original_editing",
                 "original_timing", "synch_point", "script_updated_by", "update_details", "script_type",
                 "collisions", "play_res_x", "play_res_y", "play_depth", "timer", "wrap_style", "font_count",
                 "fonts"]
RUN_STATE_FIELDS = ["flags", "primary_colour", "secondary_colour", "outline_colour", "back_colour", "font_name",
                    "font_size", "border", "shadow", "scale_x", "scale_y", "spacing", "rotate_x", "rotate_y",
                    "rotate_z"]
FILE_KEYS = ["type", "path", "format", "format_code", "entry_count", "charset", "frame_rate", "header", "styles",
             "default_style_index", "default_style", "run_defaults"]
ENTRY_KEYS = ["type", "index", "start_ms", "end_ms", "start", "end", "read_status", "layer", "raw", "rate_line",
              "render_status", "text", "line", "runs"]
LINE_KEYS = ["style", "style_changes", "header", "encoding", "wrap_style", "wrap_style_code", "pos", "move", "fade",
             "run_defaults"]
RUN_KEYS = ["start", "end", "text", "changes", "karaoke", "transforms"]
# The names of coded fields; any other value is "unknown" with "<field>_code" beside it.
CODE_NAMES = {
    "halign": ["left", "center", "right"],
    "valign": ["bottom", "middle", "top"],
    "border_style": ["outline", "opaque_box"],
    "relative_to": ["zero", "nonzero"],
    "collisions": ["none", "normal", "reverse"],
    "wrap_style": ["smart", "smart_lower", "end_of_line", "none"],
    "kind": ["instant", "fill", "outline"],
}
FLAG_NAMES = ["regular", "italic", "bold", "underline", "strikeout"]


def check_keys(obj, allowed, required, what):
    keys = list(obj)
    check(all(k in allowed for k in keys), f"{what}: unexpected keys {[k for k in keys if k not in allowed]}")
    check(all(k in keys for k in required), f"{what}: missing keys {[k for k in required if k not in keys]}")
    order = [allowed.index(k) for k in keys]
    check(order == sorted(order), f"{what}: keys out of order {keys}")


def check_values(obj, what):
    """Colours, coded fields and flags of a record or of its changes."""
    for name, value in obj.items():
        if name.endswith("_colour"):
            check(isinstance(value, str) and COLOUR.match(value), f"{what}: {name} {value!r} is not #AARRGGBB")
        elif name in CODE_NAMES:
            code = obj.get(name + "_code")
            check(value in CODE_NAMES[name] and code is None or value == "unknown" and isinstance(code, int),
                  f"{what}: {name} {value!r} (code {code!r})")
        elif name == "flags":
            check(isinstance(value, list) and all(f in FLAG_NAMES for f in value)
                  and value == sorted(value, key=FLAG_NAMES.index), f"{what}: flags {value!r}")


def style_keys(obj):
    """The style field order with each coded field's "_code" after it."""
    keys = []
    for name in STYLE_FIELDS:
        keys += [name, name + "_code"] if name in CODE_NAMES or name == "flags" else [name]
    return keys


def check_style(style, what, partial=False):
    check_keys(style, style_keys(style), [] if partial else STYLE_FIELDS, what)
    check_values(style, what)


def run_state_keys():
    keys = []
    for name in RUN_STATE_FIELDS:
        keys += [name, "flags_code"] if name == "flags" else [name]
    return keys


def check_run_state_changes(changes, what):
    check_keys(changes, run_state_keys(), [], what)
    check(changes, f"{what}: an empty changes object is left out")
    check_values(changes, what)


def check_run_state(state, what):
    check_keys(state, run_state_keys(), RUN_STATE_FIELDS, what)
    check_values(state, what)


def check_line(line, file_head, what):
    check_keys(line, LINE_KEYS, ["style", "header", "encoding", "wrap_style"], what)
    ref = line["style"]
    check(list(ref) == ["index", "name"], f"{what}: style reference {ref!r}")
    styles = file_head.get("styles", [])
    target = file_head["default_style"] if ref["index"] is None else styles[ref["index"]]
    check(target["name"] == ref["name"], f"{what}: style {ref!r} names another style")
    if ref["index"] is not None:
        first = next(i for i, s in enumerate(styles) if s["name"] == ref["name"])
        check(first == ref["index"], f"{what}: style {ref!r}: not the first of that name")
    if "style_changes" in line:
        check(line["style_changes"], f"{what}: an empty style_changes is left out")
        check_style(line["style_changes"], what + " style_changes", partial=True)
    check(line["header"] in ("script", "default"), f"{what}: header {line['header']!r}")
    check_values(line, what)
    if "run_defaults" in line:
        check_run_state(line["run_defaults"], what + " run_defaults")
    for key, fields in (("pos", ["x", "y"]), ("move", ["x1", "y1", "x2", "y2", "t1", "t2"]),
                        ("fade", ["a1", "a2", "a3", "t1", "t2", "t3", "t4"])):
        if key in line:
            check(list(line[key]) == fields and all(isinstance(v, int) for v in line[key].values()),
                  f"{what}: {key} {line[key]!r}")


def check_runs(entry, what):
    offset = 0
    for i, run in enumerate(entry["runs"]):
        where = f"{what} run {i}"
        check_keys(run, RUN_KEYS, ["start", "end", "text"], where)
        check(run["start"] == offset and run["start"] < run["end"], f"{where}: [{run['start']},{run['end']}) "
                                                                     f"after offset {offset}")
        offset = run["end"]
        if "changes" in run:
            check_run_state_changes(run["changes"], where + " changes")
        if "karaoke" in run:
            k = run["karaoke"]
            check(list(k) in (["kind", "start", "end"], ["kind", "kind_code", "start", "end"]), f"{where}: {k!r}")
            check_values(k, where + " karaoke")
        if "transforms" in run:
            check(0 < len(run["transforms"]) <= 16, f"{where}: {len(run['transforms'])} transforms")
            for t in run["transforms"]:
                check(list(t) in (["t1", "t2"], ["t1", "t2", "changes"]), f"{where} transform: {list(t)}")
                if "changes" in t:
                    check_run_state_changes(t["changes"], where + " transform changes")
    if entry["runs"] and entry["render_status"] == "ZN_OK":
        joined = "".join(run["text"] for run in entry["runs"])
        check(joined == entry["text"], f"{what}: runs {joined!r} do not cover the text {entry['text']!r}")


def check_entry_structure(entry, file_head, what):
    optional = ["rate_line"] + ([] if "render_status" in entry else ENTRY_KEYS[8:])
    check_keys(entry, ENTRY_KEYS, [k for k in ENTRY_KEYS if k not in optional], what)
    check(entry.get("rate_line", True) is True, f"{what}: rate_line {entry.get('rate_line')!r}")
    check(entry["type"] == "entry", f"{what}: type {entry['type']!r}")
    check(TIME.match(entry["start"]), f"{what}: start {entry['start']!r}")
    check((entry["end"] is None) == (entry["end_ms"] is None), f"{what}: end {entry['end']!r}")
    check(entry["end"] is None or TIME.match(entry["end"]), f"{what}: end {entry['end']!r}")
    check(STATUS.match(entry["read_status"]), f"{what}: read_status {entry['read_status']!r}")
    if "render_status" not in entry:
        return
    check(STATUS.match(entry["render_status"]), f"{what}: render_status {entry['render_status']!r}")
    if entry["line"] is not None:
        check_line(entry["line"], file_head, what + " line")
    check_runs(entry, what)


def check_file_structure(head, path):
    substation = head["format"] in ("ssa", "ass")
    required = FILE_KEYS[:6] + (["frame_rate"] if head["format"] == "microdvd" else []) + \
        (FILE_KEYS[7:10] if substation else []) + ["default_style", "run_defaults"]
    check_keys(head, FILE_KEYS, required, path)
    check(len(head) == len(required), f"{path}: keys {list(head)} for {head['format']}")
    charset = head["charset"]
    check(list(charset) == ["name", "origin", "replaced_bytes"] and charset["origin"] in ("detected", "given", "fallback")
          and isinstance(charset["replaced_bytes"], int), f"{path}: charset {charset!r}")
    if head["format"] == "microdvd":
        rate = head["frame_rate"]
        check(list(rate) == ["num", "den", "origin"] and rate["origin"] in ("option", "file", "fallback"),
              f"{path}: frame_rate {rate!r}")
    if substation:
        header_keys = [k for name in HEADER_FIELDS
                       for k in ([name, name + "_code"] if name in CODE_NAMES else [name])]
        check_keys(head["header"], header_keys, HEADER_FIELDS, path + " header")
        check_values(head["header"], path + " header")
        check(all(list(f) == ["size"] for f in head["header"]["fonts"]), f"{path}: fonts")
        for i, style in enumerate(head["styles"]):
            check_style(style, f"{path} style {i}")
    check_style(head["default_style"], path + " default_style")
    # The run defaults of each style a line refers to, under the same keys as the styles.
    table = head["run_defaults"]
    check(list(table) == (["styles", "default_style"] if substation else ["default_style"]),
          f"{path}: run_defaults keys {list(table)}")
    check(len(table.get("styles", [])) == len(head.get("styles", [])), f"{path}: run_defaults of every style")
    for i, (style, state) in enumerate(zip(head.get("styles", []), table.get("styles", []))):
        check_run_state(state, f"{path} run_defaults of style {i}")
        check(state == run_defaults(style), f"{path}: run_defaults {state!r} are not those of style {i}")
    check_run_state(table["default_style"], path + " run_defaults of the default style")
    check(table["default_style"] == run_defaults(head["default_style"]),
          f"{path}: run_defaults {table['default_style']!r} are not those of the default style")


def check_dump_structure(objects, path):
    check(objects and objects[0].get("type") == "file", f"{path}: the first object is not the file's")
    head = objects[0]
    check_file_structure(head, path)
    entries = objects[1:]
    check(all(e.get("type") == "entry" for e in entries), f"{path}: an object after the first is not an entry")
    check(len(entries) == head["entry_count"], f"{path}: {len(entries)} entries printed of {head['entry_count']}")
    check([e["index"] for e in entries] == list(range(len(entries))), f"{path}: indexes not 0, 1, 2, ...")
    for entry in entries:
        check_entry_structure(entry, head, f"{path} entry {entry['index']}")
    return head, entries


# ---- rebuilding the full records from the JSON ----------------------------------------------

def apply_changes(record, changes):
    """record + changes, where a named value replaces a "_code" the record had."""
    full = dict(record)
    for key, value in changes.items():
        full[key] = value
        if not key.endswith("_code") and key + "_code" not in changes:
            full.pop(key + "_code", None)
    return full


def line_style(head, entry):
    ref = entry["line"]["style"]
    base = head["default_style"] if ref["index"] is None else head["styles"][ref["index"]]
    return apply_changes(base, entry["line"].get("style_changes", {}))


def run_defaults(style):
    """The state the renderer gives a run before any tag (docs/json.md)."""
    state = {k: style[k] for k in ("flags", "primary_colour", "secondary_colour", "outline_colour",
                                   "back_colour", "font_name", "font_size")}
    if "flags_code" in style:
        state["flags_code"] = style["flags_code"]
    state.update(border=style["outline"], shadow=style["shadow"], scale_x=style["scale_x"],
                 scale_y=style["scale_y"], spacing=0, rotate_x=0, rotate_y=0, rotate_z=0)
    return state


def line_run_defaults(head, entry):
    """The run defaults of the style the line refers to, or the line's own, which must differ from
    those; either way those of the line's style."""
    ref = entry["line"]["style"]
    table = head["run_defaults"]
    shared = table["default_style"] if ref["index"] is None else table["styles"][ref["index"]]
    defaults = entry["line"].get("run_defaults", shared)
    check("run_defaults" not in entry["line"] or defaults != shared,
          f"entry {entry['index']}: the line repeats the run_defaults of its style")
    check(defaults == run_defaults(line_style(head, entry)),
          f"entry {entry['index']}: run_defaults {defaults!r} are not those of the line's style")
    return defaults


def run_states(head, entry):
    """Each run's full state and its transforms' full records, from the line's run defaults."""
    defaults = line_run_defaults(head, entry)
    states = []
    for run in entry["runs"]:
        state = apply_changes(defaults, run.get("changes", {}))
        transforms = [dict(apply_changes(state, t.get("changes", {})), t1=t["t1"], t2=t["t2"])
                      for t in run.get("transforms", [])]
        states.append((state, transforms))
    return states


# ---- what each bundled sample must show (fields the override tags do not touch) -------------

def flag_text(state):
    """The text form's flags: "regular|italic", "none" without bits."""
    names = list(state["flags"])
    if "flags_code" in state:
        named = sum(1 << FLAG_NAMES.index(n) for n in names)
        names.append(str(state["flags_code"] & ~named))
    return "|".join(names) or "none"


def code_text(record, key):
    """A code as the text form prints it; a wrap style of 0 (not given) is "unset"."""
    if record[key] != "unknown":
        return record[key]
    code = record[key + "_code"]
    return "unset" if key == "wrap_style" and code == 0 else str(code)


def quoted_text(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def state_text(state):
    return (f"    flags {flag_text(state)}, font {quoted_text(state['font_name'])} {state['font_size']}, "
            f"primary {state['primary_colour']}, secondary {state['secondary_colour']}, "
            f"outline {state['outline_colour']}, back {state['back_colour']}\n"
            f"    border {state['border']}, shadow {state['shadow']}, scale {state['scale_x']}x{state['scale_y']}, "
            f"spacing {state['spacing']}, rotate {state['rotate_x']} {state['rotate_y']} {state['rotate_z']}\n")


def check_rebuilt_against_text(head, entries, text, name):
    """The full records rebuilt from the JSON print as the text form prints the library's records."""
    for entry in entries:
        if entry.get("line") is None:
            continue
        style = line_style(head, entry)
        line = entry["line"]
        expected = (f"  line: style {quoted_text(style['name'])}, align {code_text(style, 'halign')} "
                    f"{code_text(style, 'valign')}, margins l {style['margin_l']} r {style['margin_r']} "
                    f"v {style['margin_v']}, wrap_style {code_text(line, 'wrap_style')}, header {line['header']}\n")
        check(expected in text, f"{name} entry {entry['index']}: the text form has no {expected!r}")
        for i, (state, transforms) in enumerate(run_states(head, entry)):
            run = entry["runs"][i]
            block = f"  run {i} [{run['start']},{run['end']}) {quoted_text(run['text'])}\n" + state_text(state)
            check(block in text, f"{name} entry {entry['index']}: the text form has no run {block!r}")
            for t, full in enumerate(transforms):
                rebuilt_changes = {k: v for k, v in full.items() if k in state and full[k] != state[k]}
                check(rebuilt_changes == run["transforms"][t].get("changes", {}),
                      f"{name} entry {entry['index']} run {i} transform {t}: {rebuilt_changes!r}")


def expect_srt(head, entries, text):
    check(head["format"] == "srt" and len(entries) == 3, "srt: three entries")
    first = entries[0]
    check((first["start_ms"], first["end_ms"]) == (1000, 3500), "srt: first entry's times")
    check(first["text"] == "Hello, world!", f"srt: first text {first['text']!r}")
    check([r["text"] for r in first["runs"]] == ["Hello, ", "world", "!"], "srt: runs around <i>")
    italic = ["italic" in state["flags"] for state, _ in run_states(head, first)]
    check(italic == [False, True, False], f"srt: italic flags {italic}")
    check(first["runs"][1]["changes"] == {"flags": ["regular", "italic"]}, "srt: only the flags change")
    check(first["line"]["style"] == {"index": None, "name": head["default_style"]["name"]},
          "srt: a line refers to the default style")
    second = entries[1]
    check(second["text"] == "Two lines\nof text", f"srt: second text {second['text']!r}")
    check(second["runs"][-1]["changes"]["primary_colour"] == "#FFFF8000", "srt: <font color> colour")
    check(entries[2]["line"]["style_changes"] == {"valign": "top"}, "srt: {\\an8} changes the alignment only")
    check("[0] 0:00:01.000 --> 0:00:03.500\n" in text and '  text "Hello, world!"\n' in text, "srt: text form")
    check(re.search(r'  run 1 \[7,12\) "world"\n    flags [a-z|]*italic', text), "srt: text form of run 1")
    check("primary #FFFF8000" in text, "srt: colour in the text form")


def expect_microdvd(head, entries, text):
    check(head["format"] == "microdvd" and len(entries) == 3, "microdvd: three entries")
    check(head["frame_rate"] == {"num": 25, "den": 1, "origin": "fallback"}, "microdvd: default rate")
    check((entries[0]["start_ms"], entries[0]["end_ms"]) == (1000, 3000), "microdvd: first times")
    check(entries[0]["text"] == "Hello\nworld", "microdvd: '|' is a line break")
    check(run_states(head, entries[0])[0][0]["flags"] == ["italic"], "microdvd: {y:i} makes the line italic")
    check(entries[1]["runs"][0]["changes"]["primary_colour"] == "#FFFF0000", "microdvd: {c:$0000FF} is red")
    check("frame rate 25/1 (25.000 fps, default)\n" in text, "microdvd: the text form names the rate")


def expect_sami(head, entries, text):
    check(head["format"] == "sami" and len(entries) == 3, "sami: three entries")
    check(entries[0]["start_ms"] == 1000 and entries[0]["end_ms"] is None and entries[0]["end"] is None,
          "sami: entries end only where the next starts")
    check(entries[0]["text"] == "Hello\nworld", f"sami: <br> break {entries[0]['text']!r}")
    check(entries[2]["text"] == "Second line\nwith a break", "sami: <BR> break")
    check(entries[2]["read_status"] == "ZN_END_OF_DATA", "sami: the last entry ends with the file")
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
    check(all(e["line"]["header"] == "script" for e in entries), "ass: the script's header applies")
    check(all(e["line"]["style"]["index"] is not None for e in entries), "ass: lines refer to script styles")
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
    check((h["wrap_style"], h["wrap_style_code"], h["collisions"]) == ("unknown", 0, "reverse"),
          f"ssa: no WrapStyle, Collisions: Reverse {h!r}")
    check("wrap_style unset, collisions reverse," in text, "ssa: wrap style and collisions by name in the text form")


def expect_karaoke(head, entries, text):
    check(head["format"] == "ass" and [s["name"] for s in head["styles"]] == ["Default", "Romaji"],
          "karaoke: styles")
    check([e["start_ms"] for e in entries] == [1000, 6000, 11000], "karaoke: three entries")
    first, last = entries[0], entries[2]
    check([r["text"] for r in first["runs"]] == ["Ka", "ra", "o", "ke"], "karaoke: one run per syllable")
    check([r["karaoke"]["kind"] for r in first["runs"]] == ["instant", "fill", "fill", "outline"],
          "karaoke: kinds k, kf, kf, ko")
    check(first["runs"][0]["karaoke"] == {"kind": "instant", "start": 1000, "end": 1500},
          "karaoke: absolute times of the first syllable")
    check(first["line"]["pos"] == {"x": 320, "y": 40}, "karaoke: \\pos")
    check(first["line"]["fade"]["t1"] == 1000 and first["line"]["fade"]["t4"] == 5000, "karaoke: \\fad")
    transform = first["runs"][2]["transforms"]
    check(transform == [{"t1": 1000, "t2": 1500, "changes": {"primary_colour": "#FFFF0000", "font_size": 40}}],
          f"karaoke: the \\t transform of the third run {transform!r}")
    check(last["line"]["move"]["x1"] == 100 and last["line"]["move"]["x2"] == 540, "karaoke: \\move")
    check(last["runs"][1]["changes"]["font_name"] == "Serif", "karaoke: \\rRomaji takes that style's font")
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
    count = head["entry_count"]
    check(text.startswith(f"{path}: {head['format']}, {count} {'entry' if count == 1 else 'entries'}, "
                          "charset UTF-8 (detected)\n"), f"{name}: first line")
    check(head["charset"] == {"name": "UTF-8", "origin": "detected", "replaced_bytes": 0}, f"{name}: charset")
    check(text.count("\n[") == len(entries), f"{name}: {text.count(chr(10) + '[')} entries in the text form")
    check_rebuilt_against_text(head, entries, text, name)
    EXPECTATIONS.get(name, lambda *_: None)(head, entries, text)


def case_run_defaults():
    """A line styled by the script's last "Default" style, which a line naming no style of the script
    takes, refers to the first of that name: its runs start from run defaults the line carries."""
    path = os.path.join(DATA, "default_styles.ass")
    head, entries = check_dump_structure(json_lines(path), path)
    check_rebuilt_against_text(head, entries, run(path).stdout.decode("utf-8"), path)
    own = [e["line"].get("run_defaults", {}).get("primary_colour") for e in entries]
    check(own == [None, "#FFFF0000"], f"{path}: the lines' own run_defaults give primary colours {own}")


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
        got = (head["frame_rate"]["num"], head["frame_rate"]["den"], head["frame_rate"]["origin"])
        check(got == rate, f"rate {args}: {got}, expected {rate}")
        check(entries[1]["start_ms"] == start, f"rate {args}: start {entries[1]['start_ms']}, expected {start}")
        check(words in run(*args, hint).stdout.decode(), f"rate {args}: the text form does not say '{words}'")
    # The rate line is an entry of the index, marked as the rate line whatever rate times the file; a
    # first line whose frames are not 0 or 1 is a subtitle, even when its text is a number.
    for text, marked in [(b"{1}{1}23.976\r\n{24}{48}x\n", [0]), (b"\xEF\xBB\xBF{0}{1}25\n{24}{48}x\n", [0]),
                         (b"{0}{25}25\n{25}{50}x\n", []), (b"{24}{48}x\n{1}{1}25\n", [])]:
        for args in ([], ["--fps", "30"]):
            options = ["--format", "microdvd", *args, "-"]
            _, entries = check_dump_structure(json_lines(*options, stdin=text), f"rate line {text!r}")
            got = [e["index"] for e in entries if e.get("rate_line")]
            check(got == marked, f"rate line {text!r} {args}: entries {got} marked, expected {marked}")
            out = run(*options, stdin=text).stdout.decode()
            mark = "  rate line: the file's frame rate, not a subtitle (never drawn)\n"
            expected = f"[0] {entries[0]['start']} --> {entries[0]['end']}\n{mark}" if marked else None
            check(out.count(mark) == len(marked) and (not marked or expected in out),
                  f"rate line {text!r} {args}: the text form marks {out.count(mark)} entries")
    # --png leaves out a rate line that lasts from 0 to 40 ms, and draws the entry after it.
    with tempfile.TemporaryDirectory() as out:
        frame = os.path.join(out, "frame.png")
        text = b"{0}{1}25\n{25}{50}xx\n"
        for time_ms, drawn in (("20", False), ("1500", True)):
            proc = run("--format", "microdvd", "--png", time_ms, "--size", "320x180", "-o", frame, "-",
                       stdin=text, expect_rc=None)
            if b"not built in" in proc.stderr:
                return
            check(proc.returncode == 0, f"--png {time_ms}: exit code {proc.returncode}: {proc.stderr!r}")
            with open(frame, "rb") as f:
                image = png.decode(f.read())
            opaque = sum(1 for row in image.rows for alpha in row[3::4] if alpha)
            check((opaque > 0) == drawn, f"--png {time_ms}: {opaque} pixels drawn")


def entry_indexes(*args, stdin=b""):
    objects = json_lines(*args, stdin=stdin)
    check(objects[0]["type"] == "file", f"{args}: no file object first")
    return [o["index"] for o in objects[1:]]


def case_at():
    """--at: every entry on screen, start <= TIME < end, an open end lasting until the next start."""
    cases = [("karaoke.ass", "0:00:12.000", [2]), ("karaoke.ass", "5500", []),
             ("sample.ass", "3000", [0, 1]), ("sample.ass", "0:00:05", [1, 2]), ("sample.ass", "12000", [4]),
             ("sample.ass", "19000", []), ("sample.smi", "2999", [0]), ("sample.smi", "1:00:00", [2]),
             ("sample.srt", "3500", []), ("sample.srt", "4000", [1])]
    for sample, time, expected in cases:
        got = entry_indexes("--at", time, os.path.join(SAMPLES, sample))
        check(got == expected, f"--at {time} {sample}: entries {got}, expected {expected}")
    text = run("--at", "3000", os.path.join(SAMPLES, "sample.ass")).stdout.decode()
    check(text.count("\n[") == 2 and "\n[0] 0:00:01.000" in text and "\n[1] 0:00:02.000" in text,
          "--at in the text form")
    check("(no entry)" in run("--at", "7500", os.path.join(SAMPLES, "sample.ass")).stdout.decode(),
          "--at with nothing on screen")
    check("(no entry)" in run("--at", "0", os.path.join(DATA, "empty.srt")).stdout.decode(),
          "--at on a file without entries")
    run("--at", "1", "--seek", "1", os.path.join(SAMPLES, "sample.srt"), expect_rc=2)


def case_seek():
    """--seek: the entry before the first that starts at or after the time; the first when there is none."""
    srt = os.path.join(SAMPLES, "sample.srt")
    for time, index in [("4500", 1), ("0:00:04.500", 1), ("00:00:07,250", 1), ("4001", 1), ("4000", 0),
                        ("7251", 0), ("0", 0), ("1:00:00", 0)]:
        got = entry_indexes("--seek", time, srt)
        check(got == [index], f"--seek {time}: entries {got}, expected [{index}]")
    check(entry_indexes("--seek", "12000", os.path.join(SAMPLES, "karaoke.ass")) == [0],
          "--seek keeps the literal rule")
    check("(no entry)" in run("--seek", "0", os.path.join(DATA, "empty.srt")).stdout.decode(),
          "--seek on a file without entries")


def case_stdin():
    """'-' reads standard input; the format comes from --format or from the content."""
    for sample, fmt in [("sample.srt", "srt"), ("sample.ass", "ass"), ("sample.ssa", "ssa"),
                        ("sample.sub", "microdvd"), ("sample.smi", "sami")]:
        with open(os.path.join(SAMPLES, sample), "rb") as f:
            data = f.read()
        from_file = json_lines(os.path.join(SAMPLES, sample))
        for args in (["--format", fmt], []):
            proc = run("--json", *args, "-", stdin=data)
            objects = [json.loads(line) for line in proc.stdout.decode().splitlines()]
            check(objects[0]["path"] == "-" and objects[0]["format"] == fmt, f"- {args} {sample}: {objects[0]}")
            check(objects[1:] == from_file[1:], f"- {args} {sample}: entries differ from the file's")
            note = proc.stderr.decode()
            check(("content looks like" in note) == (not args), f"- {args} {sample}: note {note!r}")
    check(entry_indexes("--at", "3000", "-", stdin=open(os.path.join(SAMPLES, "sample.ass"), "rb").read()) == [0, 1],
          "--at on standard input")
    proc = run("-", stdin=b"plain words\n", expect_rc=2)
    check("cannot tell the format" in proc.stderr.decode(), f"- without a format: {proc.stderr!r}")
    run("-", "-", stdin=b"", expect_rc=2)


def case_detect():
    """Without a known extension or --format the content decides, and a note says which format."""
    cases = [("noextension", "srt", 1), ("rate_hint.txt", "microdvd", 3), ("bad/detect_ass", "ass", 1)]
    for name, fmt, count in cases:
        proc = run("--json", os.path.join(DATA, name))
        head = json.loads(proc.stdout.decode().splitlines()[0])
        check((head["format"], head["entry_count"]) == (fmt, count), f"detect {name}: {head['format']}")
        check(f"reading it as {fmt}" in proc.stderr.decode(), f"detect {name}: note {proc.stderr!r}")
    head = json_lines(os.path.join(DATA, "rate_hint.txt"))[0]
    check(head["frame_rate"]["origin"] == "file", "detect: a detected MicroDVD file still gives its rate")
    check(run(os.path.join(DATA, "noextension")).stdout.decode().startswith(
        f"{DATA}/noextension: srt, 1 entry, charset UTF-8 (detected)\n"), "detect: the text form says \"1 entry\"")
    # The content is looked at once decoded: UTF-16 without a known extension.
    with open(os.path.join(DATA, "bad", "utf16le_bom.srt"), "rb") as f:
        head = json_lines("-", stdin=f.read())[0]
    check((head["format"], head["entry_count"]) == ("srt", 2), f"detect: UTF-16 on standard input {head}")
    # Detection reads past line ends the library does not take (CR alone).
    with open(os.path.join(SAMPLES, "sample.ssa"), "rb") as f:
        cr_only = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r")
    proc = run("-", stdin=cr_only, expect_rc=1)
    check("reading it as ssa" in proc.stderr.decode() and "CR alone" in proc.stderr.decode(),
          f"detect: CR-only SSA {proc.stderr!r}")


# ---- files that give no entry: one line on stderr with the likely cause, exit 1 -----------------

BAD_FILES = [
    # (fixture in data/bad, words the stderr line must hold)
    ("binary.srt", ["no entry", "binary content"]),
    ("cr_only.srt", ["no entry", "CR alone"]),
    ("short_hours.srt", ["line 2:", "29 characters", "arrow at the 14th", "arrow at character 13"]),
    ("brackets.sub", ["line 1:", "square brackets", "{start}{end}"]),
    ("no_frames.sub", ["no line begins with {start}{end}"]),
    ("no_events.ssa", ["cannot open it as ssa", "ZN_ERROR", "no [Events] section"]),
    ("indented_format.ass", ["cannot open it as ass", "line 9:", "\"Format:\" line is indented"]),
    ("blank_before_comma.ass", ["line 9:", "blank after \"Start\"", "end at its comma"]),
    ("indented_dialogue.ass", ["no entry", "line 10:", "is indented"]),
    ("start_first.ass", ["line 6:", "(line 5) puts Start first"]),
    ("no_sync.smi", ["no entry", "no <SYNC Start=N> tag"]),
    ("sync_split.smi", ["line 3:", "does not close its <SYNC> tag on the line"]),
    ("sync_spaced.smi", ["line 3:", "<SYNC Start=N>", "1 more such line"]),
]


def case_bad_files():
    for name, words in BAD_FILES:
        path = os.path.join(DATA, "bad", name)
        proc = run(path, expect_rc=1)
        err = proc.stderr.decode()
        check(err.count("\n") == 1 and err.startswith(f"textsubs-dump: {path}: "), f"{name}: stderr {err!r}")
        for word in words:
            check(word in err, f"{name}: {err!r} does not say {word!r}")
    # No entry from an empty file is no error.
    check(run(os.path.join(DATA, "empty.srt")).stderr == b"", "an empty file")


def case_skipped():
    """A file with entries and skipped timing-like lines: a one-line warning, status 0."""
    path = os.path.join(DATA, "bad", "some_skipped.srt")
    proc = run(path)
    err = proc.stderr.decode()
    check(err.count("\n") == 1 and "warning: 1 line looks like a timing line but was skipped: line 10:" in err,
          f"skipped: {err!r}")
    check(json_lines(path)[0]["entry_count"] == 2, "skipped: the other entries are read")
    # Several: the count, and the first of them.
    several = (b"1\n0:00:01,000 --> 0:00:02,000\nx\n\n2\n00:00:03,000 --> 00:00:04,000\nok\n\n"
               b"3\n00:00:05,00 --> 00:00:06,000\ny\n")
    err = run("--format", "srt", "-", stdin=several).stderr.decode()
    check(err.count("\n") == 1 and "warning: 2 lines look like timing lines but were skipped; the first is line 2:"
          in err, f"skipped: {err!r}")
    check(run(os.path.join(SAMPLES, "sample.srt")).stderr == b"", "no warning for a clean file")


# Real files from other projects' test data, kept beside the checkout and read in place:
# (file, exit status, words the stderr line must hold).
CORPUS = os.environ.get("TEXTSUBS_CORPUS") or os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(HERE))), "shared", "corpus")
CORPUS_FILES = [
    ("ass/exo-primary-colour-forms.ass", 1, ["cannot open it as ass", "line 19:", "blank after \"Start\""]),
    ("ass/subsrt-leading-spaces.ass", 1, ["cannot open it as ass", "line 21:", "\"Format:\" line is indented"]),
    ("ass/exo-overlapping-out-of-order.ass", 1, ["no entry", "line 6:", "puts Start first"]),
    ("ssa/astisub-v4-cr-only.ssa", 1, ["cannot open it as ssa", "CR alone"]),
    ("ssa/subsrt-v4-leading-spaces.ssa", 1, ["cannot open it as ssa", "line 20:", "is indented"]),
    ("srt/astisub-cr-only-bom.srt", 1, ["no entry", "CR alone"]),
    ("srt/astisub-no-indexes-mixed-ms.srt", 1, ["no entry", "line 1:", "arrow at the 14th", "5 more such lines"]),
    ("srt/exo-bad-timestamps.srt", 0, ["warning: 1 line looks like a timing line", "line 10:", "28 characters"]),
    ("sami/sami-parser-normal-crlf.smi", 0, ["warning: 3 lines look like timing lines", "line 28:"]),
    ("srt/jellyfin-blank-lines-in-text.srt", 0, []),
]


def case_corpus():
    """The causes named for real files that give no entry or skip lines."""
    if not os.path.isdir(CORPUS):
        print(f"skipped: no corpus at {CORPUS}")
        return
    for name, rc, words in CORPUS_FILES:
        path = os.path.join(CORPUS, name)
        err = run(path, expect_rc=rc).stderr.decode()
        check(err.count("\n") == (1 if words else 0), f"{name}: stderr {err!r}")
        for word in words:
            check(word in err, f"{name}: {err!r} does not say {word!r}")


# ---- charsets: decoded before the library reads -------------------------------------------

ASS_HEAD = ("[Script Info]\nScriptType: v4.00+\nPlayResY: 720\n\n[Events]\n"
            "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n")


def legacy_charsets():
    """False where the tool's iconv converts Unicode forms only (a cross build's target tree)."""
    return "Unicode forms only" not in run("--version").stdout.decode()


def case_charsets():
    """UTF-16/32 files read; CJK trail bytes 0x5C and 0x7C stay text; the charset given or detected is said."""
    for name, charset in [("utf16le_bom.srt", "UTF-16LE"), ("utf16be_nuls.srt", "UTF-16BE"),
                          ("utf32le_bom.srt", "UTF-32LE"), ("utf32le_nuls.srt", "UTF-32LE")]:
        objects = json_lines(os.path.join(DATA, "bad", name))
        check(objects[0]["charset"] == {"name": charset, "origin": "detected", "replaced_bytes": 0},
              f"{name}: {objects[0]['charset']}")
        texts = [o["text"] for o in objects[1:]]
        check(texts == (["hi"] if name == "utf32le_bom.srt" else ["Hello", "World"]), f"{name}: {texts}")
    if not legacy_charsets():
        print("the code-page checks are left out: iconv here converts Unicode forms only")
        return
    # Read byte by byte, these trail bytes would be SubStation escapes (\N, \h, \n), MicroDVD
    # line breaks, or a SubRip closing tag swallowed by an invalid byte. The Big5 lines carry a
    # sentence: three CJK characters alone are too few for the detector.
    cases = [("ass", "cp932", ASS_HEAD + "Dialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,ソNo.1、表hit、能n\n",
              "ソNo.1、表hit、能n"),
             ("ass", "big5", ASS_HEAD + "Dialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,我們明天去臺北吧，這個問題很難回答。"
              "功Nice許hot\\N四方\n", "我們明天去臺北吧，這個問題很難回答。功Nice許hot\n四方"),
             ("microdvd", "cp932", "{25}{50}ポップ|表示\n", "ポップ\n表示"),
             ("microdvd", "big5", "{25}{50}我們明天去臺北吧，這個問題很難回答。四方|吜\n",
              "我們明天去臺北吧，這個問題很難回答。四方\n吜"),
             ("srt", "cp1252", "1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>Caf\u00e9</i> \u201cnoir\u201d\r\n",
              "Caf\u00e9 \u201cnoir\u201d")]
    for fmt, codec, content, text in cases:
        objects = json_lines("--format", fmt, "-", stdin=content.encode(codec))
        check(objects[1]["text"] == text, f"{fmt} in {codec}: {objects[1]['text']!r}, expected {text!r}")
        check(objects[0]["charset"]["origin"] == "detected", f"{fmt} in {codec}: {objects[0]['charset']}")
    italic = json_lines("--format", "srt", "-", stdin=cases[-1][2].encode("cp1252"))[1]["runs"][0]
    check(italic["text"] == "Caf\u00e9" and "italic" in italic["changes"]["flags"], f"the <i> run: {italic}")
    # A name given is used, or the Windows page that extends it.
    latin1 = "1\n00:00:01,000 --> 00:00:02,000\n\u201cMa\u00f1ana\u201d\n".encode("cp1252")
    for given, used in [("latin1", "WINDOWS-1252"), ("CP1252", "CP1252")]:
        objects = json_lines("--charset", given, "--format", "srt", "-", stdin=latin1)
        check(objects[0]["charset"] == {"name": used, "origin": "given", "replaced_bytes": 0} and
              objects[1]["text"] == "\u201cMa\u00f1ana\u201d", f"--charset {given}: {objects[:2]}")
    # A wrong charset given: the diagnosis speaks of the decoded text.
    path = os.path.join(DATA, "bad", "utf16le_bom.srt")
    err = run("--charset", "ISO-8859-1", path, expect_rc=1).stderr.decode()
    for word in ["no entry: in the text decoded from WINDOWS-1252", "UTF-16 (little-endian)", "decoded first"]:
        check(word in err, f"wrong charset: {err!r} does not say {word!r}")


def case_raw():
    srt = os.path.join(SAMPLES, "sample.srt")
    objects = json_lines("--raw", srt)
    check(objects[1]["raw"] == "Hello, <i>world</i>!" and list(objects[1])[-1] == "raw", "--raw JSON")
    text = run("--raw", srt).stdout.decode()
    check('  raw "Hello, <i>world</i>!"\n' in text and "  run " not in text, "--raw text form")


def case_escaping():
    # Not UTF-8 (Latin-1 bytes among UTF-8 ones): read as a whole as the western page.
    latin1 = os.path.join(DATA, "latin1.srt")
    if legacy_charsets():
        objects = json_lines(latin1)
        check(objects[0]["charset"] == {"name": "WINDOWS-1252", "origin": "detected", "replaced_bytes": 0},
              f"charset {objects[0]['charset']}")
        check(objects[1]["raw"] == "Caf\u00e9 cr\u00e8me\n\u00c3\u00a9t\u00c3\u00a9 \u00c3(",
              f"raw {objects[1]['raw']!r}")
        check(objects[2]["text"] == "tab\there\x01", f"control characters {objects[2]['text']!r}")
        check('text "tab\\there\\x01"' in run(latin1).stdout.decode("utf-8"), "control characters in the text form")
    # Read as UTF-8, each byte that is not becomes U+FFFD, and a warning says where.
    proc = run("--charset", "UTF-8", "--json", latin1)
    objects = [json.loads(line) for line in proc.stdout.decode().splitlines()]
    check(objects[0]["charset"] == {"name": "UTF-8", "origin": "given", "replaced_bytes": 3},
          f"charset {objects[0]['charset']}")
    check(objects[1]["text"] == "Caf\ufffd cr\ufffdme\n\u00e9t\u00e9 \ufffd(", f"text {objects[1]['text']!r}")
    check(proc.stderr.decode() == f"textsubs-dump: {latin1}: warning: 3 bytes could not be read as UTF-8 and became "
          "U+FFFD: line 3, line 4\n", f"warning {proc.stderr!r}")
    check(run("--charset", "UTF-8", latin1).stdout.decode().startswith(
        f"{latin1}: srt, 2 entries, charset UTF-8 (given)\n"), "the text form's file line")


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
    "no_format": (["{data}/notes.txt"], 2, ["notes.txt", "cannot tell the format", "--format"]),
    "option": (["--colour", "{samples}/sample.srt"], 2, ["unknown option", "--colour"]),
    "format": (["--format", "vtt", "{samples}/sample.srt"], 2, ["unknown format", "vtt"]),
    "fps": (["--fps", "0", "{samples}/sample.sub"], 2, ["frame rate", "'0'"]),
    "fps_text": (["--fps", "fast", "{samples}/sample.sub"], 2, ["frame rate", "fast"]),
    "at": (["--at", "1:99:00", "{samples}/sample.srt"], 2, ["bad time", "1:99:00"]),
    "value": (["{samples}/sample.srt", "--at"], 2, ["--at", "needs a value"]),
    "no_file": ([], 2, ["no subtitle file"]),
    "charset": (["--charset", "NO-SUCH-PAGE", "{samples}/sample.srt"], 2, ["unknown charset", "NO-SUCH-PAGE"]),
    "rejected": (["{data}/no_columns.ass"], 1, ["no_columns.ass", "cannot open it as ass", "ZN_ERROR",
                                                 "line 6:", "names no Start column"]),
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
        # An entry without text comes with ZN_END_OF_DATA: read all the same.
        path = os.path.join(tmp, "no_text.srt")
        with open(path, "w") as out:
            out.write("1\n00:00:01,000 --> 00:00:02,000\n\n\n2\n00:00:03,000 --> 00:00:04,000\nfine\n")
        objects = json_lines(path)
        check([o["read_status"] for o in objects[1:]] == ["ZN_END_OF_DATA", "ZN_OK"], "entry without text")


def case_help():
    proc = run("--help")
    check(proc.stdout.startswith(b"usage: textsubs-dump"), "--help prints the usage")
    # Every option the help names is one the tool reads.
    listed = re.findall(rb"^  (-[-\w]+)(?:, (--[-\w]+))?", proc.stdout, re.M)
    names = sorted({name.decode() for pair in listed for name in pair if name})
    check(len(names) > 10, f"--help lists the options: {names}")
    for name in names:
        check(b"unknown option" not in run(name, expect_rc=None).stderr, f"--help lists {name}, which the tool does not know")
    version = run("--version").stdout.decode()
    check(re.match(r"textsubs-dump \d+\.\d+\.\d+\nlibrary \d+\.\d+\.\d+\ncharset detection: [^\n]+\n$", version),
          f"--version: {version!r}")


CASES = {"sample": case_sample, "run_defaults": case_run_defaults, "rate": case_rate, "at": case_at,
         "seek": case_seek, "stdin": case_stdin, "detect": case_detect, "bad_files": case_bad_files, "skipped": case_skipped, "raw": case_raw,
         "escaping": case_escaping, "corpus": case_corpus, "charsets": case_charsets,
         "hostile": case_hostile, "several": case_several,
         "entry_error": case_entry_error, "error": case_error, "help": case_help}


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES))
