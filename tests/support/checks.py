# SPDX-License-Identifier: MIT
"""What the tool's checkers share: the command that runs the tool, a check
that stops the case at the first failure, and the main that runs one case.

A checker is run as `CHECKER TOOL CASE [ARG...]`, TOOL being the command
that runs the tool, split like a shell line.
"""
import shlex
import subprocess
import sys

TOOL = []


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_tool(*args, expect_rc=0, stdin=b""):
    """Runs the tool with args; fails on a signal or, unless expect_rc is
    None, on another exit code."""
    proc = subprocess.run(TOOL + list(args), input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=300)
    check(proc.returncode >= 0, f"{args}: killed by signal {-proc.returncode}")
    if expect_rc is not None:
        check(proc.returncode == expect_rc,
              f"{args}: exit code {proc.returncode}, expected {expect_rc}; stderr: {proc.stderr!r}")
    return proc


def main(usage, cases, errors=()):
    """Runs the case named on the command line with the arguments after it:
    "ok CASE" when it passes, "FAILED CASE: why" and exit status 1 when a
    check (or an exception of the kinds in errors) stops it. A case that
    returns False was skipped and has said so."""
    if len(sys.argv) < 3 or sys.argv[2] not in cases:
        print(usage, file=sys.stderr)
        return 2
    TOOL.extend(shlex.split(sys.argv[1]))
    name = sys.argv[2]
    try:
        if cases[name](*sys.argv[3:]) is False:
            return 0
    except (Failure, *errors) as error:
        print(f"FAILED {name}: {error}", file=sys.stderr)
        return 1
    print(f"ok {name}")
    return 0
