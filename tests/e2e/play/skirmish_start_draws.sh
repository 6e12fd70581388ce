#!/usr/bin/env bash
# Both sample skirmish maps set up from the front end (the I.L.A., Easy) and
# started with several seeds, so that both draws of the headquarters come
# up on each map: the player's headquarters at the first start position and
# the computer's at the second, and the other way round. Whichever the
# draw, each side's start tanks stand beside its own headquarters: within
# 300 of it and nearer to it than to the other side's (the player's two
# tanks, the computer's guard), and nothing has been fought over yet.
set -euo pipefail
. "$(dirname "$0")/../e2e_support.bash"
e2e_start "$1"
cd "$work/sample"
for map in 50 51; do
  draws=""
  for seed in 13 1 2 3 4 5 6 7; do
    {
      start_skirmish "$map"
      press_key 200 27
      press_key 230 13
    } > "$work/input.txt"
    e2e_game DOVRAK_MAX_FRAMES=320 DOVRAK_SEED="$seed" DOVRAK_TRACE="$work/trace.txt" \
      DOVRAK_INPUT="$work/input.txt" DOVRAK_DUMP="$work/dump.txt"
    E2E_NAME="map $map seed $seed" e2e_run
    has_lines "$work/trace.txt" "skirmish-start $map nation 1 cammo 3 5 difficulty 0" "mission-start $map"
    # Dump fields: tick slot id resource side x y altitude heading health behaviour order.
    draw=$(awk -v map="$map" -v seed="$seed" '
      $4 ~ /_Headquarters$/ { hx[$5] = $6; hy[$5] = $7 }
      $4 ~ /_Tank$/ { n++; side[n] = $5; x[n] = $6; y[n] = $7; health[n] = $10; ids[n] = $3 }
      function d(k, s) { return sqrt((x[k] - hx[s]) ^ 2 + (y[k] - hy[s]) ^ 2) }
      END {
        if (!(1 in hx) || !(2 in hx)) { print "map " map " seed " seed ": not both headquarters" > "/dev/stderr"; exit 1 }
        count[1] = count[2] = 0
        for (k = 1; k <= n; k++) {
          s = side[k]; o = 3 - s; count[s]++
          if (d(k, s) > 300 || d(k, s) >= d(k, o) || health[k] < 100) {
            printf "map %s seed %s: tank %s of side %s at %d %d (health %d), %d from its headquarters, %d from the other\n",
              map, seed, ids[k], s, x[k], y[k], health[k], d(k, s), d(k, o) > "/dev/stderr"
            bad = 1
          }
        }
        if (count[1] != 2 || count[2] != 1) { print "map " map " seed " seed ": tanks " count[1] " and " count[2] > "/dev/stderr"; bad = 1 }
        if (bad) exit 1
        print hx[1] "," hy[1]
      }' "$work/dump.txt") || exit 1
    echo "map $map seed $seed: the player's headquarters at $draw"
    case " $draws " in *" $draw "*) ;; *) draws="$draws $draw" ;; esac
    [ "$(echo $draws | wc -w)" -lt 2 ] || break
  done
  [ "$(echo $draws | wc -w)" = 2 ] || { echo "map $map: only one draw came up:$draws"; exit 1; }
done
echo ok
