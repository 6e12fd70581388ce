#!/usr/bin/env bash
# Run by hand: bash tests/e2e/network/manual/network_matrix.sh BUILD [RUNS] [TICKS]
# The matrix of network runs: 2, 3 and 4 machines at 0 % loss (100 ms delay),
# 10 % (100 ms) and 30 % (200 ms), with and without the host killed at a third
# of the run, RUNS runs of each (default 5), TICKS world ticks (default 1500).
# Every machine orders a tank of its own from its input file. A run counts as
# identical when every machine left (every survivor when the host was killed)
# has the same objects at the latest tick all of them dumped, those made in
# play included, every field of the dump alike (an object alive below zero hit
# points, a lodgment no damage destroys, is alike whatever its count), but for
# the slot: each machine's own place in its table (objects travel between
# machines by unique id only). Objects without an id (0: wrecks, fires) are
# matched by resource and place. A run whose only differences are munitions
# in flight and fires (shells, bombs: each machine makes a peer's shot when
# its message arrives, a delay later; a fire is each machine's own effect)
# and objects without an id (each machine's own: a wreck where a unit died)
# count as alike apart from those. An object a player made is compared by
# the side it has in its owner's view (side 1 on the owner's machine, 2 on
# the others'). At the last tick the world stands while the machines meet
# there (every reliable message delivered), for NET_SETTLE_MS (default
# 30000) ms at the most, so the events on the way arrive.
# Prints the matrix, one line per cell:
#   machines loss delay killed: identical/runs, alike but for munitions and
#   id-less objects/runs, the fields that differed (how many runs, those two
#   apart) and a few of the objects
# A killed host with two machines leaves one survivor: nothing to compare.
# Up to CELLS cells (default 4) run at once, each its runs one after the
# other; an optimised build is the one to use (a dead host is dropped after
# 20 s of real time, which takes the frames of NET_MAX_FRAMES, default here
# 400000). OUT (default a new folder) keeps each run's differences; KEEP=1
# keeps the folders of the runs that differ; ONLY (a pattern of cell names such as
# m3-l10-d100-k1) plays only the cells it matches.
set -uo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
ticks=${3:-1500}
cells=${CELLS:-4}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/network_support.bash"
export NET_MAX_FRAMES=${NET_MAX_FRAMES:-400000} DOVRAK_NET_SETTLE_MS=${NET_SETTLE_MS:-30000}
# Each order again every 100 frames for a while: how many frames the lobby
# takes depends on the load, and an order before the mission's units stand
# is skipped. Given again to the end, the last one would restart the move
# on its owner's machine at the end, and reach the others a delay later.
orders=('5 500 450' '7 300 700' '17 400 500' '18 250 500')

# compare_fields WORK A B TICK: every object of A and B at TICK, field for
# field; prints one line per difference ("id resource: field a/b ..." or
# "id resource: only on A"; "(munition)" at the end for a shot in flight or a
# fire, "(no id)" for an object without an id: a wreck each machine makes
# itself where the unit died)
# and fails when there is one.
compare_fields() {
  local work=$1 a=$2 b=$3 tick=$4
  awk -v t="$tick" -v a="$a" -v b="$b" '
    BEGIN { split("tick slot id resource side x y z heading health behaviour order", name, " ") }
    function munition(r, id) { return r ~ /Shell|Bomb|Missile|Rocket|Bullet|Fire/ ? " (munition)" : id ~ /^0:/ ? " (no id)" : "" }
    # An object a player made (its id names the owner) is on side 1 on the
    # owner'"'"'s machine and on side 2 on the others: each machine sees its own
    # player'"'"'s objects on the local side.
    function view(side, id, m,   o) {
      o = int(id / 16777216)
      if (id >= 8388608 && (o == 1 || o == 2 || o == 4 || o == 8) && side == (o == 2 ^ m ? 1 : 2)) return "own"
      return side
    }
    $1 != t { next }
    # The exit writes the last tick again, after the machines met: what
    # arrived meanwhile (a removal among it) is in that last block only, so
    # each block of the tick (slots ascending) replaces the one before.
    FILENAME != file { file = FILENAME; last = -1 }
    $2 + 0 <= last { if (FILENAME == ARGV[1]) split("", A); else split("", B) }
    { last = $2 + 0 }
    # Objects without a unique id of their own (0: wrecks and effects) are
    # matched by resource and place.
    { key = $3 != 0 ? $3 : "0:" $4 ":" $6 ":" $7 }
    FILENAME == ARGV[1] { A[key] = $0; next }
    { B[key] = $0 }
    END {
      for (id in A) {
        split(A[id], x, " ")
        if (!(id in B)) { print id, x[4] ": only on " a munition(x[4], id); bad = 1; continue }
        split(B[id], y, " ")
        x[5] = view(x[5], x[3], a); y[5] = view(y[5], y[3], b)
        line = ""
        for (k = 4; k <= 12; k++) {
          if (x[k] == y[k]) continue
          if (k == 10 && x[k] <= 0 && y[k] <= 0) continue
          line = line " " name[k] " " x[k] "/" y[k]
        }
        if (line != "") { print id, x[4] ":" line munition(x[4], id); bad = 1 }
      }
      for (id in B) if (!(id in A)) { split(B[id], y, " "); print id, y[4] ": only on " b munition(y[4], id); bad = 1 }
      exit bad
    }' "$work/d$a.txt" "$work/d$b.txt"
}

# one_run MACHINES LOSS DELAY KILL LOG: plays one game, appends its
# differences to LOG; succeeds when every machine left ended alike.
one_run() {
  local n=$1 loss=$2 delay=$3 kill=$4 log=$5 i f first=0 tick ok alive p work
  work=$(mktemp -d)
  for ((i = 0; i < n; i++)); do
    { printf '100 key-down 13\n102 key-up 13\n'
      for ((f = 300 + 50 * i; f <= 2000; f += 100)); do echo "$f order ${orders[$i]}"; done; } >"$work/in$i.txt"
  done
  NET_PORT=$(free_port) NET_DROP=$loss NET_DELAY=$delay JOIN_READY=1600 HOST_READY=1700 LOBBY_FRAMES=2600 \
    start_instances "$build" "$work" "$n" "$ticks" >>"$log" 2>&1 || { echo "start failed" >>"$log"; kill "${PIDS[@]}" 2>/dev/null; rm -rf "$work"; return 1; }
  if [ "$kill" = 1 ]; then
    wait_for_tick "$work/t0.txt" "${PIDS[0]}" $((ticks / 3)) || true
    kill -9 "${PIDS[0]}" 2>/dev/null; wait "${PIDS[0]}" 2>/dev/null
    PIDS=("${PIDS[@]:1}")
    first=1
  fi
  # The mission may end by elimination, and an instance would then wait in
  # the debriefing or the lobby until its frame limit: each is stopped once
  # its mission is over (its world no longer changes).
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
  # The latest tick that every machine left dumped.
  tick=$(for ((i = first; i < n; i++)); do awk '{ print $1 }' "$work/d$i.txt" | sort -un; done | sort -n | uniq -c |
    awk -v k=$((n - first)) '$1 == k { t = $2 } END { print t }')
  ok=1
  if [ -z "$tick" ]; then
    echo "no tick that every machine dumped" >>"$log"; ok=0
  else
    for ((i = first + 1; i < n; i++)); do
      compare_fields "$work" "$first" "$i" "$tick" >"$work/cmp.txt" || {
        ok=0; echo "tick $tick machines $first/$i:" >>"$log"; sed 's/^/  /' "$work/cmp.txt" >>"$log"; }
    done
    grep -h 'network new server\|network peer dropped' "$work"/t*.txt | sed 's/^/  trace: /' >>"$log"
  fi
  if [ -n "${KEEP:-}" ] && [ "$ok" != 1 ]; then echo "kept $work" >>"$log"; else rm -rf "$work"; fi
  [ "$ok" = 1 ] && return 0
  # Alike but for munitions in flight: every difference of this run is one.
  awk -v r="$(grep -c '^== run' "$log")" '/^== run/ { n++ } n == r && /^  [0-9]/ && !/\((munition|no id)\)$/ { bad = 1 }
    END { exit bad }' "$log" && return 2
  return 1
}

run_cell() {  # MACHINES LOSS DELAY KILL
  local n=$1 loss=$2 delay=$3 kill=$4 r passed=0 settled=0 result name="m$1-l$2-d$3-k$4"
  local log="$out/$name.log"
  : >"$log"
  for ((r = 0; r < runs; r++)); do
    echo "== run $r" >>"$log"
    one_run "$n" "$loss" "$delay" "$kill" "$log"
    result=$?
    if [ "$result" = 0 ]; then passed=$((passed + 1)); settled=$((settled + 1)); echo "identical" >>"$log"; fi
    if [ "$result" = 2 ]; then settled=$((settled + 1)); echo "alike but for munitions and id-less objects" >>"$log"; fi
  done
  # The fields that differed, with the number of runs they differed in, and
  # a few of the objects.
  local fields objects
  fields=$(awk '/^== run/ { r++ } /^  [0-9]/ && !/\((munition|no id)\)$/ { f = $3 == "only" ? "presence" : ""; for (k = 3; k <= NF && f == ""; k += 2) if (!(($k, r) in s)) { s[$k, r] = 1; c[$k]++ }
      if (f != "" && !((f, r) in s)) { s[f, r] = 1; c[f]++ } }
    END { for (f in c) { printf "%s%s(%d)", sep, f, c[f]; sep = " " } }' "$log" | tr -s ' ')
  objects=$(awk '/^  [0-9]/ && !/\((munition|no id)\)$/ { sub(/:.*/, "", $0); sub(/^  /, ""); if (!($0 in s)) { s[$0] = 1; if (n++ < 6) printf "%s%s", (n > 1 ? ", " : ""), $0 } }' "$log")
  printf 'machines %d loss %2d%% delay %3d ms host-killed %d: %d/%d identical, %d/%d but for munitions and id-less%s%s\n' \
    "$n" "$loss" "$delay" "$kill" "$passed" "$runs" "$settled" "$runs" "${fields:+; fields: $fields}" \
    "${objects:+; objects: $objects}" >"$out/$name.cell"
}

order=()
for n in 2 3 4; do
  for cell in '0 100' '10 100' '30 200'; do
    for kill in 0 1; do
      name="m$n-l${cell% *}-d${cell#* }-k$kill"
      [[ "$name" =~ ${ONLY:-.} ]] || continue
      order+=("$name")
      if [ "$n" = 2 ] && [ "$kill" = 1 ]; then
        printf 'machines 2 loss %2d%% delay %3d ms host-killed 1: one survivor, nothing to compare\n' "${cell% *}" "${cell#* }" >"$out/$name.cell"
        continue
      fi
      while [ "$(jobs -rp | wc -l)" -ge "$cells" ]; do wait -n; done
      ( run_cell "$n" $cell "$kill" ) &
    done
  done
done
wait
for name in "${order[@]}"; do cat "$out/$name.cell"; done
echo "differences per run: $out"
