#!/usr/bin/env python3
"""Waits until screen pixel (X, Y) of the X display is mostly blue (the installer's backdrop has
been painted there) and prints the wall-clock time in milliseconds since 1970. Reads the X
server's own picture through libX11, so it sees every program alike, native or under Wine.
Usage: first_paint_probe.py X Y [--gone]
With --gone it waits for the opposite: until the pixel is no longer blue (the window went)."""

import ctypes
import sys
import time


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    want_blue = "--gone" not in sys.argv[3:]
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("first_paint_probe: no display")
    root = x11.XDefaultRootWindow(display)
    end = time.time() + 60
    while time.time() < end:
        image = x11.XGetImage(display, root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        pixel = x11.XGetPixel(image, 0, 0)
        x11.XFree(image)
        red, green, blue = (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
        if (blue > 100 and red < 60 and green < 60) == want_blue:
            print(int(time.time() * 1000))
            return 0
        time.sleep(0.002)
    return 1


if __name__ == "__main__":
    sys.exit(main())
