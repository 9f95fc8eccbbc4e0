#!/usr/bin/env python3
"""Checks the package manager's manifests in a folder against the schemas of their version.

    check_manifests.py MANIFEST_DIR [SCHEMA_DIR]

Each .yaml file must validate against SCHEMA_DIR/manifest.<ManifestType>.<ManifestVersion>.json
(by default the schemas kept beside this script, in schema/), the folder must hold exactly one
version, one installer and one default locale manifest, and all three must name the same package
and version. Exits 1 on the first file that does not hold, naming it and why, and when the
schemas cannot be read: a check that cannot run fails, it is never skipped.
"""

import glob
import json
import os
import sys

SCHEMA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schema")


def fail(text):
    print(f"check_manifests: {text}", file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) not in (2, 3):
        fail("usage: check_manifests.py MANIFEST_DIR [SCHEMA_DIR]")
    manifest_dir = sys.argv[1]
    schema_dir = sys.argv[2] if len(sys.argv) == 3 else SCHEMA_DIR
    if not os.path.isdir(schema_dir):
        fail(f"the schema folder {schema_dir} is missing")
    try:
        import jsonschema
        import yaml
    except ImportError as error:
        fail(f"{error.name} is missing: scripts/bootstrap installs python3-jsonschema and "
             "python3-yaml")

    paths = sorted(glob.glob(os.path.join(manifest_dir, "*.yaml")))
    kinds = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            # Every scalar as YAML 1.1 reads it, as the package manager's own reader would.
            manifest = yaml.safe_load(f)
        if not isinstance(manifest, dict):
            fail(f"{path}: not a mapping")
        kind = manifest.get("ManifestType")
        version = manifest.get("ManifestVersion")
        schema_path = os.path.join(schema_dir, f"manifest.{kind}.{version}.json")
        if not os.path.isfile(schema_path):
            fail(f"{path}: no schema for ManifestType {kind!r} version {version!r}")
        with open(schema_path, encoding="utf-8") as f:
            schema = json.load(f)
        errors = sorted(jsonschema.Draft7Validator(schema).iter_errors(manifest), key=str)
        if errors:
            where = "/".join(str(p) for p in errors[0].absolute_path)
            fail(f"{path}: {where}: {errors[0].message}")
        if kind in kinds:
            fail(f"{path}: a second {kind} manifest")
        kinds[kind] = manifest
        print(f"check_manifests: {os.path.basename(path)} holds ({kind} {version})")

    if sorted(kinds) != ["defaultLocale", "installer", "version"]:
        fail(f"{manifest_dir} holds {sorted(kinds)}, not one each of version, installer and "
             "defaultLocale")
    for key in ("PackageIdentifier", "PackageVersion"):
        values = {kind: manifest[key] for kind, manifest in kinds.items()}
        if len(set(values.values())) != 1:
            fail(f"the manifests disagree on {key}: {values}")
    if kinds["version"]["DefaultLocale"] != kinds["defaultLocale"]["PackageLocale"]:
        fail("the version manifest's DefaultLocale is not the default locale manifest's")


if __name__ == "__main__":
    main()
