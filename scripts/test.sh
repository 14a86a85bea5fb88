#!/usr/bin/env bash
# Builds everything and runs every test with CTest:
#  1. a release build: unit, offscreen, sound, artwork, soak and end-to-end
#     tests; as root it first builds the Debian package and installs it, so
#     the end-to-end tests can start the installed game from its launcher,
#     lintian checks the package and man checks the installed manual pages;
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
  (cd "$root/build" && cpack -G DEB >/dev/null)
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "$root"/build/vorrel_*.deb >/dev/null </dev/null
  "$root/tests/packaging/check_manpage.sh" /usr/share/man/man6/vorrel.6.gz /usr/share/man/nl/man6/vorrel.6.gz
fi
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== Fuzzing"
bash "$root/fuzz/run.sh" "$root/build-fuzz" "${VORREL_FUZZ_SECONDS:-60}"

echo "== Sanitizer build"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVORREL_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -LE e2e
