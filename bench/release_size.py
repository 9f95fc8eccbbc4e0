#!/usr/bin/env python3
"""Where the bytes of a Windows installer go: its sections, the program beside the payload
against the 256 KiB budget, and, from the linker's map, each library's share of every section.
Builds nothing: run after a Windows build (scripts/test --windows or scripts/release).

  bench/release_size.py EXE PAYLOAD [MAP]

PAYLOAD is the archive the build embedded (build/<preset>/resources/payload.vorn); MAP the
link map (build/<preset>/setup/brontel-setup.map). After a link-time-optimised link the map
names the compiler's partitions instead of libraries: for the split by library, read the map
of a link of the same objects without -flto."""

import collections
import re
import struct
import sys

BUDGET = 256 * 1024


def sections(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    table = pe + 24 + optional_size
    result = []
    for i in range(count):
        name, virtual_size, _, raw_size = struct.unpack_from("<8sIII", data, table + 40 * i)
        result.append((name.rstrip(b"\0").decode(), virtual_size, raw_size))
    return len(data), result


def map_shares(path):
    """{output section: {library: bytes}} from the input-section lines of a GNU ld map."""
    text = open(path, errors="replace").read().split("Linker script and memory map", 1)[1]
    shares = collections.defaultdict(collections.Counter)
    output = None
    pending = None  # an input section whose name was too long to share its line
    for line in text.splitlines():
        head = re.match(r"^(\.\w+)(\s+0x[0-9a-f]+\s+0x[0-9a-f]+)?\s*$", line)
        if head:
            output = head.group(1)
            continue
        entry = re.match(r"^ (\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if entry:
            _, address, size, source = entry.groups()
        else:
            alone = re.match(r"^ (\.\S+)$", line)
            rest = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            if alone:
                pending = alone.group(1)
                continue
            if not (rest and pending):
                pending = None
                continue
            pending = None
            address, size, source = rest.groups()
        if int(address, 16) == 0 or output is None:
            continue
        library = re.sub(r"\(.*\)$", "", source).rsplit("/", 1)[-1]
        if library.endswith((".obj", ".res", ".o")) and not library.startswith("crt"):
            library = "(objects of the program)"
        shares[output][library] += int(size, 16)
    return shares


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    size, table = sections(argv[1])
    payload = len(open(argv[2], "rb").read())
    print(f"{argv[1]}: {size} bytes; payload {payload}; program beside it {size - payload} "
          f"({(size - payload) / 1024:.1f} KiB, budget {BUDGET // 1024} KiB: "
          f"{'within' if size - payload <= BUDGET else 'over'})")
    print(f"{'section':10}{'in memory':>12}{'in file':>12}")
    for name, virtual_size, raw_size in table:
        print(f"{name:10}{virtual_size:>12}{raw_size:>12}")
    if len(argv) == 4:
        shares = map_shares(argv[3])
        order = sorted(shares, key=lambda s: -sum(shares[s].values()))
        totals = collections.Counter()
        for counter in shares.values():
            totals.update(counter)
        print()
        print(f"{'library':34}" + "".join(f"{s[:8]:>9}" for s in order) + f"{'total':>9}")
        for library, total in totals.most_common():
            if total >= 1024:
                print(f"{library[:34]:34}" + "".join(f"{shares[s][library]:>9}" for s in order)
                      + f"{total:>9}")
        print(f"{'(all)':34}" + "".join(f"{sum(shares[s].values()):>9}" for s in order))


if __name__ == "__main__":
    main(sys.argv)
