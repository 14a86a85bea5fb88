#!/usr/bin/env bash
# Builds everything and runs every test with CTest, and leaves the machine as
# it found it:
#  1. a release build: unit, offscreen, sound, artwork, soak and end-to-end
#     tests; first the Debian packages are built and checked with lintian,
#     and installed, removed and purged, and tested with autopkgtest, in
#     throwaway Debian 12 systems (scripts/package-tests.sh), never in the
#     machine's own;
#  2. the fuzz targets, all at once, each for a bounded time (seconds:
#     VORREL_FUZZ_SECONDS);
#  3. an AddressSanitizer + UndefinedBehaviorSanitizer build running the unit
#     and offscreen tests.
# The builds are those of CMakePresets.json; they share one compiler cache
# (scripts/compiler-cache.sh), so what another build or another clone has
# compiled before is not compiled again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh" build test
source "$root/scripts/compiler-cache.sh"

# Each step's time, printed at the end (also after a failure) with the
# compiler cache's figures.
step_name=""
step_started=$SECONDS
times=()
step() {
  [ -z "$step_name" ] || times+=("$(printf '%-50s %5d s' "$step_name" $((SECONDS - step_started)))")
  step_name=$1
  step_started=$SECONDS
  [ -z "$step_name" ] || echo "== $step_name"
}
cache_count() { # hits or misses of the compiler cache so far
  command -v ccache >/dev/null || { echo 0; return; }
  ccache --print-stats | awk -v want="$1" '
    want == "hits" && ($1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit") { n += $2 }
    want == "misses" && $1 == "cache_miss" { n += $2 }
    END { print n + 0 }'
}
hits_before=$(cache_count hits)
misses_before=$(cache_count misses)
started=$SECONDS

cleanup() {
  local status=$?
  [ -z "$step_name" ] || step "" # the last step, or the one that failed
  echo "== $([ "$status" -eq 0 ] && echo Done || echo Failed) in $((SECONDS - started)) s"
  printf '%s\n' "${times[@]}"
  echo "compiler cache: $(($(cache_count hits) - hits_before)) hits, $(($(cache_count misses) - misses_before)) misses"
  exit "$status"
}
trap cleanup EXIT
cd "$root"

step "Release build"
cmake --preset release "${compiler_launcher[@]}" >/dev/null
cmake --build --preset release -j"$jobs"

step "Debian packages"
# Built, checked with lintian and tested installed in throwaway Debian
# systems; the end-to-end test of the installed packages finds them in build/.
"$root/scripts/package-tests.sh" "$root/build"
rm -f "$root"/build/vorrel_*.deb "$root"/build/vorrel-data_*.deb
cp "$root"/build/deb/vorrel_*.deb "$root"/build/deb/vorrel-data_*.deb "$root/build/"

# One test more than there are cores: the sound tests, started first, spend
# nearly all their time waiting for sound servers and timers.
test_jobs=$((jobs + 1))

step "Tests of the release build"
ctest --preset release -j"$test_jobs"

step "Fuzzing"
bash "$root/fuzz/run.sh" "$root/build-fuzz" "${VORREL_FUZZ_SECONDS:-60}"

step "Sanitizer build"
cmake --preset sanitizer "${compiler_launcher[@]}" >/dev/null
cmake --build --preset sanitizer -j"$jobs"
step "Tests of the sanitizer build"
ctest --preset sanitizer -j"$test_jobs"
