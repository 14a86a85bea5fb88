#!/usr/bin/env bash
# Builds everything and runs every test with CTest, and leaves the machine as
# it found it:
#  1. a release build: unit, offscreen, sound, artwork, soak and end-to-end
#     tests; first the Debian packages are built and checked with lintian,
#     and installed, removed and purged, and tested with autopkgtest, in
#     throwaway systems of the Debian release this machine runs
#     (scripts/package-tests.sh), never in the machine's own;
#  2. the fuzz targets, all at once, each for a bounded time (seconds:
#     VORREL_FUZZ_SECONDS);
#  3. an AddressSanitizer + UndefinedBehaviorSanitizer build running the unit
#     and offscreen tests.
# A step that fails does not end the run: the steps that do not need it run
# all the same, and the run ends with a line for every step (passed, failed,
# or skipped and why) and exits with status 1 if any failed.
# The builds are those of CMakePresets.json; they share one compiler cache
# (scripts/compiler-cache.sh), so what another build or another clone has
# compiled before is not compiled again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# One test more than there are cores: the sound tests, started first, spend
# nearly all their time waiting for sound servers and timers.
test_jobs=$((jobs + 1))
# What each step leaves for the summary besides its verdict (a part it
# skipped and why: scripts/package-tests.sh writes there).
notes_dir=$(mktemp -d)
export VORREL_STEP_NOTES=""

names=()
results=()
started=$SECONDS
current=""
cache_count() { # hits or misses of the compiler cache so far
  command -v ccache >/dev/null || { echo 0; return; }
  ccache --print-stats 2>/dev/null | awk -v want="$1" '
    want == "hits" && ($1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit") { n += $2 }
    want == "misses" && $1 == "cache_miss" { n += $2 }
    END { print n + 0 }'
}
hits_before=$(cache_count hits)
misses_before=$(cache_count misses)

summary() {
  local status=$? i failed=0
  trap - EXIT INT TERM
  # A step still running is one the run was stopped in.
  [ -z "$current" ] || { names+=("$current"); results+=("FAILED: stopped while it ran (exit status $status)"); }
  echo
  echo "== Summary of scripts/test.sh"
  for i in "${!names[@]}"; do
    printf '%-30s %s\n' "${names[i]}" "${results[i]}"
    [[ ${results[i]} != FAILED* ]] || failed=1
  done
  [ "$status" -eq 0 ] || failed=1
  echo "compiler cache: $(($(cache_count hits) - hits_before)) hits, $(($(cache_count misses) - misses_before)) misses"
  echo "== $([ "$failed" -eq 0 ] && echo Passed || echo FAILED) in $((SECONDS - started)) s"
  rm -rf "$notes_dir"
  exit "$failed"
}
trap summary EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# step NAME FUNCTION: runs the function in a subshell that stops at its
# first failing command, and notes the verdict, time and notes.
step() {
  local name=$1 status begun=$SECONDS notes
  current=$name
  echo "== $name"
  VORREL_STEP_NOTES=$notes_dir/${#names[@]}
  set +e
  ( set -e; "$2" )
  status=$?
  set -e
  current=""
  names+=("$name")
  notes=$(paste -sd';' "$VORREL_STEP_NOTES" 2>/dev/null | sed 's/;/; /g' || true)
  if [ "$status" -eq 0 ]; then
    results+=("passed $(printf '%5d s' $((SECONDS - begun)))${notes:+ ($notes)}")
  else
    results+=("FAILED $(printf '%5d s' $((SECONDS - begun))) (exit status $status${notes:+; $notes})")
  fi
  return 0
}
# skip NAME REASON: a step that cannot run.
skip() {
  echo "== $1: skipped, $2"
  names+=("$1")
  results+=("skipped: $2")
}
passed() { # NAME: whether that step has run and passed
  local i
  for i in "${!names[@]}"; do
    [ "${names[i]}" != "$1" ] || [[ ${results[i]} != passed* ]] || return 0
  done
  return 1
}
# ctest's own count, for the summary.
ctest_counted() { # ctest ARGUMENT...
  local log=$notes_dir/ctest.log status=0
  ctest "$@" 2>&1 | tee "$log" || status=$?
  sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\2 tests, \1 failed/p' "$log" \
    >>"$VORREL_STEP_NOTES"
  local failed
  failed=$(grep -E '^[[:space:]]*[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)\)' "$log" \
    | awk '{ print $3 }' | paste -sd, - | sed 's/,/, /g' || true)
  [ -z "$failed" ] || echo "failed: $failed" >>"$VORREL_STEP_NOTES"
  local skipped
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  [ "$skipped" -eq 0 ] || echo "$skipped skipped: $(grep '(Skipped)$' "$log" | awk '{ print $3 }' | paste -sd, - \
    | sed 's/,/, /g')" >>"$VORREL_STEP_NOTES"
  return "$status"
}

packages() { "$root/scripts/install-deps.sh" build test; }
release_build() {
  source "$root/scripts/compiler-cache.sh"
  cmake --preset release "${compiler_launcher[@]}" >/dev/null
  cmake --build --preset release -j"$jobs"
}
debian_packages() {
  # Built, checked with lintian and tested installed in throwaway Debian
  # systems; the end-to-end test of the installed packages finds them in
  # build/.
  source "$root/scripts/compiler-cache.sh"
  "$root/scripts/package-tests.sh" "$root/build"
  rm -f "$root"/build/vorrel_*.deb "$root"/build/vorrel-data_*.deb
  cp "$root"/build/deb/vorrel_*.deb "$root"/build/deb/vorrel-data_*.deb "$root/build/"
}
release_tests() { ctest_counted --preset release -j"$test_jobs"; }
fuzzing() {
  source "$root/scripts/compiler-cache.sh"
  # The targets draw text offscreen: fontconfig's cache goes with the step,
  # not into the home folder (ccache's folder is named already).
  XDG_CACHE_HOME="$notes_dir/fuzz-cache" bash "$root/fuzz/run.sh" "$root/build-fuzz" "${VORREL_FUZZ_SECONDS:-60}"
}
sanitizer_build() {
  source "$root/scripts/compiler-cache.sh"
  cmake --preset sanitizer "${compiler_launcher[@]}" >/dev/null
  cmake --build --preset sanitizer -j"$jobs"
}
sanitizer_tests() { ctest_counted --preset sanitizer -j"$test_jobs"; }

cd "$root"
step "Packages (build, test)" packages
step "Release build" release_build
step "Debian packages" debian_packages
if passed "Release build"; then
  step "Tests of the release build" release_tests
else
  skip "Tests of the release build" "the release build failed"
fi
step "Fuzzing" fuzzing
step "Sanitizer build" sanitizer_build
if passed "Sanitizer build"; then
  step "Tests of the sanitizer build" sanitizer_tests
else
  skip "Tests of the sanitizer build" "the sanitizer build failed"
fi
