#!/usr/bin/env bash
# Runs the benchmarks in a release build of their own and prints their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/install-deps.sh" build bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORREL_BUILD_BENCH=ON -DVORREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

echo "== Word-list loading"
"$build/bench/bench_wordlist"
echo "== Bitmap loading"
"$build/bench/bench_bitmap"

source "$root/scripts/virtual-display.sh"
trap stop_virtual_display EXIT
start_virtual_display 1280x720x24
echo "== Start-up"
"$build/bench/bench_startup" 20 "$build/data" "$build/vorrel" "$build/bench/bench_minimal_window"
echo "== Idle start panel"
(cd "$build/data" && "$build/bench/bench_animation" "$build/vorrel" 30)
echo "== Idle with the window unmapped"
(cd "$build/data" && "$build/bench/bench_idle_unmapped" "$build/vorrel" 30)
echo "done"
