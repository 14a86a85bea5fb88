#!/usr/bin/env bash
# apt-get for the project's scripts, waiting for the package manager's locks
# instead of failing when another program holds them (an update, another
# install): up to five minutes.
#
#   apt-get.sh ARGUMENT...      as apt-get ARGUMENT... (as root, or through sudo)
#
# apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout); the lock of the
# package lists, which `apt-get update` takes, has no such option, so an
# update that fails is tried again until the five minutes are over.
set -euo pipefail
wait_seconds=300
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
command=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@")
[ -z "$sudo" ] || command=("$sudo" "${command[@]}")
if [ "${1:-}" != update ]; then
  exec "${command[@]}" </dev/null
fi
deadline=$((SECONDS + wait_seconds))
until "${command[@]}" </dev/null; do
  if (( SECONDS >= deadline )); then
    echo "$0: apt-get update failed for $wait_seconds s" >&2
    exit 1
  fi
  echo "$0: apt-get update failed (another program may hold the package lists); trying again" >&2
  sleep 10
done
