#!/usr/bin/env bash
# A private PulseAudio server for the tests: it plays into a null sink, so
# sounds take their real time without reaching a speaker.
#
#   sound-server.sh start DIR   start it with its state under DIR, wait until it
#                               answers, print what a client needs:
#                               eval "$(scripts/sound-server.sh start DIR)"
#   sound-server.sh stop DIR    stop the server started in DIR
#
# Clients connect through the socket DIR/native (PULSE_SERVER=unix:DIR/native).
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}

[[ $# -eq 2 ]] || usage
command=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket=$dir/native
pidfile=$dir/server.pid
log=$dir/server.log

# Stops the server whose process id we recorded, if it is still ours.
stop_server() {
  [[ -f $pidfile ]] || return 0
  local pid
  pid=$(<"$pidfile")
  if [[ $pid =~ ^[0-9]+$ ]] && [[ $(cat "/proc/$pid/comm" 2>/dev/null) == pulseaudio ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile" "$socket"
}

# Asked as a client in the server's home, where pactl keeps its cookie.
answers() {
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/runtime" \
    PULSE_SERVER=unix:$socket timeout 2 pactl info >/dev/null 2>&1
}

start_server() {
  command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 1; }
  command -v pactl >/dev/null || { echo "pactl (pulseaudio-utils) is not installed" >&2; exit 1; }
  # A Unix socket path holds at most 107 bytes.
  if (( ${#socket} > 107 )); then
    echo "socket path too long for a Unix socket: $socket" >&2
    exit 1
  fi
  stop_server

  # A home and runtime folder of its own: the server keeps its pid file, cookie
  # and state there and never meets a desktop's own sound server. As root it
  # only warns. Without a session bus it does not try to claim the desktop
  # server's bus name. Without norewinds every blocking play on the null sink
  # would end up to two seconds late.
  mkdir -p "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
      -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PULSE_STATE_PATH -u PULSE_CONFIG_PATH \
      HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
      --realtime=no --high-priority=no --disable-shm=yes \
      --load="module-null-sink sink_name=test_null norewinds=1" \
      --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
      --log-target=stderr --log-level=info </dev/null >"$log" 2>&1 &
  echo $! >"$pidfile"

  local pid deadline=$((SECONDS + 10))
  pid=$(<"$pidfile")
  while (( SECONDS < deadline )); do
    if answers; then
      echo "export PULSE_SERVER=unix:$socket"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the sound server did not start; its log ($log):" >&2
      cat "$log" >&2
      rm -f "$pidfile"
      exit 1
    fi
    sleep 0.1
  done
  echo "the sound server did not answer within 10 s; its log ($log):" >&2
  cat "$log" >&2
  stop_server
  exit 1
}

case $command in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
