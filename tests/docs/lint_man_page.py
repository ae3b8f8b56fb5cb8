#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs mandoc's lint over a man page: any message, down to style, fails.

  lint_man_page.py PAGE

Exits 77 (skipped) when mandoc is not installed.
"""
import shutil
import subprocess
import sys

SKIPPED = 77


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    mandoc = shutil.which("mandoc")
    if not mandoc:
        print("skipped: mandoc is not installed (scripts/install-deps docs)")
        sys.exit(SKIPPED)
    lint = subprocess.run([mandoc, "-T", "lint", "-W", "style", sys.argv[1]], capture_output=True, text=True)
    messages = (lint.stdout + lint.stderr).strip()
    if lint.returncode != 0 or messages:
        sys.exit(f"mandoc -T lint (status {lint.returncode}):\n{messages}")
    print(f"{sys.argv[1]}: mandoc -T lint finds nothing")


if __name__ == "__main__":
    main()
