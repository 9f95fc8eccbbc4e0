#!/bin/sh
# Checks a link file with the host's lnkinfo (liblnk-utils), independently of the code that
# made it:
#
#   lnkinfo_check.sh LINK EXPECTED
#
# EXPECTED holds "Field: value" lines, each of which lnkinfo must report with that value, and
# "byte N: XX" lines for fields lnkinfo does not show: byte N of LINK (decimal) must be XX (hex).
# Exits 77 (skipped) without lnkinfo.
set -u
link=$1
expected=$2
if ! command -v lnkinfo >/dev/null 2>&1; then
  echo "lnkinfo (liblnk-utils) is not installed"
  exit 77
fi
[ -f "$expected" ] || { echo "no expectations at $expected"; exit 1; }
if ! report=$(lnkinfo "$link" 2>&1); then
  printf 'lnkinfo cannot read %s:\n%s\n' "$link" "$report"
  exit 1
fi
status=0
checked=0
while IFS= read -r line; do
  field=${line%%: *}
  value=${line#*: }
  case $field in
    byte\ *)
      offset=${field#byte }
      got=$(od -An -tx1 -j "$offset" -N 1 "$link" | tr -d ' \n')
      ;;
    *)
      got=$(printf '%s\n' "$report" | sed -n "s/^[[:space:]]*$field[[:space:]]*: //p" | head -n 1)
      ;;
  esac
  checked=$((checked + 1))
  if [ "$got" != "$value" ]; then
    echo "$field: expected \"$value\", found \"$got\""
    status=1
  fi
done <"$expected"
if [ "$checked" -eq 0 ]; then
  echo "nothing to check in $expected"
  exit 1
fi
[ "$status" -eq 0 ] && echo "lnkinfo agrees on all $checked fields of $link"
exit "$status"
