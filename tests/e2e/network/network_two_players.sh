#!/usr/bin/env bash
# The first sample mission ends by elimination in a network game now that its
# tanks fight: the players and the mission's own units of their side beat
# the opponent together, by about tick 650 with these orders, so the
# machines are compared at 500.
# Two headless instances on loopback play the sample mission, one hosting,
# one joining (it finds the host by the local network search), each ordering
# one of the tanks from its input file; the host says "go" in the mission's
# chat line and the joiner shows it; at the first tick from 500 on that both
# dumped, the same mission objects are alive on both with the same sides and
# health, and positions agree within the tolerance.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${PIDS[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/network_support.bash"
# The chat line: "go" and Return, twice; whether a Return of the support
# file left the line open or shut, one of the two goes out.
chat=''
for f in 700 760; do
  chat+="$f key-down 71\n$((f + 2)) key-up 71\n$((f + 6)) key-down 79\n$((f + 8)) key-up 79\n"
  chat+="$((f + 14)) key-down 13\n$((f + 16)) key-up 13\n"
done
printf "100 key-down 13\n102 key-up 13\n400 order 5 500 450\n$chat" >"$work/in0.txt"
printf '100 key-down 13\n102 key-up 13\n900 order 7 300 700\n' >"$work/in1.txt"
NET_LAN=1 start_instances "$build" "$work" 2 520
wait_instances || { tail -n 5 "$work"/o*.txt; exit 1; }
grep -q 'lobby start mission' "$work/t0.txt" && grep -q 'lobby start mission' "$work/t1.txt"
grep -q 'session search LAN found 1' "$work/t1.txt" || { echo "the joiner's search found no host"; exit 1; }
grep -q 'chat <Host> go' "$work/t1.txt" || { echo "the joiner never showed the host's line"; grep chat "$work"/t*.txt; exit 1; }
tick=$(common_tick "$work" 2 500)
[ -n "$tick" ] || { echo "the machines never both reached tick 500"; tail -n 3 "$work"/t*.txt; exit 1; }
compare_dumps "$work" 0 1 "$tick" 40 0 10
echo ok
