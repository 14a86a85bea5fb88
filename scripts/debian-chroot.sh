#!/usr/bin/env bash
# Runs a command in a throwaway copy of a Debian system made by
# scripts/debian-system.sh: the tarball is unpacked into a scratch folder,
# the command runs there in namespaces of its own (mounts, process IDs, and
# with --offline the network), and the copy is removed afterwards. The
# machine's own system is neither read nor changed; whatever the command
# starts ends with it.
#
#   debian-chroot.sh [OPTION...] TARBALL COMMAND [ARGUMENT...]
#
#   --offline            no network but the loopback device, which is down
#   --user               run the command as the system's build user (uid
#                        1000, made by debian-system.sh build), else as root
#   --bind OUTSIDE INSIDE  a folder of the machine, read-write at INSIDE
#   --bind-ro OUTSIDE INSIDE  the same, read-only
#   --chown INSIDE       give INSIDE (a bound folder) to the build user first
#
#   debian-chroot.sh --can-run
#                        exits 0 where this user can run it, else says why
#                        and exits 77
#
# The command sees a bare environment: PATH, LC_ALL=C.UTF-8, HOME
# /nonexistent (no home folder), no display, no session bus, no sound
# server. Run by root it needs nothing else; an ordinary user needs
# unprivileged user namespaces and subordinate IDs (/etc/subuid, /etc/subgid),
# and the script says so and exits with status 77 when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() { echo "usage: $0 [--offline] [--user] [--bind[-ro] OUTSIDE INSIDE]... [--chown INSIDE]... TARBALL COMMAND..." >&2; exit 2; }
namespaces=(--mount --pid --fork --kill-child)
user=""
binds=()
chowns=()
can_run=false
while [ $# -gt 0 ]; do
  case $1 in
    --can-run) can_run=true; shift ;;
    --offline) namespaces+=(--net); shift ;;
    --user) user=1000:1000; shift ;;
    --bind | --bind-ro)
      [ $# -ge 3 ] || usage
      binds+=("${1#--bind}" "$(cd "$2" && pwd)" "$3"); shift 3 ;;
    --chown) [ $# -ge 2 ] || usage; chowns+=("$2"); shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
$can_run || [ $# -ge 2 ] || usage

if [ "$(id -u)" -ne 0 ]; then
  # root of the namespace is this user; the system's other IDs are the
  # user's subordinate ones.
  if ! grep -q "^$(id -un):" /etc/subuid 2>/dev/null || ! grep -q "^$(id -un):" /etc/subgid 2>/dev/null; then
    echo "$0: $(id -un) has no subordinate IDs in /etc/subuid and /etc/subgid (usermod --add-subuids," \
      "--add-subgids), which a Debian system unpacked by an ordinary user needs" >&2
    exit 77
  fi
  if ! unshare --map-auto --map-root-user true 2>/dev/null; then
    echo "$0: this kernel does not let $(id -un) make user namespaces" \
      "(kernel.unprivileged_userns_clone, or a security module)" >&2
    exit 77
  fi
  namespaces=(--map-auto --map-root-user "${namespaces[@]}")
fi
! $can_run || exit 0
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift

scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/vorrel-system.XXXXXX")
# Runs as root of the new namespaces: unpacks, mounts, runs, unmounts, and
# removes the copy only once nothing of the machine is mounted in it.
inner='
set -euo pipefail
scratch=$1 tarball=$2 user=$3 nbinds=$4
shift 4
system=$scratch/root
mkdir "$system"
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if findmnt -rn -o TARGET | grep -q "^$system"; then
    echo "debian-chroot.sh: $system still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$scratch"
  fi
}
trap cleanup EXIT
tar -xf "$tarball" -C "$system" --numeric-owner --exclude="./dev/*"
mount -t proc proc "$system/proc"; mounted+=("$system/proc")
make_system_dev "$system"; mounted+=("$system/dev" "$system/dev/pts")
for ((i = 0; i < nbinds; i++)); do
  mode=$1 outside=$2 inside=$3
  shift 3
  mkdir -p "$system$inside"
  mount --bind "$outside" "$system$inside"; mounted+=("$system$inside")
  [ "$mode" != -ro ] || mount -o remount,bind,ro "$system$inside"
done
nchowns=$1
shift
for ((i = 0; i < nchowns; i++)); do chown 1000:1000 "$system$1"; shift; done
# The loopback device of a new network namespace starts down; it stays so.
# chroot by its full path: the login shell of an ordinary user has no sbin
# folder on its PATH.
as=()
[ -z "$user" ] || as=(--userspec="$user" --groups=1000)
status=0
/usr/sbin/chroot "${as[@]}" "$system" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
  LC_ALL=C.UTF-8 HOME=/nonexistent TMPDIR=/tmp "$@" || status=$?
exit "$status"
'
status=0
unshare "${namespaces[@]}" bash -c "$(cat "$here/system-dev.sh")"$'\n'"$inner" debian-chroot.sh "$scratch" "$tarball" "$user" $((${#binds[@]} / 3)) \
  "${binds[@]}" "${#chowns[@]}" "${chowns[@]}" "$@" || status=$?
# The copy belongs to the namespace's IDs; only a leftover empty folder can
# remain here.
rmdir "$scratch" 2>/dev/null || true
exit "$status"
