#!/usr/bin/env bash
# dovrak-mkdata takes one folder: options it does not know get the usage line
# and exit code 2, and no folder named for the option is written.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for args in "--version" "-x" "" "a b"; do
  set +e
  # shellcheck disable=SC2086
  "$build/dovrak-mkdata" $args >out.txt 2>err.txt
  rc=$?
  set -e
  [ $rc -eq 2 ] || { echo "'$args': exit code $rc"; exit 1; }
  grep -q "^usage: dovrak-mkdata OUT" err.txt || { echo "'$args': no usage line"; cat err.txt; exit 1; }
done
"$build/dovrak-mkdata" --help >out.txt
grep -q "^usage: dovrak-mkdata OUT" out.txt || { echo "--help: no usage line"; exit 1; }
[ -z "$(ls -A "$work" | grep -v -e out.txt -e err.txt)" ] || { echo "a folder was written:"; ls -A "$work"; exit 1; }
"$build/dovrak-mkdata" sample
[ -f sample/data/bigfile.dat ] || { echo "no sample set written"; exit 1; }
echo ok
