# Helpers of the network end-to-end runs (the support file of the network_*.sh runs): several headless instances of the
# game on loopback ports, one hosting, the others joining, each with its own
# input file, trace and state dump (dumped every tick).
#
# Every instance meets the others in the lobby first: the joiners press
# Ready at frame JOIN_READY (default 900), the host at HOST_READY (default
# 1000, when all have joined); the frames of WORK/in<i>.txt count from
# LOBBY_FRAMES (default 2000) on, when the mission runs (an Enter before it
# would be taken by the lobby, and the briefing would wait for ever). WORK/lobby<i>.txt,
# when present, holds further lobby lines (frames as they stand).
#
#   start_instances BUILD WORK N TICKS      (after writing WORK/in<i>.txt)
#                                           each plays until world tick TICKS
#   wait_for_tick TRACE PID TICK            until the instance passed TICK
#   common_tick WORK N FROM                 the first tick >= FROM in every dump
#   compare_dumps WORK A B TICK TOLERANCE [HEALTH [LAG]]
#                                           same mission objects alive, same
#                                           sides, health within HEALTH points
#                                           (default 0), positions within
#                                           TOLERANCE world units, B's state
#                                           taken from TICK or up to LAG ticks
#                                           around it (default 0); prints the drift
# Variables: NET_DROP, NET_DELAY (test switches of the session layer, on every
# instance), NET_MAX_FRAMES (each instance's frame limit, see start_instances), NET_PORT (default a free port, free_port of e2e_support.bash); NET_LAN=1 gives the joiners no -N, so that they find
# the host by the local network search (on loopback's broadcast address).
. "$(dirname "${BASH_SOURCE[0]}")/../e2e_support.bash"

start_instances() {
  local build=$1 work=$2 n=$3 ticks=$4 i opt
  sample_data "$build" "$work/sample"
  cd "$work/sample"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13
  export DOVRAK_NET_PORT=${NET_PORT:-$(free_port)} DOVRAK_DUMP_EVERY=1 DOVRAK_MAX_TICKS=$ticks
  export DOVRAK_NET_DROP=${NET_DROP:-0} DOVRAK_NET_DELAY=${NET_DELAY:-0}
  PIDS=()
  local offset=${LOBBY_FRAMES:-2000} ready
  # Frames only as a safety net: a machine waiting on its peers takes frames
  # without ticks, as many as the load of the machine makes.
  # NET_MAX_FRAMES sets it for a build that runs far faster than the real
  # time the session's silence and resends count in (an optimised build: a
  # dead host is dropped after 20 s of real time, however many frames that is).
  export DOVRAK_MAX_FRAMES=${NET_MAX_FRAMES:-$((ticks * 6 + offset))}
  local address=(-N127.0.0.1)
  if [ -n "${NET_LAN:-}" ]; then address=(); export DOVRAK_NET_SEARCH_ADDRESS=127.255.255.255; fi
  for ((i = 0; i < n; i++)); do
    if [ "$i" = 0 ]; then opt=(-S1 -PHost); ready=${HOST_READY:-1000}; else opt=(-S0 "${address[@]}" -PPlayer$((i + 1))); ready=${JOIN_READY:-900}; fi
    [ -f "$work/in$i.txt" ] || printf '100 key-down 13\n102 key-up 13\n' >"$work/in$i.txt"
    # The frames of the wait for the other players depend on how loaded the
    # machine is: Return again now and then, in case the mission's opening
    # popup came after the first (a Return in the mission does nothing).
    {
      [ -f "$work/lobby$i.txt" ] && cat "$work/lobby$i.txt"
      printf '%d move 450 588\n%d button-down left\n%d button-up left\n' "$ready" $((ready + 1)) $((ready + 2))
      {
        cat "$work/in$i.txt"
        for f in 300 600 1000 1500 2200 3000; do printf '%d key-down 13\n%d key-up 13\n' "$f" $((f + 2)); done
      } | awk -v o="$offset" '/^[0-9]/ { $1 += o } { print }'
    } | sort -n -s -k1,1 >"$work/input$i.txt"
    DOVRAK_INPUT="$work/input$i.txt" DOVRAK_CONFIG_DIR="$work/c$i" DOVRAK_TRACE="$work/t$i.txt" \
      DOVRAK_DUMP="$work/d$i.txt" DOVRAK_NET_SEED=$i "$build/dovrak" -G1 -M1 "${opt[@]}" >"$work/o$i.txt" 2>&1 &
    PIDS+=($!)
    # A joiner that searches before the host listens asks "try again?",
    # and that question takes the click meant for its Ready button: the
    # first joiner starts once the host is up, and each next one once the
    # one before it joined, so that instance i takes slot i.
    wait_for_trace "$work/t$i.txt" "${PIDS[$i]}" "$([ "$i" = 0 ] && echo '^lobby hosting' || echo '^lobby joined')"
  done
  cd - >/dev/null
}

# The waits last as long as the instance runs (it ends by its frame count),
# not for a number of seconds a loaded machine may need.
wait_for_trace() {
  local trace=$1 pid=$2 pattern=$3
  while :; do
    grep -q "$pattern" "$trace" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  grep -q "$pattern" "$trace" 2>/dev/null && return 0
  echo "never traced in $trace: $pattern"; tail -n 5 "$trace" 2>/dev/null; return 1
}

# wait_for_tick TRACE PID TICK: until the trace has passed world tick TICK
# (a machine catching up runs several ticks a frame, so it may skip TICK
# itself); fails when the instance ended first.
wait_for_tick() {
  local trace=$1 pid=$2 tick=$3
  while :; do
    awk -v t="$tick" '$1 == "world-ticks" && $2 >= t { f = 1 } END { exit !f }' "$trace" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  awk -v t="$tick" '$1 == "world-ticks" && $2 >= t { f = 1 } END { exit !f }' "$trace" 2>/dev/null
}

wait_instances() {
  local p status=0
  for p in "${PIDS[@]}"; do wait "$p" || status=1; done
  return $status
}

common_tick() {
  local work=$1 n=$2 from=$3 i
  for ((i = 0; i < n; i++)); do awk -v f="$from" '$1 >= f { print $1 }' "$work/d$i.txt" | sort -un; done |
    sort -n | uniq -c | awk -v n="$n" '$1 == n && t == "" { t = $2 } END { print t }'
  # (The last reader takes every line: one that left early would end the
  # writers before it with SIGPIPE, which pipefail turns into a failure.)
}

# Mission objects are those the mission file placed (ids 1 to 0x7FFFFF); the
# objects made during play (shots, wrecks, effects) get ids of the machine
# that made them and are not compared. With LAG, an object of A at TICK
# agrees when B showed it so at some tick within LAG of TICK: the machines are
# kept alike by messages, not in lockstep, so in a fight a hit or a death
# reaches the others a few ticks after the machine that worked it out. The
# same holds the other way: an object B shows at TICK that A does not agrees
# when A showed it within LAG of TICK.
compare_dumps() {
  local work=$1 a=$2 b=$3 tick=$4 tol=$5 health=${6:-0} lag=${7:-0}
  awk -v t="$tick" '$1 == t && $3 > 0 && $3 < 8388608 { print $3, $5, $10, $6, $7 }' "$work/d$a.txt" | sort >"$work/cmp$a"
  awk -v t="$tick" -v l="$lag" '$1 >= t - l && $1 <= t + l && $3 > 0 && $3 < 8388608 { print $3 }' "$work/d$a.txt" |
    sort -u >"$work/near$a"
  awk -v t="$tick" -v l="$lag" '$1 >= t - l && $1 <= t + l && $3 > 0 && $3 < 8388608 { print $1, $3, $5, $10, $6, $7 }' \
    "$work/d$b.txt" >"$work/cmp$b"
  awk -v t="$tick" -v tol="$tol" -v hp="$health" -v a="$a" -v b="$b" -v l="$lag" -v near="$work/near$a" '
    function gap(x, y) { return x < y ? y - x : x - y }
    FILENAME == near { nearA[$1] = 1; next }
    FNR == NR { ids[$1] = 1; side[$1] = $2; hpA[$1] = $3; xA[$1] = $4; yA[$1] = $5; next }
    {
      # The record of B for each object: the alike one nearest TICK; failing that, the one of TICK itself.
      id = $2; seen[id] = 1; if ($1 == t) atT[id] = 1
      if (!(id in lastB) || $1 > lastB[id]) lastB[id] = $1
      if ($1 > lastTick) lastTick = $1
      # An object alive below zero hit points is one no damage destroys (a
      # lodgment of a plain overlay): its count only says how often it was
      # hit, and the blasts each machine works out near it differ a little.
      h = hpA[id] <= 0 && $4 <= 0 ? 0 : gap(hpA[id], $4); dx = xA[id] - $5; dy = yA[id] - $6; d = sqrt(dx * dx + dy * dy)
      ok = (id in ids) && side[id] == $3 && h <= hp && d <= tol
      dt = gap($1, t)
      if (ok && (!(id in good) || dt < gdt[id])) { good[id] = 1; gdt[id] = dt; bh[id] = h; bd[id] = d }
      if (!(id in good) && (!(id in worst) || $1 == t)) { worst[id] = 1; wside[id] = $3; wh[id] = $4; wd[id] = d }
    }
    END {
      for (id in ids) {
        n++
        if (!(id in seen)) { print "object " id " alive on one machine only"; bad = 1; continue }
        if (!(id in good)) {
          if (side[id] != wside[id]) print "object " id " side " side[id] " vs " wside[id]
          if (!(hpA[id] <= 0 && wh[id] <= 0) && gap(hpA[id], wh[id]) > hp) print "object " id " health " hpA[id] " vs " wh[id]
          if (wd[id] > tol) print "object " id " drifted " wd[id]
          bad = 1; continue
        }
        if (bh[id] > hm) hm = bh[id]
        if (bd[id] > m) { m = bd[id]; who = id }
      }
      # One that B shows at TICK and A not is alike when A showed it within
      # LAG (it died there a little before, or was made a little after), or
      # when B lost it too within LAG (its last record comes before the last of B).
      for (id in atT) if (!(id in ids) && !(id in nearA) && !(lastB[id] < t + l && lastB[id] < lastTick)) {
        print "object " id " alive on one machine only"; bad = 1
      }
      printf "machines %s and %s: %d objects, largest drift %.1f (object %s), largest health gap %d\n", a, b, n, m, who, hm
      exit bad
    }' "$work/cmp$a" "$work/cmp$b" "$work/near$a"
}
