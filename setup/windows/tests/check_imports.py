#!/usr/bin/env python3
"""Reads the import table of each Windows executable named on the command line and fails when
one names a DLL that the system might take from somewhere other than its own folder, or is not a
PE file of the expected kind. Usage: check_imports.py EXE [EXE...]

The programs run with administrator rights, so a library found beside them (a downloads folder)
would run with those rights. The system loads its known libraries only from its own folder,
whatever the search order; comctl32 comes from the side-by-side store when the program's manifest
asks for the common controls by name. Any other library is loaded at run time by full path from
the system folder, never imported."""

import struct
import sys

# The system's known libraries (the KnownDLLs of the session manager), and ntdll, which the
# system maps into every process before the program's own imports are looked at.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "gdi32.dll",
    "gdiplus.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll",
    "normaliz.dll", "nsi.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "wldap32.dll", "ws2_32.dll",
}
# Imported only through the side-by-side dependency that names it in the program's manifest.
SIDE_BY_SIDE = {"comctl32.dll": b"Microsoft.Windows.Common-Controls"}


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
    return {0x8664: "x86_64", 0x14C: "i686"}.get(machine, hex(machine)), names, data


def unprotected(names, data):
    """The imported names that the system might look for beside the program."""
    return [n for n in names
            if n.lower() not in KNOWN_DLLS
            and not (n.lower() in SIDE_BY_SIDE and SIDE_BY_SIDE[n.lower()] in data)]


def main():
    failed = False
    for path in sys.argv[1:]:
        try:
            machine, names, data = imports_of(path)
        except (OSError, ValueError, struct.error) as error:
            print(f"{path}: cannot read the import table: {error}")
            failed = True
            continue
        foreign = unprotected(names, data)
        print(f"{path} ({machine}): {', '.join(names)}")
        if foreign:
            print(f"  may be taken from beside the program: {', '.join(foreign)}")
            failed = True
    return 1 if failed or len(sys.argv) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
