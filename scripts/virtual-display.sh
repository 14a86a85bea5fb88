# A virtual X server on a free display, for the scripts that play the game
# without a screen. Source it, then:
#
#   start_virtual_display 1280x720x24    sets DISPLAY and VIRTUAL_DISPLAY_PID
#   stop_virtual_display                 ends that server
#
# Xvfb picks the display number itself (-displayfd) and writes it once it
# accepts connections, so two scripts never collide on one number and nothing
# has to poll for the server to be ready.

start_virtual_display()
{
  local screen=$1 dir number=""
  dir=$(mktemp -d)
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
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
