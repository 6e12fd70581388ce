#!/usr/bin/env bash
# Run by hand: bash tests/e2e/manual/network_matrix.sh BUILD [RUNS] [TICKS]
# The matrix of network runs: 2, 3 and 4 machines at 0, 10 and 30 % loss
# (100 ms delay, 200 ms at 30 %), with and without the host killed at a third
# of the run, RUNS runs of each (default 5). Every machine orders a tank from
# its input file. A run passes when every machine left (every survivor when
# the host was killed) has the same objects at the end, those made in play
# included, field for field (compare_all). Prints one line per cell:
#   machines loss delay killed: passed/runs
# Long (hours at the default size on a loaded machine); one run at a time.
# An optimised build runs far faster than the real seconds the session counts
# in: give it NET_MAX_FRAMES (e.g. 400000) so that a killed host is dropped.
set -uo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
ticks=${3:-1500}
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/network_support.bash"
orders=('400 order 5 500 450' '900 order 7 300 700' '700 order 17 400 500' '1200 order 18 250 500')
one_run() {  # machines loss delay kill
  local n=$1 loss=$2 delay=$3 kill=$4 i first=0 tick ok=0
  work=$(mktemp -d)
  for ((i = 0; i < n; i++)); do printf '100 key-down 13\n102 key-up 13\n%s\n' "${orders[$i]}" >"$work/in$i.txt"; done
  NET_PORT=$(free_port) NET_DROP=$loss NET_DELAY=$delay start_instances "$build" "$work" "$n" "$ticks" || { rm -rf "$work"; return 1; }
  if [ "$kill" = 1 ]; then
    wait_for_tick "$work/t0.txt" "${PIDS[0]}" $((ticks / 3)) || true
    kill -9 "${PIDS[0]}" 2>/dev/null; wait "${PIDS[0]}" 2>/dev/null
    PIDS=("${PIDS[@]:1}")
    first=1
  fi
  # The mission ends by elimination, and an instance would then wait in the
  # debriefing or the lobby until its frame limit: each is stopped once its
  # mission is over (its world no longer changes).
  local alive p
  while :; do
    alive=0
    for ((i = first; i < n; i++)); do
      p=${PIDS[$((i - first))]}
      kill -0 "$p" 2>/dev/null || continue
      alive=1
      grep -q '^mission-outcome' "$work/t$i.txt" && { sleep 3; kill -TERM "$p" 2>/dev/null; }
    done
    [ "$alive" = 0 ] && break
    sleep 2
  done
  wait_instances >/dev/null 2>&1
  # The exit writes the last tick's lines again: each line once.
  for ((i = first; i < n; i++)); do awk '!seen[$0]++' "$work/d$i.txt" >"$work/u" && mv "$work/u" "$work/d$i.txt"; done
  # The latest tick that every machine left dumped.
  tick=$(for ((i = first; i < n; i++)); do awk '{ print $1 }' "$work/d$i.txt" | sort -un; done | sort -n | uniq -c |
    awk -v k=$((n - first)) '$1 == k { t = $2 } END { print t }')
  ok=1
  for ((i = first + 1; i < n; i++)); do compare_all "$work" "$first" "$i" "$tick" >"$work/cmp.txt" 2>&1 || { ok=0; head -n 4 "$work/cmp.txt"; }; done
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
  [ "$ok" = 1 ]
}
for n in 2 3 4; do
  for cell in '0 0' '10 100' '30 200'; do
    for kill in 0 1; do
      [ "$n" = 2 ] && [ "$kill" = 1 ] && continue  # one survivor has no one to agree with
      passed=0
      for ((r = 0; r < runs; r++)); do one_run "$n" $cell "$kill" && passed=$((passed + 1)); done
      echo "machines $n loss/delay $cell host-killed $kill: $passed/$runs"
    done
  done
done
