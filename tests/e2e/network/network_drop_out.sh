#!/usr/bin/env bash
# Three instances play; the third is killed half-way. The host notices the
# silence within the time-out (20 s), drops the player and plays on with
# the other, and the two left agree at tick 1000.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/network_support.bash"
start_instances "$build" "$work" 3 1020
# Half-way (tick 500 or so): the third machine goes without a word.
wait_for_tick "$work/t2.txt" "${PIDS[2]}" 500 ||
  { echo "the third machine never reached tick 500"; tail -n 5 "$work"/t*.txt "$work"/o*.txt; exit 1; }
kill -9 "${PIDS[2]}" 2>/dev/null || true
wait "${PIDS[2]}" 2>/dev/null || true
# The slots go in the order the joiners arrived, which a loaded machine may swap.
slot=$(sed -n 's/^lobby joined slot \([0-9]*\) .*/\1/p' "$work/t2.txt" | head -n 1)
PIDS=("${PIDS[0]}" "${PIDS[1]}")
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
grep -qE "network peer dropped [0-9]+ slot $slot " "$work/t0.txt" || { echo "the host never dropped the killed player"; exit 1; }
grep -qE "network peer dropped [0-9]+ slot $slot " "$work/t1.txt" || { echo "the client never heard of the drop"; exit 1; }
tick=$(common_tick "$work" 2 1000)
[ -n "$tick" ] || { echo "the two left never reached tick 1000"; tail -n 3 "$work"/t*.txt; exit 1; }
compare_dumps "$work" 0 1 "$tick" 40 0 10
echo ok
