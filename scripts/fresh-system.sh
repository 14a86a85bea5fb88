#!/usr/bin/env bash
# Runs the README's test command as a newcomer would: in a fresh Debian
# system (scripts/debian-system.sh RELEASE fresh: the default system with git,
# sudo and ca-certificates), entered as a whole system with a root of its own
# (new mount and PID namespaces, then pivot_root into it), with the project
# cloned into a home folder there from this clone's committed HEAD. The
# command runs from a login shell, as root or as an ordinary user who has
# sudo; what the run added to every user's login session (user units,
# autostart entries) and kept in the home folder is printed at the end. The
# system is a throwaway copy: nothing of it is left when the run ends.
#
#   fresh-system.sh [--as root|user|both] [--cold] [RELEASE [COMMAND]]
#
#   RELEASE   trixie (default), bookworm, ...
#   COMMAND   run in the clone from a login shell (default: scripts/test.sh)
#   --as      who runs it: an ordinary user with sudo (default), root, or
#             root first and the user after, in the same system
#   --cold    none of the caches below: a newcomer's first run
#
# Caches kept between runs, in $XDG_CACHE_HOME/vorrel/fresh/RELEASE/ (else
# ~/.cache/...), each bound into the system where the command keeps it:
# apt's downloaded packages (/var/cache/apt/archives), and for each of the
# two users the compiler cache and the Debian systems of the package tests.
# The system itself is kept by debian-system.sh. Run as root (the system's
# own root and set-user-ID sudo need it); the network is the machine's.
set -euo pipefail
as=user
cold=false
while [ $# -gt 0 ]; do
  case $1 in
    --as) [ $# -ge 2 ] || { echo "$0: --as needs root, user or both" >&2; exit 2; }; as=$2; shift 2 ;;
    --cold) cold=true; shift ;;
    -*) echo "usage: $0 [--as root|user|both] [--cold] [RELEASE [COMMAND]]" >&2; exit 2 ;;
    *) break ;;
  esac
done
case $as in root | user | both) ;; *) echo "$0: --as root, user or both" >&2; exit 2 ;; esac
release=${1:-trixie}
command=${2:-scripts/test.sh}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root, to give the system a root of its own with set-user-ID programs (sudo $0 ...)" >&2
  exit 77
fi

tarball=$("$root/scripts/debian-system.sh" "$release" fresh)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorrel/fresh/$release
scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/vorrel-fresh.XXXXXX")
trap 'rm -rf --one-file-system "$scratch"' EXIT
# The project as a clean clone would have it: the committed HEAD.
branch=$(git -C "$root" symbolic-ref --short -q HEAD || echo main)
git -C "$root" bundle create "$scratch/vorrel.bundle" HEAD "refs/heads/$branch" 2>/dev/null
echo "fresh-system.sh: $release, $(basename "$tarball"), $(git -C "$root" log -1 --format='%h %s'), as $as"

caches=()
if ! $cold; then
  mkdir -p "$cache/apt" "$cache/root/ccache" "$cache/root/debian" "$cache/user/ccache" "$cache/user/debian"
  chown -R 1000:1000 "$cache/user"
  caches=("$cache/apt" /var/cache/apt/archives "$cache/root/ccache" /root/.cache/ccache
          "$cache/root/debian" /root/.cache/vorrel/debian
          "$cache/user/ccache" /home/player/.cache/ccache "$cache/user/debian" /home/player/.cache/vorrel/debian)
fi

# In the system, as its root: make the user, clone, run, and say what the
# run left. Reads RELEASE, COMMAND and AS from its environment.
inside=$(cat <<'EOF'
set -uo pipefail
state() { # what starts in a user's login session, or sets its environment, one line each
  {
    find /etc/systemd/user /usr/lib/systemd/user -path '*.wants/*' 2>/dev/null
    find /etc/xdg/autostart /etc/X11/Xsession.d /etc/profile.d /etc/environment.d /usr/lib/environment.d \
      -mindepth 1 2>/dev/null
  } | sort
}
state >/var/tmp/login-before
packages_before=$(dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
# The caches bound in are the machine's, and counted apart.
used() { du -smx --exclude=/var/cache/apt/archives --exclude=/root/.cache --exclude=/home/player/.cache / | cut -f1; }
used_before=$(used)
# The caches are bound into the home folder already: it is made here.
useradd --shell /bin/bash --uid 1000 --groups sudo player
cp -rT /etc/skel /home/player
chown -R player:player /home/player
echo 'player ALL=(ALL:ALL) NOPASSWD: ALL' >/etc/sudoers.d/player
status=0
run() { # USER
  local who=$1 begun=$SECONDS result=0
  echo "== $COMMAND as $who, from a login shell"
  local clone='cd && git -c init.defaultBranch=main clone -q /mnt/vorrel.bundle vorrel && cd vorrel && '
  if [ "$who" = root ]; then
    bash --login -c "$clone$COMMAND" </dev/null 2>&1 | tee "/var/tmp/run-$who.log" || result=$?
  else
    su --login player -c "$clone$COMMAND" </dev/null 2>&1 | tee "/var/tmp/run-$who.log" || result=$?
  fi
  local by_apt systems
  by_apt=$(sed -n 's/^Need to get \([0-9.,]* [kMG]*B\)[/ ].*/\1/p' "/var/tmp/run-$who.log" | paste -sd+ -)
  systems=$(sed -n 's/^Made .*, \([0-9]* MiB\) of packages.*/\1/p' "/var/tmp/run-$who.log" | paste -sd+ -)
  echo "== $COMMAND as $who: exit status $result in $((SECONDS - begun)) s; downloaded:" \
    "${by_apt:-nothing} by apt, ${systems:-nothing (none made)} for the test systems"
  [ "$result" -eq 0 ] || status=1
}
case $AS in
  root) run root ;;
  user) run player ;;
  both) run root; run player ;;
esac
echo "== What the run left on this $RELEASE system"
echo "packages: $packages_before before, $(dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed') after;" \
  "$(($(used) - used_before)) MiB more on disk besides the caches"
state >/var/tmp/login-after
echo "added to every user's login session (user units enabled, autostart entries, session scripts and" \
  "environment), with the package each came from:"
comm -13 /var/tmp/login-before /var/tmp/login-after | while read -r file; do
  echo "  $file ($(dpkg -S "$(readlink -f "$file")" 2>/dev/null | cut -d: -f1 | head -1))"
done
for home in /root /home/player; do
  [ -d "$home/vorrel" ] || continue
  echo "kept in $home: $(du -sh --exclude=vorrel "$home" | cut -f1) besides the clone" \
    "($(du -sh "$home/vorrel" | cut -f1)); caches:"
  for kept in "$home"/.cache/* "$home"/.dbus "$home"/.config "$home"/.local; do
    [ ! -e "$kept" ] || du -sh "$kept" | sed 's/^/  /'
  done
done
exit "$status"
EOF
)

# As root of new mount and PID namespaces: unpack, mount what a booted
# system has, bind the caches, enter the system by pivot_root and run.
outer=$(cat <<'EOF'
set -euo pipefail
scratch=$1 tarball=$2 release=$3
shift 3
system=$scratch/root
mkdir "$system"
tar -xf "$tarball" -C "$system" --numeric-owner --exclude='./dev/*'
mount --bind "$system" "$system"
mount -t proc proc "$system/proc"
mount -t sysfs -o ro sysfs "$system/sys" 2>/dev/null || mount --rbind -o ro /sys "$system/sys"
make_system_dev "$system"
mount -t tmpfs -o mode=755 run "$system/run"
mkdir -p "$system/run/lock" && chmod 1777 "$system/run/lock"
# Debian 13 keeps /tmp in memory, Debian 12 on disk.
[ "$release" = bookworm ] || mount -t tmpfs -o mode=1777 tmp "$system/tmp"
cp -L /etc/resolv.conf "$system/etc/resolv.conf"
echo fresh >"$system/etc/hostname"
printf '127.0.1.1\tfresh\n' >>"$system/etc/hosts"
hostname fresh
mkdir -p "$system/mnt"
cp "$scratch/vorrel.bundle" "$system/mnt/vorrel.bundle"
while [ $# -gt 0 ]; do
  mkdir -p "$system$2"
  mount --bind "$1" "$system$2"
  shift 2
done
cd "$system"
mkdir -p .old-root
pivot_root . .old-root
cd /
umount -l /.old-root
rmdir /.old-root
exec /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb \
  RELEASE="$release" COMMAND="$COMMAND" AS="$AS" /bin/bash -c "$INSIDE"
EOF
)
status=0
COMMAND=$command AS=$as INSIDE=$inside unshare --mount --propagation private --pid --fork --kill-child --uts \
  bash -c "$(cat "$root/scripts/system-dev.sh")"$'\n'"$outer" fresh-system.sh "$scratch" "$tarball" "$release" "${caches[@]}" || status=$?
exit "$status"
