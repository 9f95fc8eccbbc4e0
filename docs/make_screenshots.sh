#!/usr/bin/env bash
# Takes the README's pictures of the folder panel and the extraction dialog, on Linux and under
# Wine, on a virtual display of 1024 x 768 at 96 pixels per inch:
#   docs/folder-linux.png  docs/extraction-linux.png  docs/folder-windows.png
#   docs/extraction-windows.png
# Needs the default and the windows builds (scripts/test and scripts/test --windows make them).
# The windows are posed by window_poses (setup/tests/window_poses_main.cc); the screen is saved
# by grab_screen.exe under Wine, which reads the whole virtual display, Qt's windows included.
# Wine runs in the windows build's own prefix and draws the window frames itself.
set -euo pipefail
cd "$(dirname "$0")/.."
linux_poses=build/default/setup/window_poses
windows_poses=build/windows/setup/window_poses.exe
grab=build/windows/ui/grab_screen.exe
host=build/windows/wine-run
for file in "$linux_poses" "$windows_poses" "$grab" "$host"; do
  [ -e "$file" ] || { echo "make_screenshots: $file is missing: build it first" >&2; exit 1; }
done

display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
posed=
cleanup() {
  [ -n "$posed" ] && kill "$posed" 2>/dev/null
  "$host" --stop
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
"$host" --start
"$host" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# Both programs start in the prefix's drive C:, which the Linux one reaches through the prefix's
# drive map too, so that the folder list shows the same neutral folders.
prefix=$(sed -n "s/^WINEPREFIX='\(.*\)'$/\1/p" "$host")
root=$PWD

# shoot NAME PROGRAM...: starts the program, waits for it to draw, saves the screen (its PNG
# compressed again: grab_screen stores it plain), ends the program.
shoot() {
  local name=$1
  shift
  (cd "$prefix/drive_c" && WINEPREFIX="$prefix" exec "$@") >/dev/null 2>&1 &
  posed=$!
  sleep 4
  "$host" "$grab" "Z:$root/docs/$name.png"
  kill "$posed" 2>/dev/null || true
  wait "$posed" 2>/dev/null || true
  posed=
  python3 - "docs/$name.png" <<'PYTHON'
import struct, sys, zlib
path = sys.argv[1]
data = open(path, 'rb').read()
chunks, pos, pixels = [], 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    pos += 12 + length
    if kind == b'IDAT':
        pixels += body
    else:
        chunks.append((kind, body))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
out = data[:8]
for kind, body in chunks:
    if kind == b'IEND':
        out += chunk(b'IDAT', zlib.compress(zlib.decompress(pixels), 9))
    out += chunk(kind, body)
open(path, 'wb').write(out)
PYTHON
  sleep 1
}

for pose in folder extraction; do
  QT_QPA_PLATFORM=xcb shoot "$pose-linux" "$root/$linux_poses" "$pose"
  shoot "$pose-windows" "$root/$host" "$root/$windows_poses" "$pose"
done
echo "make_screenshots: docs/{folder,extraction}-{linux,windows}.png"
