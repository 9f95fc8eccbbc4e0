#!/usr/bin/env python3
"""Wraps a Windows bitmap (BMP file) into an icon file (.ico) with one image, so that Explorer
and the window system show the installer's own picture. Every pixel is opaque (the AND mask is
all zero). Usage: make_icon.py <picture.bmp> <out.ico>"""

import struct
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    data = open(source, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{source}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 14)
    colours = struct.unpack_from("<I", data, 14 + 32)[0] or (1 << bits if bits <= 8 else 0)
    if width <= 0 or height <= 0 or width > 256 or height > 256:
        sys.exit(f"{source}: an icon holds a bottom-up picture of at most 256 x 256")
    header = bytearray(data[14:14 + header_size])
    struct.pack_into("<i", header, 8, height * 2)  # the colour rows, then the mask rows
    struct.pack_into("<I", header, 20, 0)          # the image size is left to the reader
    palette = data[14 + header_size:14 + header_size + 4 * colours]
    stride = (width * bits + 31) // 32 * 4
    pixels = data[offset:offset + stride * height]
    mask = bytes((width + 31) // 32 * 4 * height)
    image = bytes(header) + palette + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", width % 256, height % 256, colours if colours < 256 else 0, 0, planes, bits,
        len(image), 6 + 16)
    with open(target, "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main()
