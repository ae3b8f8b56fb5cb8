#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A report, not a test: the generated charset corpus read by textsubs-dump
beside GStreamer's subparse, and short ambiguous files.

    report.py TOOL [corpus|short]      (default: both)

For each code-page family: the files, how many the tool reads exactly right
with no option, how many subparse reads (it takes SubRip, MicroDVD and SAMI,
not ASS) and how many of those it gets right. subparse runs in
gst-launch-1.0 (filesrc ! subparse ! fdsink) in a UTF-8 locale without
GST_SUBTITLE_ENCODING, so it falls back to ISO-8859-15 for text that is not
UTF-8; its output is compared with markup and blanks taken out.

Then two-line SubRip files of Latin text in their code pages: how many the
tool reads wrong with no option, and which charset it read them as (the
detector's answer, its Windows page, or the fallback).
"""
import collections
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import corpus
from check_corpus import nfc, read, right

SUBPARSE_SECONDS = 5
TAG = re.compile(r"<[^>]*>")
ENTITY = re.compile(r"&(#x[0-9a-fA-F]+|#[0-9]+|lt|gt|amp|apos|quot);")
NAMED = {"lt": "<", "gt": ">", "amp": "&", "apos": "'", "quot": '"'}

# Two lines of Latin text: (language, codec, iconv name of the page, lines).
SHORT = [
    ("French", "cp1252", "WINDOWS-1252", ["Où est le café ?", "Déjà l'été."]),
    ("French", "cp1252", "WINDOWS-1252", ["Il a dit « non ».", "C'est très bien."]),
    ("German", "cp1252", "WINDOWS-1252", ["Schöne Grüße!", "Bis später."]),
    ("German", "cp1252", "WINDOWS-1252", ["„Nein“, sagte er.", "Das ist gut – oder?"]),
    ("Spanish", "cp1252", "WINDOWS-1252", ["¿Dónde está?", "Mañana, señor."]),
    ("Portuguese", "cp1252", "WINDOWS-1252", ["Não sei.", "Até amanhã, irmã."]),
    ("Swedish", "cp1252", "WINDOWS-1252", ["Hej då!", "Vi ses på måndag."]),
    ("Danish", "cp1252", "WINDOWS-1252", ["Tak for mad.", "Det er for sødt, Søren."]),
    ("Italian", "cp1252", "WINDOWS-1252", ["Perché no?", "Così è la vita…"]),
    ("Icelandic", "cp1252", "WINDOWS-1252", ["Þetta er gott.", "Ég veit það ekki."]),
    ("Polish", "cp1250", "WINDOWS-1250", ["Cześć, co słychać?", "Wszystko dobrze."]),
    ("Polish", "iso8859_2", "ISO-8859-2", ["Dzięki!", "Do zobaczenia jutro."]),
    ("Czech", "cp1250", "WINDOWS-1250", ["Děkuji.", "Na shledanou zítra."]),
    ("Czech", "iso8859_2", "ISO-8859-2", ["Ahoj, jak se máš?", "Dobře, díky."]),
    ("Slovak", "cp1250", "WINDOWS-1250", ["Ďakujem pekne.", "Dovidenia."]),
    ("Hungarian", "cp1250", "WINDOWS-1250", ["Köszönöm szépen.", "Viszontlátásra, Ödön."]),
    ("Croatian", "cp1250", "WINDOWS-1250", ["Hvala lijepa.", "Vidimo se sutra, Đuro."]),
    ("Romanian", "cp1250", "WINDOWS-1250", ["Mulţumesc frumos.", "Pe mâine, Ştefan."]),
    ("Turkish", "cp1254", "WINDOWS-1254", ["Teşekkürler.", "Görüşürüz, Ağabey."]),
    ("Turkish", "iso8859_9", "ISO-8859-9", ["Nasılsın?", "İyiyim, sağ ol."]),
    ("Vietnamese", "cp1258", "WINDOWS-1258", ["Cảm ơn.", "Hẹn gặp lại."]),
    ("Estonian", "cp1257", "WINDOWS-1257", ["Tänan väga.", "Head ööd, Jüri."]),
    ("Lithuanian", "cp1257", "WINDOWS-1257", ["Ačiū labai.", "Iki pasimatymo, Žydrūnai."]),
]


def unescape(text):
    def one(match):
        name = match.group(1)
        if name in NAMED:
            return NAMED[name]
        return chr(int(name[2:], 16) if name.startswith("#x") else int(name[1:]))
    return ENTITY.sub(one, TAG.sub("", text))


def squeezed(text):
    return "".join(nfc(text).split())


def subparse(path):
    """subparse's text for the file, or None when it does not read it."""
    env = {k: v for k, v in os.environ.items() if k != "GST_SUBTITLE_ENCODING"}
    env["LANG"] = env["LC_ALL"] = "C.UTF-8"
    try:
        proc = subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={path}", "!", "subparse", "!",
                               "fdsink", "fd=1"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                              timeout=SUBPARSE_SECONDS)
    except subprocess.TimeoutExpired:
        return None  # it waits for ever on some files it cannot read
    if proc.returncode != 0 or not proc.stdout:
        return None
    return unescape(proc.stdout.decode("utf-8", errors="replace"))


def corpus_report(tool):
    with tempfile.TemporaryDirectory() as tmp:
        records = corpus.files(tmp)
        ours = read(tool, [r["path"] for r in records], [])
        tally = collections.defaultdict(lambda: [0, 0, 0, 0])
        for r in records:
            t = tally[r["family"]]
            t[0] += 1
            t[1] += right(r, ours.get(r["path"]))
            text = subparse(r["path"])
            if text is not None:
                t[2] += 1
                t[3] += squeezed("".join(r["texts"])) in squeezed(text)
    print(f"{'family':24} {'files':>5} {'textsubs':>9} {'subparse reads':>15} {'subparse right':>15}")
    for family, (n, a, reads, good) in tally.items():
        print(f"{family:24} {n:5} {a:9} {reads:15} {good:15}")
    n, a, reads, good = (sum(t[i] for t in tally.values()) for i in range(4))
    print(f"{'all':24} {n:5} {a:9} {reads:15} {good:15}")


def short_report(tool):
    """Two-line files: the tool with no option, WINDOWS-1252 alone (the fallback for every file),
    and subparse (ISO-8859-15 for every file not UTF-8)."""
    with tempfile.TemporaryDirectory() as tmp:
        records = []
        for number, (language, codec, name, lines) in enumerate(SHORT):
            path = os.path.join(tmp, f"{number:02}-{language.lower()}.{codec}.srt")
            text = "1\r\n00:00:01,000 --> 00:00:03,000\r\n" + "\r\n".join(lines) + "\r\n"
            with open(path, "wb") as out:
                out.write(corpus.encode(text, codec))
            records.append({"path": path, "texts": ["\n".join(lines)], "language": language, "charset": name,
                            "subparse": subparse(path)})
        paths = [r["path"] for r in records]
        ours = read(tool, paths, [])
        western = read(tool, paths, ["--charset", "WINDOWS-1252"])
        heads = subprocess.run(tool + ["--json", *paths], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE).stdout.decode().splitlines()
    origins = {}
    for line in heads:
        head = json.loads(line)
        if head["type"] == "file":
            origins[head["path"]] = head["charset"]["origin"]
    wrong = collections.Counter()
    print(f"\nShort files (two lines of Latin text): {len(records)}")
    print(f"  {'language':11} {'written in':13} {'read as (origin)':34} {'auto':5} {'1252':5} {'subparse':8}")
    for r in records:
        verdicts = [right(r, ours.get(r["path"])), right(r, western.get(r["path"])),
                    r["subparse"] is not None and squeezed(r["texts"][0]) in squeezed(r["subparse"])]
        for column, ok in zip(("auto", "1252", "subparse"), verdicts):
            wrong[column] += not ok
        used = f"{ours.get(r['path'], ('?',))[0]} ({origins.get(r['path'], '?')})"
        marks = ["right" if ok else "WRONG" for ok in verdicts]
        print(f"  {r['language']:11} {r['charset']:13} {used:34} {marks[0]:5} {marks[1]:5} {marks[2]:8}")
    print(f"wrong: {wrong['auto']} with no option, {wrong['1252']} read as WINDOWS-1252 alone, "
          f"{wrong['subparse']} by subparse, of {len(records)}")


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["corpus"], ["short"]):
        sys.exit(__doc__)
    tool = shlex.split(sys.argv[1])
    if sys.argv[2:] != ["short"]:
        corpus_report(tool)
    if sys.argv[2:] != ["corpus"]:
        short_report(tool)


if __name__ == "__main__":
    main()
