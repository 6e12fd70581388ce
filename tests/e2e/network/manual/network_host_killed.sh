#!/usr/bin/env bash
# Run by hand (bash tests/e2e/network/manual/NAME.sh BUILD): on a loaded machine the
# sample fight of the first mission parts the machines for a few ticks, so
# the compare at fixed ticks is not yet dependable enough for the test command.
# Three instances play at 10 % loss and 100 ms delay, each ordering a tank;
# the host is killed mid-game, right after the clients gave orders of their
# own (which travel through the host). The two left drop it, one serves, and
# at fixed ticks after the orders settled and at the end every object of the
# two, those made in play included, is alike field for field.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/../network_support.bash"
printf '100 key-down 13\n102 key-up 13\n400 order 5 500 450\n' >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n450 order 7 300 700\n' >"$work/in1.txt"
printf '100 key-down 13\n102 key-up 13\n500 order 17 400 500\n' >"$work/in2.txt"
NET_PORT=$(free_port) NET_DROP=10 NET_DELAY=100 start_instances "$build" "$work" 3 1520
wait_for_tick "$work/t0.txt" "${PIDS[0]}" 420 || { echo "the host never reached tick 420"; exit 1; }
kill -9 "${PIDS[0]}" 2>/dev/null || true
wait "${PIDS[0]}" 2>/dev/null || true
PIDS=("${PIDS[1]}" "${PIDS[2]}")
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
grep -q 'network new server' "$work/t1.txt" "$work/t2.txt" || { echo "no machine took over as server"; exit 1; }
for at in 1200 1500; do
  tick=$(for i in 1 2; do awk -v f="$at" '$1 >= f { print $1 }' "$work/d$i.txt" | sort -un; done | sort -n | uniq -d | head -n 1)
  [ -n "$tick" ] || { echo "the two left never both reached tick $at"; tail -n 3 "$work"/t*.txt; exit 1; }
  compare_dumps "$work" 1 2 "$tick" 40 10 40
done
echo ok
