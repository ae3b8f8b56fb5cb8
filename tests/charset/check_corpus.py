#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The generated charset corpus (corpus.py) read by textsubs-dump, or by the
GStreamer element (tests/gst/read_files.c answers as the tool does):

    check_corpus.py TOOL

TOOL is the command that runs the tool, split like a shell line. Every file
is read twice, with no option and with --charset naming what it was written
in, and each entry's rendered text must be the sentence written (compared in
Unicode's composed form: Windows-1258 writes Vietnamese tones as combining
marks). Prints the share exactly right per code-page family; fails below
95 % with no option or below 100 % with the charset given. In a build
without the statistical detector only the Unicode forms count with no
option, and where iconv has no legacy charsets (a cross build's target
tree) only the Unicode files are read at all.
"""
import collections
import json
import shlex
import subprocess
import sys
import tempfile
import unicodedata

import corpus

AUTO_GOAL = 0.95
UNICODE_FAMILIES = {family for family, _, _, _ in corpus.UNICODE_FORMS}


def nfc(text):
    return unicodedata.normalize("NFC", text)


def read(tool, paths, args):
    """path -> (charset name, [entry texts]) for every file, in one run of the tool."""
    proc = subprocess.run(tool + ["--json", *args, *paths], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=600)
    results, current = {}, None
    for line in proc.stdout.decode("utf-8").splitlines():
        obj = json.loads(line)
        if obj["type"] == "file":
            current = obj["path"]
            results[current] = (obj["charset"]["name"], [])
        elif obj["type"] == "entry":
            results[current][1].append(obj.get("text"))
    return results


def right(record, result):
    return result is not None and [nfc(t or "") for t in result[1]] == [nfc(t) for t in record["texts"]]


def capabilities(tool):
    """(a statistical detector, legacy charsets in iconv), from --version."""
    version = subprocess.run(tool + ["--version"], stdout=subprocess.PIPE).stdout.decode()
    return "charset detection: uchardet" in version, "Unicode forms only" not in version


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = shlex.split(sys.argv[1])
    detector, legacy = capabilities(tool)
    with tempfile.TemporaryDirectory() as tmp:
        records = [r for r in corpus.files(tmp) if legacy or r["family"] in UNICODE_FAMILIES]
        auto = read(tool, [r["path"] for r in records], [])
        given = {}
        by_charset = collections.defaultdict(list)
        for r in records:
            by_charset[r["charset"]].append(r["path"])
        for charset, paths in by_charset.items():
            given.update(read(tool, paths, ["--charset", charset]))

    tally = collections.defaultdict(lambda: [0, 0, 0])  # family: files, right with no option, right given
    wrong = []
    for r in records:
        t = tally[r["family"]]
        t[0] += 1
        ok_auto, ok_given = right(r, auto.get(r["path"])), right(r, given.get(r["path"]))
        t[1] += ok_auto
        t[2] += ok_given
        if not ok_auto:
            wrong.append(f"  no option: {r['path'].split('/')[-1]} read as {auto.get(r['path'], ('?',))[0]}")
        if not ok_given:
            wrong.append(f"  --charset {r['charset']}: {r['path'].split('/')[-1]}: {given.get(r['path'])}")
    print(f"{'family':24} {'files':>5} {'no option':>10} {'given':>6}")
    for family, (n, a, g) in tally.items():
        print(f"{family:24} {n:5} {a:10} {g:6}")
    total = len(records)
    counted = [r for r in records if detector or r["family"] in UNICODE_FAMILIES]
    auto_right = sum(right(r, auto.get(r["path"])) for r in counted)
    given_right = sum(right(r, given.get(r["path"])) for r in records)
    print(f"{'all':24} {total:5} {sum(t[1] for t in tally.values()):10} {given_right:6}")
    print("\n".join(wrong))
    if not legacy:
        print("the code pages are left out: iconv here converts Unicode forms only")
    elif not detector:
        print(f"no statistical detector in this build: {len(counted)} Unicode files counted with no option")
    if auto_right < AUTO_GOAL * len(counted) or given_right < total:
        sys.exit(f"FAILED: {auto_right}/{len(counted)} right with no option (goal {AUTO_GOAL:.0%}), "
                 f"{given_right}/{total} with the charset given (goal all)")
    print("ok")


if __name__ == "__main__":
    main()
