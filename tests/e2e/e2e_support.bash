# Sourced by the end-to-end scripts (with expect_trace.bash, which it
# sources): the work folder and data set of a run, the headless switches,
# running the game and the checks several scripts make of what it wrote.
#
#   e2e_start BUILD [FOLDER]     sets build (absolute) and work (a temporary
#                                folder, removed at exit unless KEEP_WORK is
#                                set) and puts the sample data set into
#                                work/FOLDER (default sample)
#   sample_data BUILD DIR        copies the sample data set of BUILD into DIR:
#                                dovrak-mkdata writes it once per build, into
#                                BUILD/e2e-sample (again when dovrak-mkdata is
#                                newer; ctest's e2e.sample_data does it first),
#                                and every script takes a copy of its own
#   free_port                    a UDP port nobody holds now, for a network
#                                run (given to the game in DOVRAK_NET_PORT)
#   e2e_headless NAME=VALUE...   exports the headless switches (no display,
#                                no sound card, the virtual clock, a config
#                                folder in work) and the settings given,
#                                which may replace them
#   e2e_game NAME=VALUE...       the same with the processor score and the
#                                seed pinned (500, 13), as the game runs use
#   e2e_run OPTIONS...           runs the game; an exit code other than 0
#                                fails the script and shows DOVRAK_TRACE
#                                (the message names E2E_NAME where it is set)
#   has_lines TRACE LINE...      every line is a whole line of TRACE
#   in_order [-x] TRACE LINE...  each pattern (each whole line with -x) is
#                                found after the one before
#   same_dumps A B               the two runs wrote the same dump
#   loaded_as_saved SAVED LOADED the dumps at the save and after the load
#                                hold the same objects, the tick aside; they
#                                are left as work/saved.txt, work/loaded.txt
#   lost DUMP TICK RESOURCE      how many objects of RESOURCE the dump shows
#                                that are no longer there at TICK
#   pixel FILE X Y               a pixel of an 800-wide capture or picture,
#                                as hex bytes
#   keep_artifact FILE NAME      keeps FILE as build/e2e-artifacts/NAME for a
#                                person to look at
#   tap_key KEY                  appends to the array events a key down at
#                                frame and up on the next, and moves frame
#                                on by two (for input built as it goes)
#   press_key FRAME KEY          the input lines of a key pressed at FRAME,
#                                let go two frames later
#   click_at FRAME X Y [BUTTON]  the input lines of the pointer moved to X, Y
#                                at FRAME, BUTTON (left) pressed two frames
#                                later and let go two after that
#   start_skirmish [MAP]         the clicks that start a skirmish from the
#                                main menu on MAP (50, the first, Border
#                                Clash, unless 51, River Raid): the I.L.A.,
#                                the team colours, Start (frames 10 to 94;
#                                where tools/sample/sample_front_end.cpp and
#                                the skirmish screen put things)
#   start_first_skirmish         start_skirmish 50
#   first_campaign_win           the input lines that open the campaign from
#                                the main menu, start its first mission and
#                                win it as first_contact_played.sh does (62
#                                frames later, for the opening pause screen),
#                                Enter on the result popup at frame 2600
#   played_twice FRAMES OUTCOME OPTIONS...
#                                runs the game with OPTIONS twice on
#                                work/play.txt (at most FRAMES frames, in the
#                                folder and with the switches set), checks
#                                that the two dumps are alike, that no test
#                                order, attack or build was used and that the
#                                trace line OUTCOME came; sets t (the first
#                                run's trace) and won (the world tick of the
#                                outcome)
#   skirmish_won_by_playing MISSION FRAMES [SEED [X,Y]]
#                                plays work/play.txt twice in work/sample
#                                (dumps every 20 ticks, at most FRAMES
#                                frames; the seed SEED instead of 13) and
#                                checks that the runs are alike, used no
#                                test orders and won the skirmish MISSION
#                                (the I.L.A., Easy) before the computer's
#                                first order at tick 2280: its guard and
#                                headquarters gone, the player's
#                                headquarters standing (at X,Y when given:
#                                the draw the input is made for), a tank of
#                                his left
# The scripts' inline Python imports frames (frames.py beside this file).
. "$(dirname "${BASH_SOURCE[0]}")/expect_trace.bash"
export PYTHONPATH="$e2e_dir${PYTHONPATH:+:$PYTHONPATH}"

e2e_start() {  # build folder, data set folder
  build=$(cd "$1" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  [ -z "${KEEP_WORK:-}" ] || trap - EXIT
  sample_data "$build" "$work/${2:-sample}"
}

# The set is written under a lock, so that scripts started together by hand
# wait for one writer; the stamp is written last, so that a writer stopped
# half-way leaves a set the next script writes again.
e2e_sample_ready() {  # build folder
  local cache=$1/e2e-sample
  (
    flock 9
    if [ ! -f "$cache.stamp" ] || [ "$1/dovrak-mkdata" -nt "$cache.stamp" ]; then
      rm -rf "$cache" "$cache.stamp"
      "$1/dovrak-mkdata" "$cache" >/dev/null
      touch "$cache.stamp"
    fi
  ) 9>"$cache.lock"
}

sample_data() {  # build folder, target folder
  e2e_sample_ready "$1"
  mkdir -p "$2"
  cp -R "$1/e2e-sample/." "$2/"
}

free_port() {
  # The kernel's pick among the free ports: two runs of the suite on one
  # machine do not meet on a port written into a script.
  python3 -c 'import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 0))
print(s.getsockname()[1])'
}

e2e_headless() {  # NAME=VALUE...
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOVRAK_CLOCK=virtual DOVRAK_CONFIG_DIR="$work/config" "$@"
}

e2e_game() {  # NAME=VALUE...
  e2e_headless DOVRAK_CPU_SCORE=500 DOVRAK_SEED=13 "$@"
}

e2e_run() {  # game options...
  local rc
  set +e
  "$build/dovrak" "$@"
  rc=$?
  set -e
  [ $rc -eq 0 ] || { echo "${E2E_NAME:+$E2E_NAME: }exit code $rc, expected 0"; cat "${DOVRAK_TRACE:-/dev/null}"; exit 1; }
}

has_lines() {  # trace, lines...
  local t=$1 line
  shift
  for line in "$@"; do
    grep -qxF "$line" "$t" || { echo "no trace line: $line"; cat "$t"; exit 1; }
  done
}

in_order() {  # [-x] trace, lines...
  local how=() t line from=0 n
  if [ "$1" = -x ]; then how=(-x -F); shift; fi
  t=$1
  shift
  for line in "$@"; do
    n=$(tail -n +$((from + 1)) "$t" | grep -n "${how[@]}" -m1 -- "$line" | cut -d: -f1) ||
      { echo "missing, or out of order: $line"; cat "$t"; exit 1; }
    from=$((from + n))
  done
}

same_dumps() {  # dump of the first run, of the second
  cmp -s "$1" "$2" || { echo "two runs differ:"; diff "$1" "$2" | head; exit 1; }
}

loaded_as_saved() {  # dump written at the save, right after the load
  cut -d' ' -f2- "$1" > "$work/saved.txt"
  cut -d' ' -f2- "$2" > "$work/loaded.txt"
  [ -s "$work/saved.txt" ] || { echo "empty dump at the save"; exit 1; }
  cmp -s "$work/saved.txt" "$work/loaded.txt" ||
    { echo "loaded differs from saved:"; diff "$work/saved.txt" "$work/loaded.txt" | head; exit 1; }
}

lost() {  # dump, last tick, resource
  awk -v r="$3" -v t="$2" '$4 == r { seen[$3] = 1; if ($1 == t) alive[$3] = 1 }
    END { n = 0; for (id in seen) if (!(id in alive)) ++n; print n }' "$1"
}

pixel() {  # file, x, y
  od -An -tx1 -j $((18 + ($3 * 800 + $2) * 2)) -N2 "$1" | tr -d ' \n'
}

keep_artifact() {  # file, name
  mkdir -p "$build/e2e-artifacts"
  cp "$1" "$build/e2e-artifacts/$2"
}

press_key() {  # frame, virtual key
  printf '%d key-down %d\n%d key-up %d\n' "$1" "$2" $(($1 + 2)) "$2"
}

click_at() {  # frame, x, y, button
  printf '%d move %d %d\n%d button-down %s\n%d button-up %s\n' "$1" "$2" "$3" $(($1 + 2)) "${4:-left}" $(($1 + 4)) "${4:-left}"
}

start_skirmish() {  # map
  click_at 10 400 278
  [ "${1:-50}" = 50 ] || click_at 40 300 105
  click_at 50 420 390
  click_at 60 677 429
  click_at 70 755 429 right
  click_at 90 460 589
}

start_first_skirmish() {
  start_skirmish 50
}

first_campaign_win() {
  echo '1 move 400 300'
  click_at 10 400 218
  click_at 40 160 246
  click_at 80 560 490
  echo '100 move 400 300'
  press_key 150 13
  press_key 162 13
  printf '%s\n' '262 move 196 236' '264 button-down left' '266 move 300 300' '268 move 306 306' '270 button-up left'
  printf '%s\n' '362 key-down 18' '363 move 700 300' '364 button-down right' '366 move 500 400' \
    '368 button-up right' '369 key-up 18'
  click_at 382 536 62
  press_key 2600 13
}

# The records of the first mission of a dump (-M starts the mission again
# after its outcome, and the ticks start over).
first_mission_dump() {  # dump, records file
  awk 'NR > 1 && $1 < prev { exit } { print; prev = $1 }' "$1" > "$2"
}

# The run with no input after the start message (WORK/idle.txt): it must be
# lost, not won. Sets t (its trace) and end (the last tick of its first
# mission, whose records are WORK/idle-fight.txt).
idle_run_lost() {  # frame limit, mission number, game options...
  local frames=$1 mission=$2
  shift 2
  DOVRAK_MAX_FRAMES=$frames DOVRAK_INPUT="$work/idle.txt" DOVRAK_TRACE="$work/idle.trace" \
    DOVRAK_DUMP="$work/idle-dump.txt" E2E_NAME=idle e2e_run "$@"
  t="$work/idle.trace"
  grep -qx "mission-outcome $mission 2" "$t" || { echo "the idle run was not lost:"; grep -v '^world-ticks' "$t"; exit 1; }
  ! grep -qx "mission-outcome $mission 1" "$t" || { echo "the idle run was won"; exit 1; }
  first_mission_dump "$work/idle-dump.txt" "$work/idle-fight.txt"
  end=$(tail -n 1 "$work/idle-fight.txt" | cut -d' ' -f1)
}

played_twice() {  # frame limit, outcome line, game options...
  local frames=$1 outcome=$2 run
  shift 2
  for run in 1 2; do
    DOVRAK_MAX_FRAMES=$frames DOVRAK_INPUT="$work/play.txt" DOVRAK_TRACE="$work/play$run.txt" \
      DOVRAK_DUMP="$work/dump$run.txt" E2E_NAME="play $run" e2e_run "$@"
  done
  same_dumps "$work/dump1.txt" "$work/dump2.txt"
  t="$work/play1.txt"
  ! grep -q '^order \|^attack \|^build ' "$t" || { echo "the run used test orders"; exit 1; }
  grep -qx "$outcome" "$t" || { echo "not won:"; grep -v '^world-ticks' "$t"; exit 1; }
  won=$(awk -v m="$outcome" '/^world-ticks / { last = $2 } $0 == m { print last; exit }' "$t")
}

skirmish_won_by_playing() {  # mission number, frame limit, seed, where the player's headquarters stands
  local mission=$1 frames=$2 d last first home
  cd "$work/sample"
  e2e_game DOVRAK_DUMP_EVERY=20 DOVRAK_SEED="${3:-13}"
  played_twice "$frames" "mission-outcome $mission 4"
  has_lines "$t" "skirmish-start $mission nation 1 cammo 3 5 difficulty 0" "mission-start $mission"
  [ "$won" -lt 2280 ] || { echo "won only at tick $won"; exit 1; }
  d="$work/dump1.txt"
  first=$(head -n 1 "$d" | cut -d' ' -f1)
  last=$(tail -n 1 "$d" | cut -d' ' -f1)
  home=$(awk -v f="$first" '$1 == f && $4 == "ILA_Headquarters" { print $6 "," $7 }' "$d")
  [ -z "${4:-}" ] || [ "$home" = "$4" ] || { echo "the player's headquarters at $home, the input is for $4"; exit 1; }
  [ "$(lost "$d" "$last" US_Tank)" = 1 ] || { echo "the computer's guard survived"; exit 1; }
  [ "$(lost "$d" "$last" US_Headquarters)" = 1 ] || { echo "the computer's headquarters survived"; exit 1; }
  [ "$(lost "$d" "$last" ILA_Headquarters)" = 0 ] || { echo "the player's headquarters was lost"; exit 1; }
  [ "$(lost "$d" "$last" ILA_Tank)" -lt 2 ] || { echo "the player lost both tanks"; exit 1; }
}

tap_key() {  # virtual key
  events+=("$frame key-down $1" "$((frame + 1)) key-up $1")
  frame=$((frame + 2))
}

# bash tests/e2e/e2e_support.bash --sample-data BUILD: writes the build's
# sample data set for the scripts that follow (ctest's e2e.sample_data).
if [ "${BASH_SOURCE[0]}" = "$0" ] && [ "${1:-}" = --sample-data ]; then
  set -euo pipefail
  e2e_sample_ready "$(cd "$2" && pwd)"
fi
