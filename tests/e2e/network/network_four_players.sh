#!/usr/bin/env bash
# The first sample mission ends by elimination in a network game now that its
# tanks fight: the players and the mission's own units of their side beat
# the opponent together, by about tick 650 with these orders, so the
# machines are compared at 500.
# Four headless instances on loopback play the sample mission, each ordering
# a unit from its input file; at the first tick from 500 on that all
# dumped, every machine agrees with the host on the mission objects alive,
# their sides and health, and positions within the tolerance.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/network_support.bash"
printf '100 key-down 13\n102 key-up 13\n400 order 5 500 450\n' >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n900 order 7 300 700\n' >"$work/in1.txt"
printf '100 key-down 13\n102 key-up 13\n700 order 17 400 500\n' >"$work/in2.txt"
printf '100 key-down 13\n102 key-up 13\n1200 order 18 250 500\n' >"$work/in3.txt"
start_instances "$build" "$work" 4 520
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
tick=$(common_tick "$work" 4 500)
[ -n "$tick" ] || { echo "the machines never all reached tick 500"; tail -n 3 "$work"/t*.txt; exit 1; }
for i in 1 2 3; do compare_dumps "$work" 0 "$i" "$tick" 40 0 10; done
echo ok
