# Sourced by the end-to-end scripts. expect_trace compares what the runs of a
# script traced with the script's expected trace, <script>.trace beside it,
# through diff: the trace files given, in order, each after a "== <name>" line,
# with the work folder written as WORK. DOVRAK_UPDATE_TRACES=1 writes the
# expected file instead; review its diff before committing it.
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The script's own folder (its room), found now: the script may cd later.
e2e_script_dir=$(cd "$(dirname "${BASH_SOURCE[-1]}")" && pwd)

expect_trace() {  # work folder, trace files...
  local work=$1 name expected actual f
  shift
  name=$(basename "${BASH_SOURCE[1]}" .sh)
  expected="$e2e_script_dir/$name.trace"
  actual="$work/expected-trace-actual.txt"
  : >"$actual"
  for f in "$@"; do
    echo "== $(basename "$f")" >>"$actual"
    if [ -f "$f" ]; then sed "s|$work|WORK|g" "$f" >>"$actual"; else echo "(no trace)" >>"$actual"; fi
  done
  if [ "${DOVRAK_UPDATE_TRACES:-0}" = 1 ]; then cp "$actual" "$expected"; return 0; fi
  [ -f "$expected" ] || { echo "no expected trace $expected; run with DOVRAK_UPDATE_TRACES=1"; exit 1; }
  diff -u "$expected" "$actual" || { echo "the trace differs from $expected"; exit 1; }
}
