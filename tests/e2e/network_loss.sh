#!/usr/bin/env bash
# The first sample mission ends by elimination a little after tick 1300 in a
# network game now that its tanks fight, so the machines are compared at 1200.
# The two-player run again with every machine dropping a tenth of the game
# datagrams it sends and holding back the rest 100 ms (the session layer's
# test switches): resends and acknowledgements make the orders arrive, and
# the machines still agree at tick 1200, health within 10 points
# (a damage message lost on the way comes a resend, a second or more, later).
set -euo pipefail
build=$1
work=${WORK:-$(mktemp -d)}
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/network_support.bash"
# The orders come later than in the plain run: lost and held datagrams make
# the lobby and the mission's start slower, and an order given before the
# opening popup has closed is refused. The joiner's login may take many
# frames (its waiting screen runs its own), so Ready comes later too.
printf '100 key-down 13\n102 key-up 13\n900 order 5 500 450\n' >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n1200 order 7 300 700\n' >"$work/in1.txt"
NET_DROP=10 NET_DELAY=100 JOIN_READY=1600 HOST_READY=1700 LOBBY_FRAMES=2600 \
  start_instances "$build" "$work" 2 1220
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
tick=$(common_tick "$work" 2 1200)
[ -n "$tick" ] || { echo "the machines never both reached tick 1200"; tail -n 3 "$work"/t*.txt; exit 1; }
! grep -q 'network peer dropped' "$work/t0.txt" || { echo "a player was dropped"; exit 1; }
# Both orders reached the other machine: its tank took the move order.
awk '$3 == 102 && $12 == 3 { seen = 1 } END { exit !seen }' "$work/d0.txt" ||
  { echo "the client's order never arrived"; grep -h '^order \|^popup\|dropped' "$work"/t[01].txt; exit 1; }
awk '$3 == 101 && $12 == 3 { seen = 1 } END { exit !seen }' "$work/d1.txt" ||
  { echo "the host's order never arrived"; grep -h '^order \|^popup\|dropped' "$work"/t[01].txt; exit 1; }
compare_dumps "$work" 0 1 "$tick" 40 10 10
echo ok
