#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that the man page's generated sections are what the option table
gives, or writes them into the page.

  check_man_page.py GENERATOR MAN_PAGE [--write]

GENERATOR is the command (split like a shell line) that prints the OPTIONS and
EXIT STATUS sections; they sit in MAN_PAGE between the two marker comments.
"""
import difflib
import shlex
import subprocess
import sys

BEGIN = '.\\" generated from tools/dump/option_docs.cpp: begin\n'
END = '.\\" generated from tools/dump/option_docs.cpp: end\n'


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--write"):
        sys.exit(__doc__)
    generated = subprocess.run(shlex.split(sys.argv[1]), check=True, capture_output=True, text=True).stdout
    path = sys.argv[2]
    with open(path, encoding="utf-8") as page_file:
        page = page_file.read()
    if page.count(BEGIN) != 1 or page.count(END) != 1 or page.index(BEGIN) > page.index(END):
        sys.exit(f"{path}: the generated sections need one begin and one end marker:\n{BEGIN}{END}")
    head, rest = page.split(BEGIN)
    current, tail = rest.split(END)
    if current == generated:
        print(f"{path}: OPTIONS and EXIT STATUS match the option table")
        return
    if len(sys.argv) == 4:
        with open(path, "w", encoding="utf-8") as page_file:
            page_file.write(head + BEGIN + generated + END + tail)
        print(f"{path}: generated sections rewritten")
        return
    diff = difflib.unified_diff(current.splitlines(True), generated.splitlines(True), "man page", "option table")
    sys.stdout.writelines(diff)
    sys.exit(f"{path}: OPTIONS or EXIT STATUS differ from tools/dump/option_docs.cpp; "
             f"run this check again with --write and commit the page")


if __name__ == "__main__":
    main()
