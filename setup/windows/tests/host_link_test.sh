#!/bin/sh
# A link that the host makes in place of the Backup folder an installation made (Wine shows it as
# a reparse point; Wine's own CreateSymbolicLinkW makes nothing) is removed, when the user chooses
# so, only as the link (Wine 8 refuses that while its target holds files, and then it stays): what
# it leads to is neither listed, opened, moved nor removed.
#   host_link_test.sh WINE_RUN SETUP_EXE SETUP_EXE_TESTS
set -u
wine_run=$1
setup=$2
tests=$3
prefix=$(sed -n "s/^WINEPREFIX='\(.*\)'$/\1/p" "$wine_run")
drive="$prefix/drive_c"
fail() {
  echo "$1"
  exit 1
}

rm -rf "$drive/LinkCase" "$drive/Elsewhere"
"$wine_run" "$setup" /S '/D=C:\LinkCase' || fail "the first installation failed"
printf 'an older readme' >"$drive/LinkCase/readme.txt"
"$wine_run" "$setup" /S '/D=C:\LinkCase' || fail "the second installation failed"
[ -d "$drive/LinkCase/Backup" ] || fail "the second installation made no Backup"

rm -rf "$drive/LinkCase/Backup"
mkdir -p "$drive/Elsewhere"
printf 'behind the link' >"$drive/Elsewhere/keep.txt"
printf 'not a leftover' >"$drive/Elsewhere/readme.txt.~partial"
ln -s "$drive/Elsewhere" "$drive/LinkCase/Backup"

BRONTEL_LINK_CASE='C:\LinkCase' "$wine_run" "$tests" \
  --gtest_filter=SetupExeTest.ALinkMadeOnTheHostIsRemovedOnlyAsTheLink || fail "the removal failed"

if [ -e "$drive/LinkCase/Backup" ] && [ ! -L "$drive/LinkCase/Backup" ]; then
  fail "Backup is no longer the link"
fi
[ "$(cat "$drive/Elsewhere/keep.txt")" = 'behind the link' ] || fail "a file behind the link changed"
[ "$(cat "$drive/Elsewhere/readme.txt.~partial")" = 'not a leftover' ] ||
  fail "a file behind the link was taken for a leftover"
rm -rf "$drive/LinkCase" "$drive/Elsewhere"
echo "nothing behind the link was touched"
