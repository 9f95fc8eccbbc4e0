#!/usr/bin/env python3
"""Shows that check_manifests.py refuses manifests that do not hold to the schema.

    check_manifests_refusals.py MANIFEST_DIR

Copies the good manifests in MANIFEST_DIR, checks that the copy holds, then breaks one thing in
a copy at a time (a required field gone, the version written as a number) and checks that each
is refused with exit code 1 and a message that names the field. Exits 1 on the first case that
does not go as expected.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_manifests.py")

# (what is broken, the manifest's ManifestType, line pattern, replacement, word the refusal names)
CASES = [
    ("a required field missing", "defaultLocale", r"^Publisher: .*\n", "", "Publisher"),
    ("the version as a number", "version", r"^PackageVersion: '([0-9.]+)'$",
     r"PackageVersion: \1", "PackageVersion"),
]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def run_check(folder):
    result = subprocess.run([sys.executable, CHECK, folder], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def copy_of(source, work, name):
    folder = os.path.join(work, name)
    shutil.copytree(source, folder)
    return folder


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_manifests_refusals.py MANIFEST_DIR")
    source = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        code, output = run_check(copy_of(source, work, "good"))
        if code != 0:
            sys.exit(f"the unbroken manifests are refused already (exit {code}):\n{output}")
        for index, (what, kind, pattern, replacement, field) in enumerate(CASES):
            folder = copy_of(source, work, f"broken{index}")
            paths = [p for p in glob.glob(os.path.join(folder, "*.yaml"))
                     if re.search(f"^ManifestType: {kind}$", read(p), re.MULTILINE)]
            if len(paths) != 1:
                sys.exit(f"{what}: expected one {kind} manifest, found {paths}")
            broken, count = re.subn(pattern, replacement, read(paths[0]), flags=re.MULTILINE)
            if count != 1:
                sys.exit(f"{what}: the pattern {pattern!r} matched {count} lines of {paths[0]}")
            with open(paths[0], "w", encoding="utf-8") as f:
                f.write(broken)
            code, output = run_check(folder)
            verdict = "refused" if code == 1 and field in output else "NOT refused as expected"
            print(f"{what}: {verdict} (exit {code}): {output.strip()}")
            if verdict != "refused":
                failures.append(what)
    if failures:
        sys.exit(f"check_manifests.py let through: {', '.join(failures)}")
    print("check_manifests_refusals: every broken manifest was refused")


if __name__ == "__main__":
    main()
