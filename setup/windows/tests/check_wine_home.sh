#!/bin/sh
# Wine under the tests leaves the real home alone: it runs with the build's own home, and its
# menu builder, which would turn the Start Menu shortcut the installer tests make into menu files
# of the desktop, is off. Runs after those tests.
#   check_wine_home.sh WINE_RUN STAND_IN_HOME
set -u
wine_run=$1
home=$2
status=0

# The home the Windows programs of the tests see.
seen=$("$wine_run" cmd /c 'echo %HOME%' </dev/null 2>/dev/null | tr -d '\r')
if [ "$seen" != "$home" ]; then
  echo "Wine runs with HOME=$seen, not the build's own home $home"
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
