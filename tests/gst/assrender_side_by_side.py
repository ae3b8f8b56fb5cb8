#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""textsubsoverlay beside assrender on the same Matroska tracks and times.

  assrender_side_by_side.py PLUGIN_DIR WORK_DIR GRAB COMPARE CASES_DIR SAMPLES_DIR CORPUS_DIR [--ours FACTORY]

assrender draws only events demuxed from Matroska, so every script becomes a
Matroska file with one ASS track (mkvmerge), and both overlays draw it from
filesrc ! matroskademux on the same frames: the drawing comparison's cases
(CASES_DIR: \\pos, \\an corners, \\move, \\kf, \\fad, each at the times its
"; frames:" line names), the SubStation samples and the corpus's SubStation
files (the middles of their first entries). GRAB (overlay_grab.c) takes each
frame over black and over white, which gives its alpha; COMPARE frames
(draw/compare) judges the pair under the drawing comparison's agreement
rule. Prints a line per frame and a table per case; WORK_DIR/disagreeing
gets each frame that disagrees, assrender left. Fails where assrender
draws text and ours draws none; other disagreements are reported. Exits with
SKIP (77) without mkvmerge or assrender. --ours names another overlay for
ours (assrender itself checks the harness).

TEXTSUBS_CORPUS, when set, names the corpus folder instead of CORPUS_DIR.
"""
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gst_tools import buffer_times, run_tool, subtitle_files, tool_environment  # noqa: E402
from plugin_set import inspect_environment, plugin_file  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 1280, 720
CASES = ("position", "alignments", "move", "karaoke", "fades")
FRAMES_LINE = re.compile(rb"^; frames:([0-9 ]+)\r?$", re.M)
SUBSTATION = (".ass", ".ssa")
# The middles of this many of a file's first entries are compared.
ENTRIES_PER_FILE = 6
# The plugins both pipelines need, besides ours: appsrc and appsink, filesrc,
# queue and typefind, the demuxer, assrender, and the PNG writer.
PLUGINS = ("appsrc", "filesrc", "typefindfunctions", "matroskademux", "assrender", "videoconvert", "pngenc")


def plugin_set(folder):
    """A folder of links to the plugins the comparison uses; None when one
    is not installed."""
    env = inspect_environment(os.path.join(folder, "installed.bin"))
    plugins = os.path.join(folder, "plugins")
    shutil.rmtree(plugins, ignore_errors=True)
    os.makedirs(plugins)
    for name in PLUGINS:
        path = plugin_file(name, env)
        if not path:
            print(f"skipped: no installed GStreamer plugin provides {name} "
                  "(scripts/install-deps compare installs it)")
            return None
        link = os.path.join(plugins, os.path.basename(path))
        if not os.path.lexists(link):
            os.symlink(path, link)
    return plugins


def legacy_charset(script):
    """None for a UTF-8 script, else its charset as uchardet guesses it (None
    without uchardet)."""
    with open(script, "rb") as f:
        data = f.read()
    try:
        data.decode("utf-8")
        return None
    except UnicodeDecodeError:
        pass
    if not shutil.which("uchardet"):
        return None
    guess = subprocess.run(["uchardet", script], capture_output=True, text=True).stdout.strip()
    return guess if guess and guess.lower() not in ("unknown", "ascii/unknown") else None


def make_matroska(script, mkv):
    """The script as the one SubStation track of a Matroska file, its text
    in UTF-8 as Matroska wants it; the tool's complaint when it cannot."""
    charset = legacy_charset(script)
    recode = ["--sub-charset", f"0:{charset}"] if charset else []
    done = subprocess.run(["mkvmerge", "-q", "-o", mkv] + recode + [script], capture_output=True, text=True,
                          errors="replace")
    # mkvmerge exits with 1 for warnings, with the file written.
    return None if done.returncode in (0, 1) and os.path.exists(mkv) else (done.stdout + done.stderr).strip()


def case_times(script):
    with open(script, "rb") as f:
        found = FRAMES_LINE.search(f.read())
    return [int(t) for t in found.group(1).split()] if found else []


def entry_middles(mkv, env):
    """The middles in ms of the first entries the demuxer sends."""
    times, _ = buffer_times("filesrc", f"location={mkv}", "!", "matroskademux", env=env)
    middles = sorted({(start + (duration or 0) // 2) // 1_000_000 for start, duration in times if start is not None})
    return middles[:ENTRIES_PER_FILE]


def grab(grabber, overlay, mkv, times, out_dir, env):
    """The overlay's frames as OUT_DIR/TIME.png: how many show text, and the
    error output (None when it succeeded)."""
    os.makedirs(out_dir, exist_ok=True)
    output, status = run_tool([grabber, overlay, mkv, str(WIDTH), str(HEIGHT), out_dir] + [str(t) for t in times],
                              env, timeout=600)
    drawn = [line.split() for line in output.splitlines()]
    with_text = sum(1 for words in drawn if len(words) == 2 and words[1].isdigit() and int(words[1]) > 0)
    return with_text, None if status == 0 else output.strip()


def judge(compare, ours, theirs, pair):
    """COMPARE frames on two PNG files: (measures, agrees, ours empty where
    theirs is not). A frame that disagrees is kept side by side in the file
    pair, assrender left."""
    line = subprocess.run([compare, "frames", ours, theirs, "--png", pair], capture_output=True, text=True,
                          check=True).stdout.strip()
    verdict = line.split("F1", 1)[1].split(None, 1)[1]
    if verdict.startswith("agrees"):
        os.remove(pair)
    return line.split(None, 2)[2], verdict.startswith("agrees"), "nothing drawn" in verdict


def compare_script(name, script, times, work, tools, env, ours_factory):
    """Frames of one script by both overlays; a result row, or None when
    the script cannot become a Matroska file."""
    grabber, compare = tools
    mkv = os.path.join(work, name + ".mkv")
    problem = make_matroska(script, mkv)
    if problem:
        print(f"{name}: no Matroska file: {problem.splitlines()[-1] if problem else ''}")
        return None
    times = times if times is not None else entry_middles(mkv, env)
    if not times:
        print(f"{name}: the demuxer sends no entry")
        return None
    errors, with_text = [], {}
    for who, factory in (("assrender", "assrender"), ("ours", ours_factory)):
        with_text[who], error = grab(grabber, factory, mkv, times, os.path.join(work, name, who), env)
        if error:
            errors.append(f"{who}: {error.splitlines()[-1]}")
    row = {"name": name, "frames": len(times), "agree": 0, "missing": [], "differs": [], "errors": errors,
           "with_text": with_text}
    if errors:
        row["missing"] = times if not errors[-1].startswith("assrender") else []
        return row
    for t in times:
        theirs = os.path.join(work, name, "assrender", f"{t}.png")
        ours = os.path.join(work, name, "ours", f"{t}.png")
        pair = os.path.join(work, "disagreeing", f"{name}-{t}.png")
        measures, agrees, missing = judge(compare, ours, theirs, pair)
        print(f"{name:40} {t:7}  {measures}")
        row["agree"] += agrees
        if missing:
            row["missing"].append(t)
        elif not agrees:
            row["differs"].append((t, measures.split("DIFFERS: ", 1)[-1]))
    return row


def scripts_to_compare(cases_dir, samples_dir, corpus_dir):
    """(name, path, times or None for the entries' middles)."""
    scripts = [(case, os.path.join(cases_dir, case + ".ass"), None) for case in CASES]
    scripts = [(name, path, case_times(path)) for name, path, _ in scripts]
    for path in subtitle_files(samples_dir, corpus_dir):
        if path.endswith(SUBSTATION):
            scripts.append((os.path.basename(path), path, None))
    return scripts


def main():
    args = sys.argv[1:]
    ours_factory = "textsubsoverlay"
    if len(args) >= 2 and args[-2] == "--ours":
        ours_factory, args = args[-1], args[:-2]
    if len(args) != 7:
        sys.exit(__doc__)
    plugin_dir, work_dir, grabber, compare, cases_dir, samples_dir, corpus_dir = args
    corpus_dir = os.environ.get("TEXTSUBS_CORPUS", corpus_dir)
    if not shutil.which("mkvmerge"):
        print("skipped: no mkvmerge (scripts/install-deps compare installs mkvtoolnix)")
        return SKIP
    work_dir = os.path.abspath(work_dir)
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(os.path.join(work_dir, "disagreeing"))
    plugins = plugin_set(os.path.join(work_dir, "plugin-set"))
    if not plugins:
        return SKIP
    env = tool_environment(os.path.abspath(plugin_dir))
    env.update(GST_PLUGIN_SYSTEM_PATH_1_0=plugins, GST_REGISTRY=os.path.join(work_dir, "registry.bin"))
    rows = []
    for name, path, times in scripts_to_compare(cases_dir, samples_dir, corpus_dir):
        row = compare_script(name, path, times, work_dir, (grabber, compare), env, ours_factory)
        if row:
            rows.append(row)
    print("\n| script | frames | with text: assrender | ours | agree | ours blank where assrender draws (ms) "
          "| other disagreements |")
    print("|---|---:|---:|---:|---:|---|---|")
    for row in rows:
        others = "; ".join(f"{t} ms: {faults}" for t, faults in row["differs"][:3]) + (" …" if len(row["differs"]) > 3 else "")
        others = "; ".join(row["errors"]) or others
        print(f"| {row['name']} | {row['frames']} | {row['with_text']['assrender']} | {row['with_text']['ours']} | "
              f"{row['agree']} | "
              f"{', '.join(map(str, row['missing'])) or '-'} | {others} |")
    print(f"\n{sum(r['agree'] for r in rows)} of {sum(r['frames'] for r in rows)} frames agree with assrender")
    failed = [row["name"] for row in rows if row["missing"]]
    if failed:
        print("FAIL: assrender draws text where ours draws none in " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
