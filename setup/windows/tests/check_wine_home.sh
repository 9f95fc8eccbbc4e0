#!/bin/sh
# Wine under the tests leaves the real home alone: it runs with the build's own home, and its
# menu builder, which would turn the Start Menu shortcut the installer tests make into menu files
# of the desktop, is off. Runs after those tests.
#   check_wine_home.sh WINE_RUN STAND_IN_HOME
set -u
wine_run=$1
home=$2
status=0

# The home of Wine's own processes for the build's prefix (the wineserver the run keeps, its
# services): Wine does not hand HOME on to the Windows programs, so it is read from the host's
# view of those processes.
prefix=$(sed -n "s/^WINEPREFIX='\(.*\)'$/\1/p" "$wine_run")
seen=
found=no
for environ in /proc/[0-9]*/environ; do
  env=$(tr '\0' '\n' 2>/dev/null <"$environ") || continue
  printf '%s\n' "$env" | grep -qxF "WINEPREFIX=$prefix" || continue
  found=yes
  seen=$(printf '%s\n' "$env" | sed -n 's/^HOME=//p')
  if [ "$seen" != "$home" ]; then
    echo "A Wine process of the prefix runs with HOME=$seen, not the build's own home $home"
    status=1
  fi
done
if [ "$found" = no ]; then
  echo "no Wine process runs for the prefix $prefix"
  status=1
fi

# A menu builder that did start would need a moment to write its files.
sleep 2
menus=$(find "$home/.local/share/applications" "$home/.config/menus" -type f 2>/dev/null)
if [ -n "$menus" ]; then
  echo "Wine's menu builder wrote menu files for the shortcuts made in the test prefix:"
  echo "$menus"
  status=1
fi
[ "$status" -eq 0 ] && echo "no menu files; HOME=$seen"
exit "$status"
