#!/usr/bin/env bash
# Makes the source package as a distribution makes it from an upstream
# release (the tarball of scripts/make-tarball.sh and debian/, by
# scripts/build-deb.sh) and builds it as Debian's build daemons build it, in minimal
# Debian 12 (bookworm), Debian 13 (trixie) and unstable (sid) systems, and
# checks the result with each release's own tools:
#  - the build: dpkg-buildpackage in a system made by mmdebstrap
#    --variant=buildd with only the Build-Depends (scripts/debian-system.sh),
#    run by an ordinary user, with no network, HOME pointing nowhere, no
#    display, session bus or sound server; the build runs its build-time
#    tests, and a compiler warning fails it;
#  - lintian -I -E --pedantic on the .changes (no error, no warning but
#    newer-standards-version where the release's lintian is older than the
#    package's Standards-Version), the
#    check of how the packages are split, and appstreamcli validate of the
#    installed metainfo, in a system of the same release with those tools.
# Each release keeps a compiler cache of its own (bound into its build
# system), so a second run compiles little. Where unstable's Build-Depends
# cannot be installed from the archive as it is (in the middle of a
# transition), the check says so and goes on; any build, test, lintian or
# validation failure fails it.
#
#   release-check.sh [RELEASE...]     (default: bookworm trixie sid)
#
# Results and logs: build-release-check/RELEASE/ in the project folder.
# Jobs for each build: VORREL_JOBS (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- bookworm trixie sid
jobs=${VORREL_JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorrel
work=$root/build-release-check
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
started=$SECONDS

# Files in earlier runs' folders belong to the build systems' users; as an
# ordinary user they are removed in a namespace that maps them back.
if [ -d "$work" ]; then
  if [ "$(id -u)" -eq 0 ]; then rm -rf "$work"; else unshare --map-auto --map-root-user rm -rf "$work"; fi
fi
mkdir -p "$work/source" "$cache/ccache"

echo "== Source package"
"$root/scripts/build-deb.sh" "$work/source" -S -d >"$work/source.log" 2>&1 \
  || { tail -n 30 "$work/source.log" >&2; echo "source package failed: $work/source.log" >&2; exit 1; }
rm -rf "$work/source/vorrel-$upstream" "$work/source/vorrel-$upstream.tar.xz"

# Run in the build system as root: builds as the build user, then hands the
# results to the machine's user.
build_script='
set -euo pipefail
jobs=$1 version=$2
cat >/tmp/build <<EOF
set -euo pipefail
cd /build
cp /source/vorrel_$version.dsc /source/vorrel_*.tar.* .
dpkg-source -x vorrel_$version.dsc vorrel-$version >/dev/null
cd vorrel-$version
export CCACHE_DIR=/ccache CCACHE_MAXSIZE=2G CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export DEB_BUILD_OPTIONS=parallel=$jobs
ccache -z >/dev/null
echo "versions: \$(gcc -dumpfullversion) \$(dpkg-query -W qt6-base-dev | cut -f2) \$(cmake --version | sed -n "s/^cmake version //p")"
status=0
dpkg-buildpackage -us -uc || status=\$?
ccache --print-stats | sed -n "s/^\(direct_cache_hit\|preprocessed_cache_hit\|cache_miss\)\t/ccache \1 /p"
exit \$status
EOF
status=0
setpriv --reuid=1000 --regid=1000 --clear-groups bash /tmp/build || status=$?
cp /build/vorrel_* /build/vorrel-data_* /build/vorrel-dbgsym_* /result/ 2>/dev/null || true
exit "$status"
'
# Run in the lint system as root: the checks run as nobody.
lint_script='
set -euo pipefail
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups bash /check/lintian.sh /result/vorrel_*.changes || status=1
setpriv --reuid=65534 --regid=65534 --clear-groups bash /check/check_packages.sh /result/vorrel_*.changes || status=1
mkdir /tmp/installed
dpkg-deb -x /result/vorrel_*.deb /tmp/installed
echo "appstreamcli $(appstreamcli --version | sed -n "s/^AppStream version: //p")"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  appstreamcli validate --no-net --pedantic /tmp/installed/usr/share/metainfo/*.metainfo.xml || status=1
exit "$status"
'

summary=()
failed=0
check_release() {
  local release=$1 out=$work/$1 status=0 build lint line
  mkdir -p "$out/result" "$cache/ccache/$release"
  echo "== $release: build system"
  build=$("$root/scripts/debian-system.sh" "$release" build) || status=$?
  if [ "$status" -eq 3 ] && [ "$release" = sid ]; then
    summary+=("$release: NOT BUILT: its Build-Depends cannot be installed from unstable as the archive is now")
    return 0
  elif [ "$status" -ne 0 ]; then
    summary+=("$release: FAILED: no build system")
    return 1
  fi
  lint=$("$root/scripts/debian-system.sh" "$release" lint) || { summary+=("$release: FAILED: no lint system"); return 1; }

  echo "== $release: build (log: $out/build.log)"
  local begun=$SECONDS
  "$root/scripts/debian-chroot.sh" --offline \
    --bind-ro "$work/source" /source --bind "$out/result" /result \
    --bind "$cache/ccache/$release" /ccache --chown /ccache \
    "$build" bash -c "$build_script" build "$jobs" "$version" >"$out/build.log" 2>&1 || status=$?
  local seconds=$((SECONDS - begun))
  read -r _ gcc qt cmake < <(grep -m1 '^versions: ' "$out/build.log" || echo "- ? ? ?")
  local tests warnings hits misses
  tests=$(grep -E '^[0-9]+% tests passed' "$out/build.log" | tail -n 1 || true)
  warnings=$(grep -cE '^[^ ]+:[0-9]+:([0-9]+:)? warning: ' "$out/build.log" || true)
  hits=$(awk '$1 == "ccache" && $2 ~ /hit/ { n += $3 } END { print n + 0 }' "$out/build.log")
  misses=$(awk '$1 == "ccache" && $2 == "cache_miss" { n += $3 } END { print n + 0 }' "$out/build.log")
  line="$release: GCC $gcc, Qt $qt, CMake $cmake; build ${seconds} s (compiler cache: $hits hits, $misses misses);"
  line+=" tests: ${tests:-none ran}; compiler warnings: $warnings"
  if [ "$status" -ne 0 ] || [ "$warnings" -ne 0 ]; then
    grep -E '^[^ ]+:[0-9]+:([0-9]+:)? warning: |\*\*\*Failed|\*\*\*Timeout|^dpkg-buildpackage: error' "$out/build.log" | head -n 20 >&2 || true
    tail -n 30 "$out/build.log" >&2
    summary+=("$line; FAILED (build.log)")
    return 1
  fi

  echo "== $release: lintian and appstreamcli (log: $out/lint.log)"
  status=0
  "$root/scripts/debian-chroot.sh" --offline \
    --bind-ro "$out/result" /result --bind-ro "$root/tests/packaging" /check \
    "$lint" bash -c "$lint_script" >"$out/lint.log" 2>&1 || status=$?
  local lintian appstream
  lintian=$(grep -E '^lintian [^ ]+ -I' "$out/lint.log" | cut -d' ' -f2 || true)
  lintian+=" $(sed -n 's/^lintian: //p' "$out/lint.log")"
  appstream=$(sed -n 's/^appstreamcli //p' "$out/lint.log")
  appstream+=" $(grep -E 'Validation (was successful|failed)' "$out/lint.log" | sed 's/^[^A-Z]*//' || true)"
  line+="; lintian $lintian; AppStream $appstream"
  if [ "$status" -ne 0 ]; then
    cat "$out/lint.log" >&2
    summary+=("$line; FAILED (lint.log)")
    return 1
  fi
  summary+=("$line; passed")
}

for release in "$@"; do
  check_release "$release" || failed=1
done
echo "== Release check in $((SECONDS - started)) s"
printf '%s\n' "${summary[@]}"
exit "$failed"
