#!/usr/bin/env bash
# scripts/setup run by a user who is not root and has no sudo: it names the
# missing packages and fails, instead of failing on a missing command.
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg"          # every package missing
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"         # not root
chmod +x "$work/bin/dpkg" "$work/bin/id"
set +e
PATH="$work/bin" "$BASH" "$top/scripts/setup" >"$work/out.txt" 2>&1
rc=$?
set -e
[ $rc -ne 0 ] || { echo "setup succeeded without sudo"; cat "$work/out.txt"; exit 1; }
grep -q "missing: .*libsdl2-dev" "$work/out.txt" || { echo "packages not named"; cat "$work/out.txt"; exit 1; }
grep -q "as root" "$work/out.txt" || { echo "no advice"; cat "$work/out.txt"; exit 1; }
if grep -q "gmock" "$work/out.txt"; then echo "libgmock-dev is not used"; exit 1; fi
echo ok
