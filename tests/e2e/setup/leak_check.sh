#!/usr/bin/env bash
# The leak check runs at the game's exit: a program that ends through
# QuitProgram (and so _exit) fails with the sanitizer's report when it lost a
# block, and passes when it did not. Only sanitizer builds have the probe.
set -euo pipefail
build=$1
probe="$build/dovrak-leak-probe"
[ -x "$probe" ] || { echo "skipped: not a sanitizer build"; exit 0; }
case "${ASAN_OPTIONS:-}" in
  *detect_leaks=0*) echo "the leak check is switched off: ASAN_OPTIONS=$ASAN_OPTIONS"; exit 1 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$probe" 2>"$work/clean.txt" || { echo "a clean exit failed:"; cat "$work/clean.txt"; exit 1; }
set +e
"$probe" leak 2>"$work/leak.txt"
rc=$?
set -e
[ $rc -ne 0 ] || { echo "a planted leak passed"; exit 1; }
grep -q "detected memory leaks" "$work/leak.txt" || { echo "no leak report:"; cat "$work/leak.txt"; exit 1; }
grep -q "4096 byte(s) leaked" "$work/leak.txt" || { echo "not the planted block:"; cat "$work/leak.txt"; exit 1; }
echo ok
