#!/usr/bin/env bash
# Run by hand (bash tests/e2e/network/manual/network_back_to_lobby.sh BUILD): three
# to ten minutes, as loaded as the machine is; too long for the automatic
# runs. The machines are stopped once both are back in the lobby.
# A host and a joiner, both unattended (-S), play the quick skirmish map to
# its end: its clock runs out, the game is lost, the debriefing is closed by
# Enter, and both machines go back to the lobby with the same players, where
# the joiner holds its slot again.
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
"$build/dovrak-mkdata" "$work/sample" >/dev/null
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13
export DOVRAK_NET_PORT=47981 DOVRAK_MAX_FRAMES=40000
# Ready at the frame, then Enter now and then for the popups and the debriefing.
input() {
  {
    printf '%d move 450 588\n%d button-down left\n%d button-up left\n' "$1" $(($1 + 1)) $(($1 + 2))
    for f in $(seq 1500 150 39000); do printf '%d key-down 13\n%d key-up 13\n' "$f" $((f + 2)); done
  } | sort -n -s -k1,1
}
input 1000 >"$work/i0.txt"
input 900 >"$work/i1.txt"
# -M52 is the second skirmish map (file 51), whose reinforcement clock is short.
DOVRAK_INPUT="$work/i0.txt" DOVRAK_CONFIG_DIR="$work/c0" DOVRAK_TRACE="$work/t0.txt" \
  "$build/dovrak" -G1 -M52 -S1 -PHost >"$work/o0.txt" 2>&1 &
pids+=($!)
sleep 0.5
DOVRAK_INPUT="$work/i1.txt" DOVRAK_CONFIG_DIR="$work/c1" DOVRAK_TRACE="$work/t1.txt" \
  "$build/dovrak" -G1 -M52 -S0 -N127.0.0.1 -PPlayer2 >"$work/o1.txt" 2>&1 &
pids+=($!)
back() { [ "$(grep -c 'lobby hosting' "$work/t0.txt" 2>/dev/null)" = 2 ] &&
  [ "$(grep -c 'lobby joined slot 1' "$work/t1.txt" 2>/dev/null)" = 2 ]; }
for _ in $(seq 1 1200); do
  back && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.5
done
kill "${pids[@]}" 2>/dev/null || true
wait "${pids[@]}" 2>/dev/null || true
for i in 0 1; do
  grep -q 'mission-end 51' "$work/t$i.txt" || { echo "machine $i: the game never ended"; exit 1; }
done
[ "$(grep -c 'lobby hosting' "$work/t0.txt")" = 2 ] || { echo "the host never came back to the lobby"; exit 1; }
[ "$(grep -c 'lobby joined slot 1' "$work/t1.txt")" = 2 ] || { echo "the joiner never came back to its slot"; exit 1; }
echo ok
