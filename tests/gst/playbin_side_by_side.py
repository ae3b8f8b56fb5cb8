#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a player shows with textsubs and without it: playbin with suburi on
every bundled sample and corpus file, the frame in the middle of each entry
(of either parser) in the minute from the file's first entry, once with
this plugin and once with GStreamer's own parsers alone (subparse; for
SubStation files ssaparse, which draws nothing from a whole file). Prints per file how many
of those frames show text with each, and every frame where only one does;
fails when subparse shows text where ours shows none, unless the file is in
RULE_DIFFERENCES (docs/gstreamer.md lists the same).

  tests/gst/playbin_side_by_side.py PLUGIN_DIR WORK_DIR [SAMPLES_DIR [CORPUS_DIR]]

TEXTSUBS_GST_GRAB names the frame grabber (tests/gst/frame_grab.c);
TEXTSUBS_CORPUS, when set, the corpus folder.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gst_tools import (MIN_TEXT_PIXELS, buffer_times, grab_frames, make_black_video, subtitle_files,  # noqa: E402
                       textsubsparse_pipeline, tool_environment)

WINDOW_MS = 60_000
# One video for every file, as long as the latest window needs and a little
# more; a low frame rate keeps it quick to make (MicroDVD files without a
# rate line take the video's rate in both parsers, so they still agree).
VIDEO_RATE = 10
VIDEO_TAIL_SECONDS = 5
# subparse lets a SAMI entry last to the end of the stream: its middle is
# taken within this much of its start.
LONGEST_SHOWN_MS = 10_000
# How often a frame where only subparse shows text is taken again.
MISSED_FRAME_TRIES = 3
# Frames where subparse shows text and ours does not, by file, and the rule
# behind them.
RULE_DIFFERENCES = {
    "exo-ass-tags-3digit-seconds.srt":
        "SubRip timing lines with three-digit seconds, which the library's fixed layout rejects",
}


def middles(times):
    """The middle in ms of each buffer starting in the minute from the first
    buffer's start. Where entries overlap ours sends what is on screen span
    by span; a span shorter than a frame may show on no frame, and has no
    middle to take."""
    starts = [start for start, _ in times if start is not None]
    if not starts:
        return set()
    window_end = min(starts) + WINDOW_MS * 1_000_000
    frame = 1_000_000_000 // VIDEO_RATE
    return {(start + min(duration or 0, LONGEST_SHOWN_MS * 1_000_000) // 2) // 1_000_000
            for start, duration in times
            if start is not None and start < window_end and (duration is None or duration >= frame)}


def entry_middles(path, ours_env, theirs_env):
    """The times to grab for a file: the middles of both parsers' entries,
    MicroDVD frames at the video's rate as subtitleoverlay sets it."""
    fps = f"video-fps={VIDEO_RATE}/1"
    our_times, _ = buffer_times(*textsubsparse_pipeline(path, ours_env)[0], fps, env=ours_env)
    their_times, _ = buffer_times("filesrc", f"location={path}", "!", "subparse", fps, env=theirs_env)
    return sorted(middles(our_times) | middles(their_times))


def compare_file(path, times, video, ours_env, theirs_env):
    """Per time: (ours lit, theirs lit); the parsers each run plugged; errors."""
    if not times:
        return {}, [], [], []
    ours_plugged, ours, our_error = grab_frames(video, path, times, ours_env)
    theirs_plugged, theirs, their_error = grab_frames(video, path, times, theirs_env)
    # A frame where only theirs shows text is taken again before it counts,
    # so that one a loaded machine got wrong once does not fail the run.
    for _ in range(MISSED_FRAME_TRIES):
        missed = [t for t in times if theirs.get(t, 0) >= MIN_TEXT_PIXELS > ours.get(t, 0)]
        if not missed:
            break
        ours.update(grab_frames(video, path, missed, ours_env)[1])
        theirs.update(grab_frames(video, path, missed, theirs_env)[1])
    frames = {t: (ours.get(t, 0) >= MIN_TEXT_PIXELS, theirs.get(t, 0) >= MIN_TEXT_PIXELS) for t in times}
    errors = [f"{who}: {error.strip().splitlines()[-1]}" for who, error in (("ours", our_error),
                                                                            ("without", their_error)) if error]
    return frames, ours_plugged, theirs_plugged, errors


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    plugin_dir, work_dir = (os.path.abspath(arg) for arg in sys.argv[1:3])
    samples_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, "..", "examples", "samples")
    corpus_dir = sys.argv[4] if len(sys.argv) > 4 else os.path.join(here, "..", "..", "shared", "corpus")
    corpus_dir = os.environ.get("TEXTSUBS_CORPUS", corpus_dir)
    os.makedirs(work_dir, exist_ok=True)
    ours_env = tool_environment(plugin_dir)
    ours_env.setdefault("GST_REGISTRY", os.path.join(work_dir, "registry-ours.bin"))
    theirs_env = dict(ours_env, GST_PLUGIN_PATH="", GST_REGISTRY=os.path.join(work_dir, "registry-without.bin"))
    files = subtitle_files(samples_dir, corpus_dir)
    times = {path: entry_middles(path, ours_env, theirs_env) for path in files}
    video_seconds = max((t[-1] for t in times.values() if t), default=0) // 1000 + VIDEO_TAIL_SECONDS
    video = os.path.join(work_dir, "black.ogv")
    problem = make_black_video(video, video_seconds, ours_env, rate=VIDEO_RATE)
    if problem:
        sys.exit(f"making the video: {problem}")
    totals = [0, 0, 0, 0, 0]
    undocumented = []
    print(f"{'file':44} {'frames':>6} {'ours':>5} {'subparse':>8}  parsers")
    for path in files:
        name = os.path.basename(path)
        frames, ours_plugged, theirs_plugged, errors = compare_file(path, times[path], video, ours_env, theirs_env)
        with_ours = sum(1 for ours, _ in frames.values() if ours)
        with_theirs = sum(1 for _, theirs in frames.values() if theirs)
        only_ours = [t for t, (ours, theirs) in frames.items() if ours and not theirs]
        only_theirs = [t for t, (ours, theirs) in frames.items() if theirs and not ours]
        counts = (len(frames), with_ours, with_theirs, len(only_ours), len(only_theirs))
        totals = [total + count for total, count in zip(totals, counts)]
        parsers = f"{','.join(ours_plugged) or '-'} / {','.join(theirs_plugged) or '-'}"
        print(f"{name:44} {counts[0]:6} {counts[1]:5} {counts[2]:8}  {parsers}")
        for error in errors:
            print(f"    {error}")
        if only_ours:
            print(f"    text only with textsubs: {len(only_ours)}, at ms {only_ours[:8]}")
        if only_theirs:
            reason = RULE_DIFFERENCES.get(name)
            print(f"    text only with subparse: {len(only_theirs)}, at ms {only_theirs[:8]}: "
                  f"{reason or 'NOT A DOCUMENTED RULE DIFFERENCE'}")
            if not reason:
                undocumented.append(name)
    print()
    print(f"frames: {totals[0]}; with text: textsubs {totals[1]}, subparse {totals[2]}; "
          f"only textsubs {totals[3]}, only subparse {totals[4]}")
    if undocumented:
        print("FAIL: subparse shows text where textsubs shows none in " + ", ".join(undocumented))
        sys.exit(1)


if __name__ == "__main__":
    main()
