#!/usr/bin/env python3
"""Checks that signing left the installer's program and resources as they were: the signed file
is the unsigned one with the signature appended after the last section, and only the two header
fields that name it changed (the certificate table entry and the header checksum). The section
table, and with it the resource section where FindResource finds the payload, is byte for byte
the same. Usage: check_signature_place.py UNSIGNED SIGNED"""

import struct
import sys

CERTIFICATE_TABLE = 4  # index of the data directory entry


def header_fields(data):
    """Offsets of the checksum and the certificate table entry, and the end of the last
    section's raw data."""
    if data[:2] != b"MZ":
        raise ValueError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    table = optional + optional_size
    end = 0
    for i in range(sections):
        raw_size, raw_pointer = struct.unpack_from("<II", data, table + 40 * i + 16)
        end = max(end, raw_pointer + raw_size)
    return optional + 64, directories + 8 * CERTIFICATE_TABLE, end


def main(unsigned_path, signed_path):
    unsigned = open(unsigned_path, "rb").read()
    signed = open(signed_path, "rb").read()
    checksum_at, certificates_at, sections_end = header_fields(unsigned)
    if header_fields(signed) != (checksum_at, certificates_at, sections_end):
        return "signing moved the headers or changed the section table"
    if struct.unpack_from("<II", unsigned, certificates_at) != (0, 0):
        return "the unsigned file already names a certificate table"
    offset, size = struct.unpack_from("<II", signed, certificates_at)
    if size == 0 or offset < len(unsigned) or offset + size != len(signed):
        return f"the signature ({offset:#x}, {size} bytes) is not appended after the file " \
               f"({len(unsigned)} bytes)"
    if sections_end > len(unsigned):
        return "the sections reach past the unsigned file"
    # Everything but the two fields, up to the end of the unsigned file, is unchanged.
    changed = [at for at in range(len(unsigned)) if unsigned[at] != signed[at]
               and not checksum_at <= at < checksum_at + 4
               and not certificates_at <= at < certificates_at + 8]
    if changed:
        return f"signing changed {len(changed)} bytes of the program, first at {changed[0]:#x}"
    # What osslsigncode pads the file with before the signature is zeros.
    if any(signed[len(unsigned):offset]):
        return "the padding before the signature is not zeros"
    return None


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    problem = main(sys.argv[1], sys.argv[2])
    if problem:
        sys.exit(f"{sys.argv[2]}: {problem}")
    print(f"{sys.argv[2]}: signature appended after the sections; program and resources unchanged")
