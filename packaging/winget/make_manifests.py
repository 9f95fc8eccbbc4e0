#!/usr/bin/env python3
"""Writes the Windows package manager's manifests of Brontel (schema 1.10.0): the version file,
the installer file and the default locale file, into one folder.

    make_manifests.py --facts FACTS.json --out DIR [--url-base URL]
                      --installer ARCH FILE [--installer ARCH FILE ...]

FACTS.json is the build's winget/facts.json (cmake/Product.cmake): name, publisher, version, the
key of the entry in the list of installed programs and the program's own Windows manifest, whose
requested execution level gives the elevation value. Each installer's address is URL/<file's
name>, its hash the file's SHA-256. The switches and exit codes are the installer's; the tests
read them back through the program's own parser and exit codes, so a change on either side
without the other fails.
"""

import argparse
import hashlib
import json
import os
import re
import sys

MANIFEST_VERSION = "1.10.0"
LOCALE = "en-US"
DEFAULT_URL_BASE = "https://downloads.quorvane.example/brontel/{version}"

# The command line of brontel-setup (setup/core/command_line.h). /D= takes the rest of the line,
# so it is the last switch on it; a log path may hold blanks, so it is quoted.
SWITCHES = [
    ("Silent", "/S"),
    ("SilentWithProgress", "/P"),
    ("Log", '/LOG="<LOGPATH>"'),
    ("InstallLocation", "/D=<INSTALLPATH>"),
]
# The exit codes (ExitCode in setup/core/exit_codes.h) that have a response of the package
# manager. 2, a failed installation, has none that fits: the manager reports it as a failure.
RETURN_CODES = [
    (1, "cancelledByUser"),
    (3, "invalidParameter"),
    (4, "installInProgress"),
]
ARCHITECTURES = ("x64", "x86", "arm64", "arm", "neutral")


def scalar(value):
    """A YAML scalar that reads back as the same string (or integer)."""
    if isinstance(value, int):
        return str(value)
    # Plain only when no YAML reader could take it for another type or for syntax.
    if re.fullmatch(r"[A-Za-z/][A-Za-z0-9 .,_/=<>-]*", value) and value.lower() not in (
        "yes", "no", "true", "false", "on", "off", "null", "y", "n"
    ):
        return value
    return "'" + value.replace("'", "''") + "'"


def elevation(program_manifest):
    """The elevation value that the program's own Windows manifest implies, or None."""
    with open(program_manifest, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r'requestedExecutionLevel\s+level="([A-Za-z]+)"', text)
    if not match:
        sys.exit(f"make_manifests: no requestedExecutionLevel in {program_manifest}")
    # requireAdministrator: the system runs the program only with administrator rights, so the
    # package manager has to start it elevated. asInvoker and highestAvailable run as started.
    return {"requireAdministrator": "elevationRequired"}.get(match.group(1))


def header(kind):
    return [
        f"# The {kind} manifest of Brontel for the Windows package manager, written by",
        "# packaging/winget/make_manifests.py; do not edit.",
        f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}"
        ".schema.json",
        "",
    ]


def identity(facts):
    return [
        f"PackageIdentifier: {scalar(facts['package_identifier'])}",
        # Quoted whatever it looks like: unquoted, 2.02 would read as a number.
        "PackageVersion: '" + facts["version"].replace("'", "''") + "'",
    ]


def trailer(manifest_type):
    return [f"ManifestType: {manifest_type}", f"ManifestVersion: {MANIFEST_VERSION}", ""]


def version_manifest(facts):
    return "\n".join(
        header("version") + identity(facts) + [f"DefaultLocale: {LOCALE}"] + trailer("version")
    )


def locale_manifest(facts):
    lines = header("defaultLocale") + identity(facts)
    lines += [
        f"PackageLocale: {LOCALE}",
        f"Publisher: {scalar(facts['publisher'])}",
        f"PackageName: {scalar(facts['product_name'])}",
        f"License: {scalar(facts['license'])}",
        f"ShortDescription: {scalar(facts['short_description'])}",
    ]
    return "\n".join(lines + trailer("defaultLocale"))


def installer_manifest(facts, installers):
    lines = header("installer") + identity(facts)
    lines += ["InstallerType: exe", "Scope: machine"]
    level = elevation(facts["program_manifest"])
    if level:
        lines.append(f"ElevationRequirement: {level}")
    lines += ["InstallModes:", "- interactive", "- silent", "- silentWithProgress"]
    lines.append("InstallerSwitches:")
    lines += [f"  {name}: {scalar(value)}" for name, value in SWITCHES]
    lines.append("ExpectedReturnCodes:")
    for code, response in RETURN_CODES:
        lines += [f"- InstallerReturnCode: {code}", f"  ReturnResponse: {response}"]
    lines += [
        "UpgradeBehavior: install",
        "AppsAndFeaturesEntries:",
        f"- DisplayName: {scalar(facts['product_name'])}",
        f"  Publisher: {scalar(facts['publisher'])}",
        "  DisplayVersion: '" + facts["version"].replace("'", "''") + "'",
        f"  ProductCode: {scalar(facts['uninstall_key_name'])}",
        "Installers:",
    ]
    for architecture, url, sha256 in installers:
        lines += [
            f"- Architecture: {architecture}",
            f"  InstallerUrl: {scalar(url)}",
            f"  InstallerSha256: {sha256.upper()}",
        ]
    return "\n".join(lines + trailer("installer"))


def file_sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--facts", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--url-base", help="https:// address of the folder of the installers "
                        f"(default {DEFAULT_URL_BASE})")
    parser.add_argument("--installer", nargs=2, action="append", required=True,
                        metavar=("ARCH", "FILE"))
    args = parser.parse_args()

    with open(args.facts, encoding="utf-8") as f:
        facts = json.load(f)
    url_base = (args.url_base or DEFAULT_URL_BASE.format(version=facts["version"])).rstrip("/")
    if not re.fullmatch(r"https://[^\s/]+(/\S*)?", url_base):
        sys.exit(f"make_manifests: --url-base must be an https:// address, not {url_base!r}")
    installers = []
    for architecture, path in args.installer:
        if architecture not in ARCHITECTURES:
            sys.exit(f"make_manifests: unknown architecture {architecture!r}")
        url = f"{url_base}/{os.path.basename(path)}"
        installers.append((architecture, url, file_sha256(path)))

    identifier = facts["package_identifier"]
    os.makedirs(args.out, exist_ok=True)
    for name, text in (
        (f"{identifier}.yaml", version_manifest(facts)),
        (f"{identifier}.installer.yaml", installer_manifest(facts, installers)),
        (f"{identifier}.locale.{LOCALE}.yaml", locale_manifest(facts)),
    ):
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
