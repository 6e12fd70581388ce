#!/usr/bin/env bash
# Joins the lobby refuses, each with a clear message: a fifth player in a
# full session, a second player under a name already taken, a joiner of
# another protocol version, and a player who comes after the game started.
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/../e2e_support.bash"
sample_data "$build" "$work/sample"
cd "$work/sample"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13
# One instance: run ROLE NAME TAG [INPUT] (in the background; its pid is kept).
run() {
  local role=$1 name=$2 tag=$3 input=${4:-/dev/null} opt
  if [ "$role" = host ]; then opt=(-S1); else opt=(-S0 -N127.0.0.1); fi
  DOVRAK_INPUT="$input" DOVRAK_CONFIG_DIR="$work/c$tag" DOVRAK_TRACE="$work/t$tag.txt" \
    "$build/dovrak" -G1 -M1 "${opt[@]}" -P"$name" >"$work/o$tag.txt" 2>&1 &
  pids+=($!)
}
# Waits as long as an instance runs (each ends by its frame count), not for
# a number of seconds a loaded machine may need.
wait_for() {
  local file=$1 pattern=$2 p alive
  while :; do
    grep -q "$pattern" "$file" 2>/dev/null && return 0
    alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 1 ] || break
    sleep 0.2
  done
  grep -q "$pattern" "$file" 2>/dev/null && return 0
  echo "never seen in $file: $pattern"; exit 1
}
refused() {
  local tag=$1 pattern=$2
  wait "${pids[-1]}" 2>/dev/null || true
  grep -q "$pattern" "$work/o$tag.txt" || { echo "player $tag: no clear refusal ($pattern)"; cat "$work/o$tag.txt"; exit 1; }
  grep -q 'lobby joined' "$work/t$tag.txt" && { echo "player $tag was let in"; exit 1; }
  return 0
}
# A full lobby, waiting: nobody presses Ready.
export DOVRAK_NET_PORT=$(free_port) DOVRAK_MAX_FRAMES=2500
run host Host h
wait_for "$work/th.txt" 'lobby hosting'
for p in 2 3 4; do
  run join "Player$p" "j$p"
  wait_for "$work/th.txt" "lobby player joined $p "
done
run join Player5 j5
refused j5 'the session is full'
# The joiners of the full lobby leave; then the name and version checks.
kill "${pids[1]}" "${pids[2]}" "${pids[3]}"
wait_for "$work/th.txt" 'network peer dropped 4'
run join Host jdup
refused jdup 'a player of that name is already in the session'
DOVRAK_NET_TEST_VERSION=9 run join Player6 jver
refused jver 'protocol version 2, the joiner 9'
kill "${pids[0]}" 2>/dev/null || true
# A game under way takes nobody.
export DOVRAK_NET_PORT=$(free_port) DOVRAK_MAX_FRAMES=3000
printf '700 move 450 588\n701 button-down left\n702 button-up left\n' >"$work/ready_host.txt"
printf '500 move 450 588\n501 button-down left\n502 button-up left\n' >"$work/ready_join.txt"
run host Host g "$work/ready_host.txt"
wait_for "$work/tg.txt" 'lobby hosting'
run join Player2 g2 "$work/ready_join.txt"
wait_for "$work/tg.txt" 'lobby start mission'
run join Player3 late
refused late 'already in progress'
echo ok
