#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes each target's seed corpus and
# runs every target for a bounded time, all at once. A crash, sanitizer
# report, timeout or forbidden exception is a finding: its input is kept under
# <build>/fuzz-runs/<target>/findings/ and the script exits with status 1.
#
# Usage: fuzz/run.sh [build folder] [seconds per target]
#   defaults: build-fuzz/ in the repository, 60 seconds.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$repo/build-fuzz}")"
seconds="${2:-60}"

# The fuzz build of CMakePresets.json, in the folder given.
(cd "$repo" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" --target vorrel_fuzz -j"$(nproc)"

# The targets run at once, each on a core of its own where there are enough.
pids=()
names=()
while IFS=$'\t' read -r name fuzzer seeder; do
  [ -n "$name" ] || continue
  work="$build/fuzz-runs/$name"
  rm -f "$work/status"
  rm -rf "$work/tmp"
  mkdir -p "$work/corpus" "$work/seeds" "$work/findings" "$work/tmp"
  if [ -n "$seeder" ]; then
    "$seeder" "$work/seeds"
  fi
  echo "== $name: $seconds s"
  (
    status=0
    TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen "$fuzzer" "$work/corpus" "$work/seeds" \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" >"$work/log.txt" 2>&1 || status=$?
    echo "$status" >"$work/status"
  ) &
  pids+=($!)
  names+=("$name")
done <"$build/fuzz/targets.txt"
wait "${pids[@]}"

findings=0
summary=""
for name in "${names[@]}"; do
  work="$build/fuzz-runs/$name"
  status=$(cat "$work/status")
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -n 1)"
  found="$(find "$work/findings" -type f | wc -l)"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    findings=1
    tail -n 40 "$work/log.txt"
  fi
  summary+="$name: ${runs:-?} executions, $found finding(s), exit status $status, log $work/log.txt"$'\n'
done

printf '%s' "$summary"
exit "$findings"
