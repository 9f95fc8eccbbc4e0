#!/bin/sh
# The installer signed as scripts/release signs it, with a throw-away certificate made here:
# the signature verifies against that certificate and no other, signing again gives the same
# bytes (the signing time is SOURCE_DATE_EPOCH) and another time gives others, the signature
# only appends to the file, and the signed file still finds its payload and installs under Wine
# (the whole-installer test, run on the signed copy).
#   signed_setup_test.sh SIGN SETUP_EXE SETUP_EXE_TESTS WINE_RUN CHECK_PLACE WORK
set -eu
sign=$1 setup_exe=$2 setup_exe_tests=$3 wine_run=$4 check_place=$5 work=$6
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
  echo "FAILED: $*"
  exit 1
}

for name in signer stranger; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Brontel test $name" \
    -keyout "$name.key" -out "$name.pem" 2>/dev/null
done
SOURCE_DATE_EPOCH=1700000000 "$sign" --certs signer.pem --key signer.key "$setup_exe" signed.exe
SOURCE_DATE_EPOCH=1700000000 "$sign" --certs signer.pem --key signer.key "$setup_exe" again.exe
SOURCE_DATE_EPOCH=1700000002 "$sign" --certs signer.pem --key signer.key "$setup_exe" later.exe

osslsigncode verify -CAfile signer.pem -in signed.exe >verify.txt 2>&1 ||
  { cat verify.txt; fail "the signature does not verify against its certificate"; }
grep -q 'Message digest algorithm *: SHA256' verify.txt || { cat verify.txt; fail "not SHA-256"; }
osslsigncode verify -CAfile stranger.pem -in signed.exe >/dev/null 2>&1 &&
  fail "the signature verifies against a certificate that did not make it"
cmp -s signed.exe again.exe || fail "signing twice at the same time gave different files"
cmp -s signed.exe later.exe && fail "the signing time does not reach the signature"
python3 "$check_place" "$setup_exe" signed.exe || fail "signing changed the program"

# The link case needs a link that the host makes first (host_link_test.sh); it asks nothing of
# the signature.
BRONTEL_SETUP_EXE_UNDER_TEST="$work/signed.exe" "$wine_run" "$setup_exe_tests" \
  --gtest_filter=-SetupExeTest.ALinkMadeOnTheHostIsRemovedOnlyAsTheLink ||
  fail "the signed installer does not install"
