#!/usr/bin/env bash
# One headless host and three joiners meet in the lobby: the third player
# takes another camouflage, everyone says a line in the chat (and each sees the
# others' lines), all press Ready and the sample mission starts. At tick
# 200 the four agree (each within 10 ticks: a hit reaches the others a little
# later); then the host is killed, the player in slot 1 takes over as server
# once the host has been silent for its time, and the three left play on and
# still agree: at the last tick all three reached 40 ticks before the first of
# them stopped, at least 50 ticks after the host's drop, or, when they win
# the mission first, exactly, at the tick where they met to end it.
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
# The host dies as soon as it passed tick 200. Its dump (a line per object
# every frame) shows that sooner than the trace, whose tick lines come every
# hundred ticks and are passed over in a frame that catches up several.
until tail -n 1 "$work/d0.txt" 2>/dev/null | awk '$1 >= 200 { f = 1 } END { exit !f }'; do
  kill -0 "${PIDS[0]}" 2>/dev/null ||
    { echo "the host never reached tick 200"; tail -n 5 "$work"/t*.txt "$work"/o*.txt; exit 1; }
  sleep 0.1
done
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
# The dumps come once a frame, and a machine catching up runs several ticks
# in one: the four need not have dumped a tick in common. The host's last
# whole dump (the kill may cut its very last line) is compared with what each
# other machine showed within 10 ticks of it.
tick=$(awk '{ print $1 }' "$work/d0.txt" | sort -un | tail -n 2 | head -n 1)
# (The script looks for tick 200 twice a second: on a loaded machine the host
# may run on a little past it.)
[ -n "$tick" ] && [ "$tick" -ge 190 ] && [ "$tick" -lt 400 ] || { echo "the host's last dump near 200 was of tick ${tick:-none}"; exit 1; }
for i in 1 2 3; do compare_dumps "$work" 0 "$i" "$tick" 40 0 10; done
for i in 1 2 3; do
  grep -q 'network new server 2 slot 1' "$work/t$i.txt" || { echo "machine $i never moved to the new server"; exit 1; }
done
grep -q 'chat <Player2> You are the new server.' "$work/t1.txt" || { echo "the new server was never told"; exit 1; }
grep -q 'is the new server.' "$work/t2.txt" || { echo "the others were never told who serves"; exit 1; }
# The three left play on under the new server, and agree at the last tick
# all three dumped at least 40 ticks before the first of them stopped: a hit
# or a death the new server works out reaches the others some ticks later
# (tens on a loaded machine, where each runs its ticks as fast as it can),
# and the script ends the three at one moment, when the last are on the way;
# the compare takes the others' state up to those 40 ticks around it.
# When the mission ends first (the players win by elimination), the three
# end it in step: each runs to one tick and waits there until what is on its
# way has arrived, so they are compared at that tick, as they stand.
met=$(for i in 1 2 3; do sed -n 's/^network meeting met at tick \([0-9]*\)$/\1/p' "$work/t$i.txt" | tail -n 1; done |
  sort -u)
if [ "$(echo $met | wc -w)" = 1 ] && [ "$(grep -l '^mission-outcome' "$work"/t[123].txt | wc -l)" = 3 ]; then
  # A machine may drop the host at the very tick it waits at to meet.
  for i in 1 2 3; do
    awk '/^network peer dropped 1 slot 0 / { d = NR } /^network meeting met / { m = NR } END { exit !(d && m > d) }' \
      "$work/t$i.txt" || { echo "machine $i met the others before it dropped the host"; exit 1; }
  done
  for i in 2 3; do compare_dumps "$work" 1 "$i" "$met" 0 0 0; done
  echo ok
  exit 0
fi
end=$(for i in 1 2 3; do awk '{ print $1 }' "$work/d$i.txt" | sort -n | tail -n 1; done | sort -n | head -n 1)
last=$(for i in 1 2 3; do awk '{ print $1 }' "$work/d$i.txt" | sort -un; done | sort -n | uniq -c |
  awk -v e=$((end - 40)) '$1 == 3 && $2 <= e { t = $2 } END { print t }')
[ -n "$last" ] && [ "$last" -ge $((dropped + 50)) ] ||
  { echo "the three left stopped at tick ${last:-none}, the host dropped at $dropped"; exit 1; }
for i in 2 3; do compare_dumps "$work" 1 "$i" "$last" 40 0 40; done
echo ok
