#!/usr/bin/env bash
# Builds everything and runs every test with CTest:
#  1. a release build: unit, offscreen, sound, artwork, soak and end-to-end
#     tests; as root it first builds the Debian packages (dpkg-buildpackage),
#     checks them with lintian, installs the game so the end-to-end tests can
#     start it from its launcher, checks the installed manual pages with man
#     and runs the package's own installed-package tests (autopkgtest);
#  2. the fuzz targets, each for a bounded time (seconds: VORREL_FUZZ_SECONDS);
#  3. an AddressSanitizer + UndefinedBehaviorSanitizer build running the unit
#     and offscreen tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh" build test

echo "== Release build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$jobs"
if [ "$(id -u)" -eq 0 ]; then
  echo "== Debian package"
  # Built once, without the build's tests: the same tests run below in the
  # release build. The end-to-end test of the installed package finds it in
  # build/.
  deb="$root/build/deb"
  rm -rf "$deb"
  DEB_BUILD_OPTIONS=nocheck "$root/scripts/build-deb.sh" "$deb" -Pnocheck >"$root/build/deb.log" 2>&1 \
    || { tail -n 50 "$root/build/deb.log" >&2; echo "package build failed: build/deb.log" >&2; exit 1; }
  changes=$(ls "$deb"/vorrel_*.changes)
  "$root/tests/packaging/lintian.sh" "$changes"
  rm -f "$root"/build/vorrel_*.deb
  cp "$deb"/vorrel_*.deb "$root/build/"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "$root"/build/vorrel_*.deb >/dev/null </dev/null
  "$root/tests/packaging/check_manpage.sh" /usr/share/man/man6/vorrel.6.gz /usr/share/man/nl/man6/vorrel.6.gz
  # The installed-package tests, as Debian's test runner runs them.
  autopkgtest --quiet "$changes" -- null
fi
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== Fuzzing"
bash "$root/fuzz/run.sh" "$root/build-fuzz" "${VORREL_FUZZ_SECONDS:-60}"

echo "== Sanitizer build"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVORREL_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -LE e2e
