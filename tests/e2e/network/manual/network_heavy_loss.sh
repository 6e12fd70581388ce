#!/usr/bin/env bash
# Run by hand (bash tests/e2e/network/manual/NAME.sh BUILD): on a loaded machine the
# sample fight of the first mission parts the machines for a few ticks, so
# the compare at fixed ticks is not yet dependable enough for the test command.
# Two instances play at 30 % loss and 200 ms delay, each ordering a tank.
# No player is dropped, both orders reach the other machine, and at fixed
# ticks after the orders settled and at the end every object of the two,
# those made in play included, is alike field for field.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/../network_support.bash"
printf '100 key-down 13\n102 key-up 13\n900 order 5 500 450\n' >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n1000 order 7 300 700\n' >"$work/in1.txt"
NET_PORT=$(free_port) NET_DROP=30 NET_DELAY=200 JOIN_READY=1600 HOST_READY=1700 LOBBY_FRAMES=2600 \
  start_instances "$build" "$work" 2 1520
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
! grep -q 'network peer dropped' "$work/t0.txt" "$work/t1.txt" || { echo "a player was dropped"; exit 1; }
awk '$3 == 102 && $12 == 3 { seen = 1 } END { exit !seen }' "$work/d0.txt" || { echo "the client's order never arrived"; exit 1; }
awk '$3 == 101 && $12 == 3 { seen = 1 } END { exit !seen }' "$work/d1.txt" || { echo "the host's order never arrived"; exit 1; }
for at in 1200 1500; do
  tick=$(common_tick "$work" 2 "$at")
  [ -n "$tick" ] || { echo "the machines never both reached tick $at"; tail -n 3 "$work"/t*.txt; exit 1; }
  compare_dumps "$work" 0 1 "$tick" 40 10 40
done
echo ok
