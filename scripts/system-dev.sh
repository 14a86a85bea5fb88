# The /dev of an unpacked Debian system, for the scripts that enter one
# (debian-chroot.sh, fresh-system.sh), which run it as root of their new
# namespaces: device nodes are bound from the machine's own, not unpacked
# (a user namespace may not make them), with a devpts and shared memory of
# the system's own and the usual links.
#
#   make_system_dev SYSTEM     (SYSTEM/dev becomes a memory file system)
make_system_dev() {
  local system=$1 node
  mount -t tmpfs -o mode=755,size=1m dev "$system/dev"
  for node in null zero full random urandom tty; do
    touch "$system/dev/$node"
    mount --bind "/dev/$node" "$system/dev/$node"
  done
  mkdir -p "$system/dev/pts" "$system/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$system/dev/pts"
  ln -s pts/ptmx "$system/dev/ptmx"
  mount -t tmpfs -o mode=1777 shm "$system/dev/shm"
  ln -s /proc/self/fd "$system/dev/fd"
  ln -s /proc/self/fd/0 "$system/dev/stdin"
  ln -s /proc/self/fd/1 "$system/dev/stdout"
  ln -s /proc/self/fd/2 "$system/dev/stderr"
}
