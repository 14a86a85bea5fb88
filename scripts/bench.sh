#!/usr/bin/env bash
# Runs the benchmarks in a release build of their own and prints their figures.
# With --profile it prints instead where start-up spends its instructions, for
# the game and the one-label yardstick, counted by callgrind on the main
# thread until the window is mapped (counts, unlike times, do not depend on
# what else the machine is doing). With --first-frame it prints the figures
# of start-up to the first frame, the game against a bare window
# (bench/first_frame.py; further arguments go to it).
set -euo pipefail
profile=false
first_frame=false
[[ ${1:-} == --profile ]] && profile=true
[[ ${1:-} == --first-frame ]] && { first_frame=true; shift; }
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/install-deps.sh" build bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORREL_BUILD_BENCH=ON -DVORREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
if $first_frame; then
  # Every start gets an X server of its own, made by the script.
  exec /usr/bin/python3 "$root/bench/first_frame.py" "$build" "$@"
fi
source "$root/scripts/virtual-display.sh"
trap stop_virtual_display EXIT
start_virtual_display 1280x720x24

if $profile; then
  out=$(mktemp -d)
  for program in "$build/vorrel" "$build/bench/bench_minimal_window"; do
    name=$(basename "$program")
    # Counting stops where the program asks the X server to map its window.
    (cd "$build/data" && timeout 60 valgrind --tool=callgrind --separate-threads=yes \
      --dump-before=xcb_map_window --callgrind-out-file="$out/$name" "$program" >/dev/null 2>&1) || true
    echo "== $name, main thread until the window is mapped"
    callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$out/$name.1-01" 2>/dev/null \
      | grep -E "PROGRAM TOTALS|_dl_start |QApplication::QApplication\(int|TForm1::TForm1\(\)|PrepareFonts|ensureFontDatabase|FcInit |loadEngine\(|TEdit::TEdit|TLabel::TLabel|TJvGIFAnimator::TJvGIFAnimator|FormCreate\(|QWidget::show\(\) " \
      | grep -vE "_M_invoke|::impl\(" | sed -E 's/ \[.*//; s/ ([^ ]*\/[^ :]*|\?\?\?):/ /' | awk '{ f = $0; sub(/^ *[0-9,]+ +\([ 0-9.]+%\) +/, "", f) } !seen[f]++'
  done
  rm -rf "$out"
  exit 0
fi

echo "== Word-list loading"
"$build/bench/bench_wordlist"
echo "== Bitmap loading"
"$build/bench/bench_bitmap"

echo "== Message dialog with a long name"
"$build/bench/bench_dialog_long_name"
if [[ -x "$build/bench/bench_picture_memory" ]]; then
  echo "== Peak memory with every picture 8192 x 8192, and at the picture bound"
  "$build/bench/bench_picture_memory"
  "$build/bench/bench_picture_memory" 2048 2048 --full-lists
fi

echo "== Start-up"
"$build/bench/bench_startup" 20 "$build/data" "$build/vorrel" "$build/bench/bench_minimal_window"
echo "== Idle start panel"
(cd "$build/data" && "$build/bench/bench_animation" "$build/vorrel" 30)
echo "== Idle with the window unmapped"
(cd "$build/data" && "$build/bench/bench_idle_unmapped" "$build/vorrel" 30)
echo "done"
