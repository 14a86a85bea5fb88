#!/usr/bin/env bash
# Runs the benchmarks in a release build of their own and prints their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORREL_BUILD_BENCH=ON -DVORREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

echo "== Word-list loading"
"$build/bench/bench_wordlist"
echo "== Bitmap loading"
"$build/bench/bench_bitmap"

export DISPLAY=:$(( 90 + RANDOM % 100 ))
Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
echo "== Start-up"
"$build/bench/bench_startup" 10 "$build/data" "$build/vorrel" "$build/bench/bench_minimal_window"
echo "== Idle start panel"
(cd "$build/data" && "$build/bench/bench_animation" "$build/vorrel" 30)
echo "== Idle with the window unmapped"
(cd "$build/data" && "$build/bench/bench_idle_unmapped" "$build/vorrel" 30)
echo "done"
