# A virtual X server on a free display: the one way the project starts one,
# for the scripts (scripts/run.sh, scripts/screenshots.sh, scripts/bench.sh),
# the end-to-end tests (tests/e2e/xserver.py, the window's placement test
# tests/toolkit/test_form_on_x11.cpp), the first-frame benchmark
# (bench/first_frame.py) and the installed-package test (debian/tests/play).
#
# Source it from a bash script, then:
#
#   start_virtual_display 1280x720x24    sets DISPLAY and VIRTUAL_DISPLAY_PID
#   stop_virtual_display                 ends that server
#
# or run it, to become the X server itself (a program that watches the
# server's process, as the end-to-end tests do):
#
#   bash scripts/virtual-display.sh 1280x720x24 FD
#
# Xvfb picks the display number itself (-displayfd) and writes it, with a
# newline, to file descriptor FD once it accepts connections, so two servers
# never collide on one number and nothing has to poll for the server to be
# ready. It listens on no network port, keeps running when its last client
# goes (-noreset) and has 96 dots per inch.

virtual_display_server()
{
  exec Xvfb -displayfd "$2" -screen 0 "$1" -dpi 96 -nolisten tcp -noreset
}

start_virtual_display()
{
  local screen=$1 dir number=""
  dir=$(mktemp -d)
  mkfifo "$dir/display"
  (virtual_display_server "$screen" 3) 3>"$dir/display" >/dev/null 2>&1 &
  VIRTUAL_DISPLAY_PID=$!
  # The read ends at the number, or at end of file if the server gives up.
  read -r -t 30 number <"$dir/display" || true
  rm -rf "$dir"
  if [[ ! $number =~ ^[0-9]+$ ]]; then
    kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
    echo "the virtual X server (Xvfb) did not start" >&2
    return 1
  fi
  export DISPLAY=:$number
}

stop_virtual_display()
{
  [ -n "${VIRTUAL_DISPLAY_PID:-}" ] || return 0
  kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
  wait "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
  VIRTUAL_DISPLAY_PID=""
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 WIDTHxHEIGHTxDEPTH FD" >&2
    exit 2
  fi
  virtual_display_server "$1" "$2"
fi
