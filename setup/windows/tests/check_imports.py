#!/usr/bin/env python3
"""Reads the import table of each Windows executable named on the command line and fails when
one names a DLL outside the set every Windows installation carries in its system folder, or is
not a PE file of the expected kind. Usage: check_imports.py EXE [EXE...]"""

import struct
import sys

# Libraries of the system folder on every supported Windows (no redistributable runtime).
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
    "ntdll.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "version.dll", "ws2_32.dll", "bcrypt.dll", "crypt32.dll", "uxtheme.dll",
}


def imports_of(path):
    data = open(path, "rb").read()
    if data[:2] != b"MZ":
        raise ValueError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    import_rva = struct.unpack_from("<I", data, directories + 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        _, virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from(
            "<8sIIII", data, table + 40 * i)
        spans.append((virtual_address, max(virtual_size, raw_size), raw_pointer))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} outside every section")

    names = []
    at = offset(import_rva) if import_rva else None
    while at is not None:
        name_rva = struct.unpack_from("<I", data, at + 12)[0]
        if name_rva == 0:
            break
        end = data.index(b"\0", offset(name_rva))
        names.append(data[offset(name_rva):end].decode("ascii"))
        at += 20
    return {0x8664: "x86_64", 0x14C: "i686"}.get(machine, hex(machine)), names


def main():
    failed = False
    for path in sys.argv[1:]:
        try:
            machine, names = imports_of(path)
        except (OSError, ValueError, struct.error) as error:
            print(f"{path}: cannot read the import table: {error}")
            failed = True
            continue
        foreign = [n for n in names if n.lower() not in SYSTEM_DLLS]
        print(f"{path} ({machine}): {', '.join(names)}")
        if foreign:
            print(f"  not part of Windows: {', '.join(foreign)}")
            failed = True
    return 1 if failed or len(sys.argv) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
