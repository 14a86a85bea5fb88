#!/usr/bin/env bash
# Runs one test in a world of its own, which ends with it:
#
#   own-world.sh [--sound-server] COMMAND [ARGUMENT...]
#
# The command runs as the user who runs the test, in new PID, mount and
# network namespaces (as an ordinary user inside a user namespace, which
# lets it make them):
# - it sees only its own processes: a screen reader's check for another one
#   of the same user (`pgrep -u UID -x orca`) finds none of the machine's;
# - /tmp is a file system of its own in memory (the folders under /tmp that
#   hold the test's working folder or this script are mounted back in), so
#   its X server's sockets, sockets of D-Bus and the sound server and every
#   temporary folder are its own; HOME, the XDG folders and TMPDIR point there
#   (and /var/lib/xkb, where an X server run by root keeps its keymap, is
#   its own too);
# - its network has nothing but an unconfigured loopback: no outside world,
#   and abstract Unix sockets (X servers, D-Bus) of its own.
# When the command ends, or this process is killed (CTest's time-out sends
# SIGKILL; unshare --kill-child passes it on), the kernel kills every process
# left in the namespace, stopped ones too, and the memory file system goes
# with the last of them.
#
# --sound-server starts a private PulseAudio server (scripts/sound-server.sh)
# inside the world first and exports PULSE_SERVER, VORREL_PULSE_SERVER and
# VORREL_SOUND_SERVER_LOG (the server's log, which records every stream it
# creates with its properties).
#
# Where the namespaces cannot be made (user namespaces switched off), the
# command runs in the machine's own world, and the script says so on standard
# error; VORREL_OWN_WORLD is then "none" instead of "yes", so a test that
# cannot be right without it (the screen-reader flows) can skip.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
self=$here/$(basename "${BASH_SOURCE[0]}")
sound=false
options=()
if [[ ${1:-} == --sound-server ]]; then
  sound=true
  options=(--sound-server)
  shift
fi
(( $# > 0 )) || { echo "usage: $0 [--sound-server] COMMAND [ARGUMENT...]" >&2; exit 2; }
stage=${VORREL_WORLD_STAGE:-outside}
unset VORREL_WORLD_STAGE

# Starts the sound server in $1 and exports what its clients need.
start_sound_server() {
  local output
  output=$(bash "$here/../../scripts/sound-server.sh" start "$1")
  eval "$output"
  export VORREL_PULSE_SERVER=$PULSE_SERVER VORREL_SOUND_SERVER_LOG=$1/server.log
}

run_command() {
  if $sound; then
    start_sound_server "${TMPDIR:-/tmp}/sound-server"
  fi
  "$@"
}

case $stage in
  outside)
    namespaces=(--pid --fork --kill-child --mount-proc --net)
    [[ $(id -u) -eq 0 ]] || namespaces=(--user --map-root-user "${namespaces[@]}")
    if ! why=$(unshare "${namespaces[@]}" true 2>&1); then
      echo "own-world.sh: no namespaces of its own here (unshare: ${why:-failed}); the test runs" \
        "in the machine's own world" >&2
      export VORREL_OWN_WORLD=none
      if $sound; then
        scratch=$(mktemp -d)
        trap 'bash "$here/../../scripts/sound-server.sh" stop "$scratch/sound-server"; rm -rf "$scratch"' EXIT
        start_sound_server "$scratch/sound-server"
      fi
      status=0
      "$@" || status=$?
      exit "$status"
    fi
    VORREL_WORLD_STAGE=inside VORREL_WORLD_UID=$(id -u) VORREL_WORLD_GID=$(id -g) \
      exec unshare "${namespaces[@]}" -- "$self" "${options[@]}" "$@"
    ;;
  inside)
    # Process 1 of the new PID namespace, root in its user namespace (if any).
    exec 8</tmp
    mount -t tmpfs -o mode=1777,size=1g tmpfs /tmp
    # A folder of /tmp that the test needs (a clone or a build there) is
    # mounted back, as it is outside.
    for path in "$PWD" "$here"; do
      if [[ $path == /tmp/?* ]]; then
        top=${path#/tmp/}
        top=${top%%/*}
        if [[ ! -e /tmp/$top ]]; then
          mkdir "/tmp/$top"
          mount --no-canonicalize --rbind "/proc/self/fd/8/$top" "/tmp/$top"
        fi
      fi
    done
    exec 8<&-
    # An X server run by root writes its compiled keymap to /var/lib/xkb,
    # named by its display number, which is :0 in every world.
    [[ ! -d /var/lib/xkb ]] || mount -t tmpfs -o mode=755 tmpfs /var/lib/xkb
    uid=$VORREL_WORLD_UID gid=$VORREL_WORLD_GID
    unset VORREL_WORLD_UID VORREL_WORLD_GID
    mkdir -p /tmp/home/.config /tmp/home/.cache /tmp/home/.local/share /tmp/runtime
    chmod 700 /tmp/runtime
    chown -R "$uid:$gid" /tmp/home /tmp/runtime 2>/dev/null || true
    export HOME=/tmp/home TMPDIR=/tmp XDG_CONFIG_HOME=/tmp/home/.config XDG_CACHE_HOME=/tmp/home/.cache \
      XDG_DATA_HOME=/tmp/home/.local/share XDG_RUNTIME_DIR=/tmp/runtime VORREL_OWN_WORLD=yes
    if [[ $uid -ne 0 ]]; then
      # Back to the user who runs the test, without the capabilities of the
      # namespace's root: the buses accept only that user, and a file it
      # makes unreadable is unreadable to it.
      VORREL_WORLD_STAGE=init exec unshare --user --map-user="$uid" --map-group="$gid" -- "$self" "${options[@]}" "$@"
    fi
    VORREL_WORLD_STAGE=init exec "$self" "${options[@]}" "$@"
    ;;
  init)
    # Process 1 takes in every process whose parent ends (a daemon's, a
    # server started in the background); bash reaps them, so none lingers
    # as a zombie that another check would count.
    run_command "$@" &
    child=$!
    status=0
    wait "$child" || status=$?
    exit "$status"
    ;;
esac
