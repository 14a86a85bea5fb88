#!/usr/bin/env bash
# Remakes the four game sounds in data/sounds from Dutch speech (espeak-ng)
# and synthesis (sox). The WAV files are committed, so only a maintainer who
# changes a sound needs to run this; the build never does.
#
#   scripts/make-sounds.sh [output-folder]     (default: data/sounds)
#
# Every step is repeatable: espeak-ng is deterministic, sox runs with -R
# (fixed seeds for noise and dither) and the applause takes its "random"
# clap times from a fixed-seed generator below, so running the script again
# gives the same files with the same tool versions.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-"$root/data/sounds"}
"$root/scripts/install-deps.sh" maintainer
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=22050
# Intermediate files are 32-bit float, so mixing many quiet parts loses nothing.
float=(-r "$rate" -c 1 -e floating-point -b 32)

sx() { sox -R -V1 "$@"; }

# speak TEXT PITCH SPEED OUT: Dutch voice, leading and trailing silence cut.
speak() {
  espeak-ng -v nl -p "$2" -s "$3" -w "$tmp/speech.wav" "$1"
  sx "$tmp/speech.wav" "${float[@]}" "$4" \
    silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse
}

# finish IN NAME FADE_IN FADE_OUT: 16-bit mono PCM at -3 dBFS peak, with short
# fades so that neither end clicks.
finish() {
  sx "$1" -r "$rate" -c 1 -e signed-integer -b 16 "$out/$2" \
    fade q "$3" -0 "$4" gain -n -3
}

# ms N: N milliseconds as seconds for sox.
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# A small linear congruential generator: the same sequence on every machine.
seed=20240611
rnd() { # rnd N -> REPLY in 0..N-1
  seed=$(((seed * 1103515245 + 12345) % 2147483648))
  REPLY=$(((seed >> 16) % $1))
}

# --- yaho.wav: a bright rising sweep, then a high cheerful "Jahoe!" ---------
sx -n "${float[@]}" "$tmp/sweep.wav" synth 0.45 triangle 440-1760 \
  fade q 0.02 -0 0.12 vol 0.5
# Spelled in phonemes to stress the second syllable, as a cheer does.
speak "[[ja:h'u]]" 85 150 "$tmp/jahoe.wav"
sx "$tmp/jahoe.wav" "$tmp/jahoe-late.wav" pad 0.3 0
sx -m "$tmp/sweep.wav" "$tmp/jahoe-late.wav" "$tmp/yaho.wav"
finish "$tmp/yaho.wav" yaho.wav 0.005 0.06

# --- Applause.wav: a small crowd clapping --------------------------------
# Every person claps at a steady pace of their own, with a little jitter,
# starts within the first moments and stops somewhere in the second half, so
# the applause swells at once and thins out. A clap is a short burst of
# band-passed noise; each takes its own slice of one long noise source, so no
# two claps share a waveform.
sx -n "${float[@]}" "$tmp/noise.wav" synth 4 whitenoise
claps=()
n=0
for _ in $(seq 1 44); do
  rnd 320; t=$REPLY                     # first clap (ms)
  rnd 800; stop=$((1250 + REPLY))       # last moment this person claps (ms)
  rnd 90; period=$((190 + REPLY))       # time between claps (ms)
  rnd 1500; hands=$((800 + REPLY))      # resonance of this person's hands (Hz)
  rnd 50; loud=$((50 + REPLY))          # loudness (percent)
  while ((t < stop)); do
    rnd 3800; src=$REPLY                # where in the noise (ms)
    rnd 14; len=$((16 + REPLY))         # burst length (ms)
    rnd 200; centre=$((hands - 100 + REPLY))
    n=$((n + 1))
    f="$tmp/clap$n.wav"
    sx "$tmp/noise.wav" "$f" trim "$(ms "$src")" "$(ms "$len")" \
      bandpass "$centre" 1.2q fade l 0.001 -0 "$(ms $((len - 2)))" \
      vol "0.$loud" pad "$(ms "$t")" 0
    claps+=("$f")
    rnd 40; t=$((t + period - 20 + REPLY))
  done
done
# A little room reverberation blends the claps into one crowd.
sx -m "${claps[@]}" "$tmp/applause.wav" highpass 250 reverb 35 50 60 fade t 0 2.1 0.5
finish "$tmp/applause.wav" Applause.wav 0.002 0.05

# --- oh_no.wav: a low, slow "Oh nee!", then a sad falling trombone ----------
# Written "O" because the voice would sound the h of "Oh".
speak "O nee!" 25 110 "$tmp/ohnee.wav"
# Three short notes, each sliding down a little, and a long last one that wobbles.
note() { # note FROM-HZ TO-HZ SECONDS OUT [tremolo]
  local extra=()
  [[ ${5-} ]] && extra=(tremolo 6 45)
  sx -n "${float[@]}" "$4" synth "$3" sawtooth "$1-$2" sawtooth "$(( $1 * 2 ))-$(( $2 * 2 ))" \
    remix 1v0.7,2v0.3 lowpass 1400 fade t 0.04 -0 0.08 "${extra[@]}"
}
note 311 302 0.26 "$tmp/n1.wav"
note 294 285 0.26 "$tmp/n2.wav"
note 277 268 0.26 "$tmp/n3.wav"
note 262 226 0.80 "$tmp/n4.wav" wobble
sx "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n3.wav" "$tmp/n4.wav" "$tmp/trombone.wav"
sx "$tmp/trombone.wav" "$tmp/trombone-late.wav" pad 0.62 0
sx -m -v 1.0 "$tmp/ohnee.wav" -v 0.6 "$tmp/trombone-late.wav" "$tmp/oh_no.wav"
finish "$tmp/oh_no.wav" oh_no.wav 0.005 0.15

# --- bye.wav: a friendly "Doei, tot ziens!" and a soft falling chime --------
# A comma, not a full stop, keeps the pause between the two short.
speak "Doei, tot ziens!" 60 165 "$tmp/doei.wav"
chime() { # chime HZ OUT: a bell-like tone that dies away
  sx -n "${float[@]}" "$2" synth 0.45 sine "$1" sine "$(( $1 * 3 ))" \
    remix 1v0.8,2v0.2 fade l 0.005 -0 0.43
}
chime 784 "$tmp/c1.wav"
chime 523 "$tmp/c2.wav"
sx "$tmp/c2.wav" "$tmp/c2-late.wav" pad 0.2 0
sx -m "$tmp/c1.wav" "$tmp/c2-late.wav" "$tmp/chime.wav"
doei_len=$(soxi -D "$tmp/doei.wav")
sx "$tmp/chime.wav" "$tmp/chime-late.wav" pad "$doei_len" 0
sx -m -v 1.0 "$tmp/doei.wav" -v 0.35 "$tmp/chime-late.wav" "$tmp/bye.wav"
finish "$tmp/bye.wav" bye.wav 0.005 0.1

for f in yaho.wav Applause.wav oh_no.wav bye.wav; do
  printf '%-13s %5.2f s\n' "$f" "$(soxi -D "$out/$f")"
done
