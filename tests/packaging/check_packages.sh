#!/usr/bin/env bash
# Checks how a package build split the game: the program in a package for
# this architecture that needs its data package of the same version and
# only recommends sound, and the data in one package for every
# architecture. Prints what it checked; exits 1 on the first package that
# is not as it should be.
#
#   check_packages.sh CHANGES
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 CHANGES" >&2; exit 2; }
changes=$1
dir=$(dirname "$changes")
version=$(sed -n 's/^Version: //p' "$changes")
arch=$(dpkg --print-architecture)
program="$dir/vorrel_${version}_$arch.deb"
data="$dir/vorrel-data_${version}_all.deb"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
for deb in "$program" "$data"; do
  [ -f "$deb" ] || { echo "FAIL: $(basename "$deb") was not built" >&2; exit 1; }
done
field() { dpkg-deb -f "$1" "$2"; }
# The names in a relation field, one a line, without versions or alternatives' bars.
names() { field "$1" "$2" | tr ',|' '\n\n' | sed 's/(.*//; s/\[.*//; s/[[:space:]]//g' | sed '/^$/d'; }

[ "$(field "$program" Architecture)" = "$arch" ] || fail "vorrel is not built for $arch"
grep -qx "vorrel-data (= $version)" < <(field "$program" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//') \
  || fail "vorrel does not depend on vorrel-data (= $version): $(field "$program" Depends)"
# The game plays silently without sound: neither the library, nor a sound
# server, nor what they need may be required.
sound='^(libcanberra.*|libpulse.*|pulseaudio.*|pipewire.*|libpipewire.*|libasound.*|alsa-.*|sound-theme-.*)$'
required=$(names "$program" Depends | grep -E "$sound" || true)
[ -z "$required" ] || fail "vorrel depends on sound packages: $(tr '\n' ' ' <<<"$required")"
# Nor Qt's translations: without them only Qt's own texts are English.
! names "$program" Depends | grep -qx qt6-translations-l10n || fail "vorrel depends on qt6-translations-l10n"
for wanted in libcanberra0 libcanberra-pulse sound-theme-freedesktop qt6-translations-l10n; do
  names "$program" Recommends | grep -qx "$wanted" || fail "vorrel does not recommend $wanted"
done

[ "$(field "$data" Architecture)" = all ] || fail "vorrel-data is not built for all architectures"
[ "$(field "$data" Multi-Arch)" = foreign ] || fail "vorrel-data is not Multi-Arch: foreign"
! names "$data" Depends | grep -qx vorrel || fail "vorrel-data depends on the program"

# Every file of the game's data folder is in the data package, none in the
# program's; each package has its own copyright file and changelog.
files() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed 's|^\./|/|'; }
program_files=$(files "$program")
data_files=$(files "$data")
grep -qx /usr/games/vorrel <<<"$program_files" || fail "vorrel does not hold /usr/games/vorrel"
grep -qx /usr/libexec/vorrel/vorrel <<<"$program_files" || fail "vorrel does not hold /usr/libexec/vorrel/vorrel"
! grep -q '^/usr/share/vorrel/.' <<<"$program_files" || fail "vorrel holds files of the data folder"
[ "$(grep -c '^/usr/share/vorrel/.' <<<"$data_files")" -gt 0 ] || fail "vorrel-data holds no data files"
! grep -v -e '^/usr/share/vorrel/' -e '^/usr/share/doc/vorrel-data/' -e '^/$' -e '^/usr/$' -e '^/usr/share/$' \
    -e '^/usr/share/doc/$' -e '^/usr/share/lintian/\(overrides/\(vorrel-data\)\?\)\?$' <<<"$data_files" | grep -q . \
  || fail "vorrel-data holds more than the data folder: $(grep -v '^/usr/share/vorrel/' <<<"$data_files" | tr '\n' ' ')"
for package in vorrel vorrel-data; do
  listing=$program_files
  [ "$package" = vorrel ] || listing=$data_files
  for doc in copyright changelog.Debian.gz; do
    grep -qx "/usr/share/doc/$package/$doc" <<<"$listing" || fail "$package has no /usr/share/doc/$package/$doc"
  done
done

[ "$failed" -eq 0 ] || exit 1
echo "vorrel ($arch) needs vorrel-data (= $version) and recommends sound; vorrel-data (all, Multi-Arch: foreign) holds the $(grep -c '^/usr/share/vorrel/.' <<<"$data_files") data files"
