#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""textsubsparse side by side with GStreamer's own subtitle parser, subparse,
on every bundled sample and corpus file: per file the entry counts, how many
start times (PTS) and durations agree within 1 ms, and where they differ by
a known rule, which rule. A report, not a test: it asserts nothing.

  tests/gst/compare_subparse.py PLUGIN_DIR [SAMPLES_DIR [CORPUS_DIR]]

PLUGIN_DIR is a build's gst/plugin folder.
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gst_tools import buffer_times, subtitle_files, textsubsparse_pipeline, tool_environment  # noqa: E402

TOLERANCE_NS = 1_000_000
# An element's error, or a pipeline that could not be built (no plugin).
ERROR_LINE = re.compile(r"(?:ERROR: from element \S+|WARNING: erroneous pipeline|ERROR: pipeline could not be "
                        r"constructed): (.*)")
# fakesink silent=false prints the gaps textsubsparse sends for entries without text.
GAP = re.compile(r"type: gap \(\d+\), GstEventGap, timestamp=\(guint64\)(\d+), duration=\(guint64\)(\d+)")


def first_error(output):
    found = ERROR_LINE.search(output)
    return found.group(1).strip() if found else None


def run_both(path, env):
    """Our buffers, gaps and error; subparse's buffers and error."""
    ours, our_output = buffer_times(*textsubsparse_pipeline(path, env)[0], env=env)
    gaps = [(int(start), int(duration)) for start, duration in GAP.findall(our_output)]
    theirs, their_output = buffer_times("filesrc", f"location={path}", "!", "subparse", env=env)
    return ours, gaps, first_error(our_output), theirs, first_error(their_output)


def close(a, b):
    return a is not None and b is not None and abs(a - b) <= TOLERANCE_NS


def pair_up(ours, theirs):
    """Pairs each of our entries with an unpaired subparse entry starting
    within the tolerance; the pairs and what is left on either side."""
    left = list(theirs)
    pairs, only_ours = [], []
    for entry in ours:
        match = next((other for other in left if close(entry[0], other[0])), None)
        if match is None:
            only_ours.append(entry)
        else:
            left.remove(match)
            pairs.append((entry, match))
    return pairs, only_ours, left


def rate_ratio(ours, theirs):
    """The ratio of subparse's start times to ours when it is the same for
    every entry (a different frame rate), else None."""
    starts = [(a[0], b[0]) for a, b in zip(ours, theirs) if a[0] and b[0]]
    if len(starts) < 2 or len(ours) != len(theirs):
        return None
    ratios = [b / a for a, b in starts]
    return ratios[0] if max(ratios) - min(ratios) < 1e-4 and abs(ratios[0] - 1) > 1e-3 else None


def reasons(path, ours, gaps, our_error, theirs, their_error, pairs, only_ours, only_theirs):
    """The known rules behind the differences."""
    found = []
    extension = os.path.splitext(path)[1]
    if their_error:
        rule = " (subparse reads no SubStation file)" if extension in (".ssa", ".ass") else ""
        found.append(f"subparse: {their_error}{rule}")
    if our_error:
        found.append(f"textsubs: {our_error}")
    ratio = rate_ratio(ours, theirs)
    if ratio:
        found.append(f"frame rate: subparse's starts are ours x {ratio:.4f} "
                     f"(without a rate line subparse assumes 24000/1001 fps, textsubs 25/1: x 1.0427)")
        return found
    open_ended = [b for a, b in pairs if b[1] is None]
    if open_ended:
        found.append(f"{len(open_ended)} entry without an end: subparse lasts until the stream ends, "
                     "textsubs until the next entry or last-duration (5 s)")
    clipped = [(a, b) for a, b in pairs if b[1] is not None and not close(a[1], b[1])]
    if clipped:
        found.append(f"{len(clipped)} durations differ, e.g. at {clipped[0][0][0] / 1e9:.3f} s: "
                     f"textsubs {clipped[0][0][1] / 1e9:.3f} s, subparse {clipped[0][1][1] / 1e9:.3f} s")
    blank, _, only_theirs = pair_up(gaps, only_theirs)
    if blank:
        found.append(f"{len(blank)} entries without text (e.g. SAMI's &nbsp; that clears the screen): "
                     "textsubs sends a gap, subparse a buffer")
    if only_theirs and not their_error:
        found.append(f"{len(only_theirs)} subparse entries textsubs has not, e.g. at "
                     + ", ".join(f"{b[0] / 1e9:.3f} s" for b in only_theirs[:3]))
    if only_ours and not our_error and not their_error:
        found.append(f"{len(only_ours)} textsubs entries subparse has not, e.g. at "
                     + ", ".join(f"{a[0] / 1e9:.3f} s" for a in only_ours[:3]))
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    plugin_dir = os.path.abspath(sys.argv[1])
    samples_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "examples", "samples")
    corpus_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, "..", "..", "shared", "corpus")
    env = tool_environment(plugin_dir)
    totals = {}
    print(f"{'file':44} {'textsubs':>8} {'subparse':>8} {'PTS ok':>7} {'dur ok':>7}")
    for path in subtitle_files(samples_dir, corpus_dir):
        ours, gaps, our_error, theirs, their_error = run_both(path, env)
        pairs, only_ours, only_theirs = pair_up(ours, theirs)
        same_duration = sum(1 for a, b in pairs if close(a[1], b[1]))
        counts = (len(ours), len(theirs), len(pairs), same_duration)
        extension = os.path.splitext(path)[1]
        totals[extension] = [total + count for total, count in zip(totals.get(extension, [0] * 4), counts)]
        print(f"{os.path.basename(path):44} {counts[0]:8} {counts[1]:8} {counts[2]:7} {counts[3]:7}")
        for reason in reasons(path, ours, gaps, our_error, theirs, their_error, pairs, only_ours, only_theirs):
            print(f"    {reason}")
    print()
    for extension, counts in sorted(totals.items()):
        print(f"{'all ' + extension + ' files':44} {counts[0]:8} {counts[1]:8} {counts[2]:7} {counts[3]:7}")

if __name__ == "__main__":
    main()
