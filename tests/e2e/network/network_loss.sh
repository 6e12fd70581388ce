#!/usr/bin/env bash
# The two-player run again with every machine dropping a tenth of the game
# datagrams it sends and holding back the rest 100 ms (the session layer's
# test switches): resends and acknowledgements make the orders arrive, and
# the machines still agree at tick 1000, health within 10 points (a damage
# message lost on the way comes a resend, a second or more, later). Later
# on, in the thick of the fight, each machine's tanks answer what they see
# of the enemy, which the other machines learn a little later: the machines
# are compared before that.
set -euo pipefail
build=$1
work=${WORK:-$(mktemp -d)}
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/network_support.bash"
# The orders come later than in the plain run: lost and held datagrams make
# the lobby and the mission's start slower, and an order given before the
# opening popup has closed is refused. The joiner's login may take many
# frames (its waiting screen runs its own), so Ready comes later too. How
# many frames the lobby takes depends on the machine's speed and load (a
# loaded host answers late, and the joiner's waiting screen counts frames
# meanwhile): an order whose frame comes before the mission's units stand is
# skipped: each order is given every 100 frames from early on, so that the
# first lands soon after the mission starts, before the fighting (which may
# destroy the client's tank by tick 300); the same move again changes
# nothing once the first has landed.
{ printf '100 key-down 13\n102 key-up 13\n'; for ((f = 300; f <= 4800; f += 100)); do echo "$f order 5 500 450"; done; } >"$work/in0.txt"
{ printf '100 key-down 13\n102 key-up 13\n'; for ((f = 350; f <= 4850; f += 100)); do echo "$f order 7 300 700"; done; } >"$work/in1.txt"
# A hit lost on the way comes again a second or more later (in real time,
# however many ticks the virtual clock ran meanwhile): the run goes on 80
# ticks past the compare, and the compare takes the other machine's state up
# to 40 ticks around it.
NET_DROP=10 NET_DELAY=100 JOIN_READY=1600 HOST_READY=1700 LOBBY_FRAMES=2600 \
  start_instances "$build" "$work" 2 1080
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
tick=$(common_tick "$work" 2 1000)
[ -n "$tick" ] || { echo "the machines never both reached tick 1000"; tail -n 3 "$work"/t*.txt; exit 1; }
! grep -q 'network peer dropped' "$work/t0.txt" || { echo "a player was dropped"; exit 1; }
# Both orders reached the other machine: its tank took the move order.
awk '$3 == 102 && $12 == 3 { seen = 1 } END { exit !seen }' "$work/d0.txt" ||
  { echo "the client's order never arrived"; grep -h '^order \|^popup\|dropped' "$work"/t[01].txt; exit 1; }
awk '$3 == 101 && $12 == 3 { seen = 1 } END { exit !seen }' "$work/d1.txt" ||
  { echo "the host's order never arrived"; grep -h '^order \|^popup\|dropped' "$work"/t[01].txt; exit 1; }
compare_dumps "$work" 0 1 "$tick" 40 10 40
echo ok
