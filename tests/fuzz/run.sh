#!/usr/bin/env bash
# Runs the fuzz targets of a DOVRAK_FUZZ build over their seed corpora.
#
#   tests/fuzz/run.sh BUILD SECONDS [JOBS [TARGET...]]
#
# Writes the seeds (dovrak-fuzz-seeds, with the repro inputs of
# $DOVRAK_REPRO_DIR, default tests/repro of the checkout, when that
# folder exists), then runs each target for SECONDS, JOBS at a time, growing
# BUILD/fuzz/corpus/<target>. A crash, leak, timeout or out-of-memory is kept
# in BUILD/fuzz/findings/ and fails the run, unless tests/fuzz/pending.txt
# names it as a finding whose fix has not landed yet (its repro seed is then
# left out, and a report at its place is shown as known).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-3}
shift $(( $# < 3 ? $# : 3 ))

out="$build/fuzz"
rm -rf "$out/seeds" "$out/logs" "$out/findings"
mkdir -p "$out/seeds" "$out/logs" "$out/findings" "$out/corpus"
repro=${DOVRAK_REPRO_DIR:-$top/tests/repro}
if [ -d "$repro" ]; then
  "$build/tests/fuzz/dovrak-fuzz-seeds" "$out/seeds" "$repro" >/dev/null
else
  "$build/tests/fuzz/dovrak-fuzz-seeds" "$out/seeds" >/dev/null
fi
pending() { grep -v -E '^[[:space:]]*(#|$)' "$here/pending.txt" 2>/dev/null || true; }
pending | while read -r target seed _; do rm -f "$out/seeds/$target/$seed"; done

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target whose source is here (the helpers build no executable).
  for src in "$here"/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    [ -x "$build/tests/fuzz/$name" ] && targets+=("$name")
  done
fi

run_one() {
  local target=$1 build=$2 seconds=$3 out=$4
  mkdir -p "$out/corpus/$target" "$out/seeds/$target"
  # Findings only: the harness prints every refused input.
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$out/findings/$target-" \
    "$out/corpus/$target" "$out/seeds/$target" >"$out/logs/$target.log" 2>&1
  echo $? >"$out/logs/$target.rc"
}
export -f run_one

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@" || true' _ {} "$build" "$seconds" "$out"

printf '%-22s %10s %8s  %s\n' target executions exec/s result
for target in "${targets[@]}"; do
  log="$out/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  result=ok
  if ls "$out/findings/$target-"* >/dev/null 2>&1; then
    report=$(grep -m1 -E '^SUMMARY|ERROR: libFuzzer' "$log" | sed "s|$top/||g" || true)
    result="FINDING: ${report:0:120}"
    while read -r t _ place; do
      if [ "$t" = "$target" ] && grep -q -E -- "$place" <<<"$report"; then result="known, fix pending: $place"; fi
    done < <(pending)
    [ "${result:0:7}" = FINDING ] && status=1
  elif [ "$(cat "$out/logs/$target.rc" 2>/dev/null)" != 0 ]; then
    result="FAILED: exit $(cat "$out/logs/$target.rc" 2>/dev/null) without a report"
    status=1
  fi
  printf '%-22s %10s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$result"
done
[ $status -eq 0 ] || echo "fuzz: findings are in $out/findings, logs in $out/logs" >&2
exit $status
