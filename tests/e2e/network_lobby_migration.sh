#!/usr/bin/env bash
# One headless host and three joiners meet in the lobby: the third player
# takes another camouflage, everyone says a line in the chat (and each sees the
# others' lines), all press Ready and the sample mission starts. At tick
# 200 the four agree (each within 10 ticks: a hit reaches the others a little
# later); then the host is killed, the player in slot 1 takes over as server
# once the host has been silent for its time, and the three left play on and
# still agree at the last tick all three reached, at least 50 ticks after the
# host's drop.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/network_support.bash"
# A chat line typed in the lobby: "hi" and the player's number, then Enter.
chat() {
  local at=$1 digit=$2 k f=$1
  for k in 72 73 $((48 + digit)) 13; do
    printf '%d key-down %d\n%d key-up %d\n' "$f" "$k" $((f + 1)) "$k"
    f=$((f + 2))
  done
}
# Each says it after the last one joined: the joiners start one after the
# other, and a loaded machine may take a few hundred frames for each.
chat 950 1 >"$work/lobby0.txt"
for i in 1 2 3; do chat $((850 + 10 * i)) $((i + 1)) >"$work/lobby$i.txt"; done
# The third player wears the jungle pattern (the last camouflage icon).
printf '600 move 755 428\n601 button-down left\n602 button-up left\n' >>"$work/lobby2.txt"
printf '100 key-down 13\n102 key-up 13\n300 order 5 500 450\n' >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n600 order 7 300 700\n' >"$work/in1.txt"
printf '100 key-down 13\n102 key-up 13\n' >"$work/in2.txt"
printf '100 key-down 13\n102 key-up 13\n' >"$work/in3.txt"
# The others drop the silent host after its time in real seconds, while
# their worlds tick on the virtual clock: how many ticks that takes depends
# on the machine. So the run has no tick limit of its own: the script waits
# for the takeover on every machine, lets them play 200 ticks more (or to the
# mission's end) and then ends them (SIGTERM quits normally).
NET_MAX_FRAMES=200000 start_instances "$build" "$work" 4 100000
wait_for_tick "$work/t0.txt" "${PIDS[0]}" 200 ||
  { echo "the host never reached tick 200"; tail -n 5 "$work"/t*.txt "$work"/o*.txt; exit 1; }
kill -9 "${PIDS[0]}" 2>/dev/null || true
wait "${PIDS[0]}" 2>/dev/null || true
PIDS=("${PIDS[1]}" "${PIDS[2]}" "${PIDS[3]}")
for i in 1 2 3; do
  wait_for_trace "$work/t$i.txt" "${PIDS[$((i - 1))]}" '^network new server' || { echo "machine $i never moved to a new server"; exit 1; }
done
dropped=$(sed -n 's/^network peer dropped 1 slot 0 tick \([0-9]*\)$/\1/p' "$work"/t[123].txt | sort -n | tail -n 1)
[ -n "$dropped" ] || { echo "no machine traced the host's drop"; exit 1; }
for i in 1 2 3; do
  until awk -v t=$((dropped + 200)) '($1 == "world-ticks" && $2 >= t) || $1 == "mission-outcome" { f = 1 } END { exit !f }' \
      "$work/t$i.txt"; do
    kill -0 "${PIDS[$((i - 1))]}" 2>/dev/null || { echo "machine $i ended before playing on"; tail -n 5 "$work/t$i.txt"; exit 1; }
    sleep 0.5
  done
done
kill -TERM "${PIDS[@]}" 2>/dev/null || true
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
for i in 0 1 2 3; do
  grep -q 'lobby start mission' "$work/t$i.txt" || { echo "machine $i never started"; exit 1; }
  for j in 1 2 3 4; do
    grep -q "chat <[A-Za-z0-9]*> hi$j" "$work/t$i.txt" || { echo "machine $i never saw the line of player $j"; exit 1; }
  done
done
grep -q 'lobby camouflage 5' "$work/t2.txt" || { echo "the third player never took the jungle camouflage"; exit 1; }
tick=$(common_tick "$work" 4 200)
[ -n "$tick" ] && [ "$tick" -lt 300 ] || { echo "the four never agreed on a tick near 200"; exit 1; }
for i in 1 2 3; do compare_dumps "$work" 0 "$i" "$tick" 40 0 10; done
for i in 1 2 3; do
  grep -q 'network new server 2 slot 1' "$work/t$i.txt" || { echo "machine $i never moved to the new server"; exit 1; }
done
grep -q 'chat <Player2> You are the new server.' "$work/t1.txt" || { echo "the new server was never told"; exit 1; }
grep -q 'is the new server.' "$work/t2.txt" || { echo "the others were never told who serves"; exit 1; }
# The three left play on under the new server, and agree at the last tick
# all three dumped.
last=$(for i in 1 2 3; do awk '{ print $1 }' "$work/d$i.txt" | sort -un; done | sort -n | uniq -c |
  awk '$1 == 3 { t = $2 } END { print t }')
[ -n "$last" ] && [ "$last" -ge $((dropped + 50)) ] ||
  { echo "the three left stopped at tick ${last:-none}, the host dropped at $dropped"; exit 1; }
for i in 2 3; do compare_dumps "$work" 1 "$i" "$last" 40 0 10; done
echo ok
