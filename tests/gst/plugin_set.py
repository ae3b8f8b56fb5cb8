#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the set of GStreamer plugins that the tests run with.

  plugin_set.py FOLDER NAME...

Each NAME is an element or plugin name as gst-inspect-1.0 takes it. The
plugin that provides it, found among the installed ones, gets a link in
FOLDER/plugins; links from an earlier run that are no longer wanted go. The
tests point GST_PLUGIN_SYSTEM_PATH_1_0 at FOLDER/plugins and keep their
registries in FOLDER/registries, so that their processes see these plugins
and no other: what else the machine has installed, and what its libraries
do when they are loaded, cannot change their outcome. When the set changes,
the tests' registries are removed, since a registry that still lists other
plugins is read whole before it is brought up to date.

gst-inspect-1.0 runs here without the sanitizer runtimes and without the
project's plugin, its registry in FOLDER/installed.bin, never the user's.
"""
import os
import re
import subprocess
import sys

FILENAME = re.compile(r"^\s*Filename\s+(\S.*)$", re.MULTILINE)
TIMEOUT_SECONDS = 120


def inspect_environment(registry):
    """The caller's environment with its own registry, less what would put
    the sanitizer runtimes or a plugin of ours into the tool."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("LD_PRELOAD", "GST_PLUGIN_PATH", "GST_PLUGIN_PATH_1_0")}
    env["GST_REGISTRY"] = registry
    return env


def plugin_file(name, env):
    """The file of the plugin that provides name; None when none does."""
    done = subprocess.run(["gst-inspect-1.0", name], capture_output=True, text=True, errors="replace",
                          timeout=TIMEOUT_SECONDS, env=env)
    found = FILENAME.search(done.stdout)
    return os.path.realpath(found.group(1).strip()) if done.returncode == 0 and found else None


def main():
    folder, names = sys.argv[1], sys.argv[2:]
    plugins, registries = os.path.join(folder, "plugins"), os.path.join(folder, "registries")
    env = inspect_environment(os.path.join(folder, "installed.bin"))
    wanted, missing = {}, []
    for name in names:
        path = plugin_file(name, env)
        if path:
            wanted[os.path.basename(path)] = path
        else:
            missing.append(name)
    if missing:
        sys.exit("no installed GStreamer plugin provides " + ", ".join(missing) +
                 " (scripts/install-deps gstreamer installs those the tests use)")
    os.makedirs(plugins, exist_ok=True)
    os.makedirs(registries, exist_ok=True)
    changed = False
    for entry in os.listdir(plugins):
        link = os.path.join(plugins, entry)
        if entry not in wanted or os.path.realpath(link) != wanted[entry]:
            os.remove(link)
            changed = True
    for entry, path in sorted(wanted.items()):
        link = os.path.join(plugins, entry)
        if not os.path.lexists(link):
            os.symlink(path, link)
            changed = True
        print(f"{entry} -> {path}")
    if changed:
        for entry in os.listdir(registries):
            os.remove(os.path.join(registries, entry))


if __name__ == "__main__":
    main()
