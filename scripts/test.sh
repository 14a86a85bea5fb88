#!/usr/bin/env bash
# Builds everything and runs every test with CTest, and leaves the machine as
# it found it:
#  1. a release build: unit, offscreen, sound, artwork, soak and end-to-end
#     tests; as root it first builds the Debian packages (dpkg-buildpackage)
#     and checks them with lintian while it installs them, checks the
#     installed manual pages with man and runs the package's own
#     installed-package tests (autopkgtest); the game is removed again
#     afterwards, also when a test fails;
#  2. the fuzz targets, both at once, each for a bounded time (seconds:
#     VORREL_FUZZ_SECONDS);
#  3. an AddressSanitizer + UndefinedBehaviorSanitizer build running the unit
#     and offscreen tests.
# The builds share one compiler cache (scripts/compiler-cache.sh), so what
# another build or another clone has compiled before is not compiled again.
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

# What must not outlive the script: the package checks running beside the
# installed-package tests (each in a process group of its own), and the
# installed game.
background=()
installed=false
apt_config=""
remove_game() {
  "$root/scripts/apt-get.sh" purge -y -q vorrel vorrel-data >/dev/null
  installed=false
}
cleanup() {
  local status=$?
  for pid in "${background[@]}"; do
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
  if $installed; then
    echo "== Removing the installed game"
    remove_game || { echo "scripts/test.sh: could not remove the installed game (vorrel, vorrel-data)" >&2; status=1; }
  fi
  [ -z "$apt_config" ] || rm -f "$apt_config"
  [ -z "$step_name" ] || step "" # the last step, or the one that failed
  echo "== $([ "$status" -eq 0 ] && echo Done || echo Failed) in $((SECONDS - started)) s"
  printf '%s\n' "${times[@]}"
  echo "compiler cache: $(($(cache_count hits) - hits_before)) hits, $(($(cache_count misses) - misses_before)) misses"
  exit "$status"
}
trap cleanup EXIT

# Installs the packages, checks the installed manual pages, runs the
# installed-package tests and removes the game again.
installed_package_tests() {
  local changes=$1 package
  shift
  # The game is installed into the system: one run at a time on a machine.
  exec 9>/var/lock/vorrel-installed-package-tests.lock
  flock -w 1800 9 || { echo "scripts/test.sh: another run's installed-package tests did not end" >&2; return 1; }
  for package in vorrel vorrel-data; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; then
      echo "scripts/test.sh: $package is installed on this machine, and the installed-package tests would" \
        "replace it and remove it; remove it first (apt-get purge vorrel vorrel-data)" >&2
      return 1
    fi
  done
  installed=true
  "$root/scripts/apt-get.sh" install -y -q --no-install-recommends "$@" >/dev/null
  "$root/tests/packaging/check_manpage.sh" /usr/share/man/man6/vorrel.6.gz /usr/share/man/nl/man6/vorrel.6.gz
  # As Debian's test runner runs them. It calls apt-get itself: the
  # configuration file makes those calls wait for dpkg's lock too.
  apt_config=$(mktemp)
  printf 'DPkg::Lock::Timeout "300";\n' >"$apt_config"
  APT_CONFIG=$apt_config autopkgtest --quiet "$changes" -- null
  remove_game
  exec 9>&-
}

step "Release build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release "${compiler_launcher[@]}" >/dev/null
cmake --build "$root/build" -j"$jobs"

if [ "$(id -u)" -eq 0 ]; then
  step "Debian packages"
  # Built once, without the build's tests: the same tests run below in the
  # release build. The end-to-end test of the installed packages finds them
  # in build/.
  deb="$root/build/deb"
  rm -rf "$deb"
  DEB_BUILD_OPTIONS=nocheck "$root/scripts/build-deb.sh" "$deb" -Pnocheck -J"$jobs" >"$root/build/deb.log" 2>&1 \
    || { tail -n 50 "$root/build/deb.log" >&2; echo "package build failed: build/deb.log" >&2; exit 1; }
  changes=$(ls "$deb"/vorrel_*.changes)
  debs=("$deb"/vorrel_*.deb "$deb"/vorrel-data_*.deb)
  rm -f "$root"/build/vorrel_*.deb "$root"/build/vorrel-data_*.deb
  cp "${debs[@]}" "$root/build/"

  step "Package checks beside the installed-package tests"
  # lintian and the package check need nothing but the packages.
  setsid bash -c '"$1" "$3" && "$2" "$3"' checks "$root/tests/packaging/lintian.sh" \
    "$root/tests/packaging/check_packages.sh" "$changes" >"$root/build/package-checks.log" 2>&1 &
  background+=($!)
  installed_package_tests "$changes" "${debs[@]}"
  checks=0
  wait "${background[0]}" || checks=$?
  background=()
  cat "$root/build/package-checks.log"
  [ "$checks" -eq 0 ] || { echo "package checks failed: build/package-checks.log" >&2; exit 1; }
fi

# One test more than there are cores: the sound tests, started first, spend
# nearly all their time waiting for sound servers and timers.
test_jobs=$((jobs + 1))

step "Tests of the release build"
ctest --test-dir "$root/build" --output-on-failure -j"$test_jobs"

step "Fuzzing"
bash "$root/fuzz/run.sh" "$root/build-fuzz" "${VORREL_FUZZ_SECONDS:-60}"

step "Sanitizer build"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVORREL_SANITIZE=ON "${compiler_launcher[@]}" >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
step "Tests of the sanitizer build"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$test_jobs" -LE e2e
