# A clean Debian 12 in a chroot, for resolving the offline bundle and for the install
# tests: the base is made once by debootstrap (the minbase variant, the least a
# machine has) and kept in the cache; each use works on a fresh copy of it, entered
# with /proc, /dev/pts and /dev/shm mounted and left again by chroot_leave, which the
# caller puts in its EXIT trap; a base made with other options is made again. Sourced by ./run bundle and tests/package/chroot.sh.
# Needs root.

chroot_cache=${LPT_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lpt-suite}
chroot_base=$chroot_cache/debian12-minbase
chroot_mirror=${LPT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
chroot_security=${LPT_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
chroot_mounted=()
# What apt recommends, as a Debian installer's system has it (the installer installs
# recommends; debootstrap does not): without it, a package that came with the suite and
# that apt recommends (ca-certificates) would stay after autoremove, as apt keeps it.
chroot_debootstrap=(--variant=minbase --include=ca-certificates bookworm)

# chroot_make_base: debootstraps the base, brought up to date, unless the cache has it.
chroot_make_base() {
  [ "$(cat "$chroot_base/.lpt-complete" 2>/dev/null)" = "${chroot_debootstrap[*]}" ] && return 0
  command -v debootstrap >/dev/null || { echo "chroot.sh: debootstrap is not installed" >&2; return 1; }
  local new=$chroot_base.new
  chroot_remove "$new" || return 1
  mkdir -p "$chroot_cache"
  echo "Making a clean Debian 12 with debootstrap in $chroot_base (once)" >&2
  debootstrap "${chroot_debootstrap[@]}" "$new" "$chroot_mirror" >"$chroot_cache/debootstrap.log" 2>&1 ||
    { tail -20 "$chroot_cache/debootstrap.log" >&2; return 1; }
  # The sources a Debian 12 installer writes: the release, its updates, security.
  cat >"$new/etc/apt/sources.list" <<SOURCES
deb $chroot_mirror bookworm main
deb $chroot_mirror bookworm-updates main
deb $chroot_security bookworm-security main
SOURCES
  # No service is started inside.
  printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
  chmod 755 "$new/usr/sbin/policy-rc.d"
  chroot_enter "$new"
  chroot_in "$new" apt-get update -q >/dev/null &&
    chroot_in "$new" apt-get -y -q dist-upgrade >/dev/null || { chroot_leave; return 1; }
  chroot_in "$new" apt-get clean
  chroot_leave
  rm -rf "$new"/var/lib/apt/lists/*
  echo "${chroot_debootstrap[*]}" >"$new/.lpt-complete"
  chroot_remove "$chroot_base" || return 1
  mv "$new" "$chroot_base"
}

# chroot_fresh DIR: DIR becomes a fresh copy of the base.
chroot_fresh() {
  local dir=$1
  chroot_make_base || return 1
  chroot_remove "$dir" || return 1
  mkdir -p "$(dirname "$dir")"
  cp -a "$chroot_base" "$dir"
  rm -f "$dir/.lpt-complete"
}

# chroot_enter DIR: mounts what programs inside need; with network names resolved as here.
chroot_enter() {
  local dir=$1
  mount -t proc proc "$dir/proc" && chroot_mounted=("$dir/proc" "${chroot_mounted[@]}")
  mkdir -p "$dir/dev/shm" "$dir/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$dir/dev/shm" && chroot_mounted=("$dir/dev/shm" "${chroot_mounted[@]}")
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$dir/dev/pts" && chroot_mounted=("$dir/dev/pts" "${chroot_mounted[@]}")
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
}

# chroot_bind DIR HOST_PATH PATH_INSIDE: HOST_PATH seen inside at PATH_INSIDE until chroot_leave.
chroot_bind() {
  local dir=$1 from=$2 to=$1$3
  mkdir -p "$to"
  mount --bind "$from" "$to" && chroot_mounted=("$to" "${chroot_mounted[@]}")
}

# chroot_leave: unmounts everything chroot_enter and chroot_bind mounted, newest first.
chroot_leave() {
  local m
  for m in "${chroot_mounted[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || echo "chroot.sh: could not unmount $m" >&2
  done
  chroot_mounted=()
}

# chroot_remove DIR: removes a copy, unless something is still mounted in it (a bind
# mount of the host's files would be emptied with it).
chroot_remove() {
  local dir
  dir=$(realpath -m "$1")
  if awk -v d="$dir/" 'index($2 "/", d) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    echo "chroot.sh: $dir is left as it is: something is still mounted in it" >&2
    return 1
  fi
  rm -rf "$dir"
}

# chroot_in DIR COMMAND...: runs COMMAND inside, as root, in a plain environment.
chroot_in() {
  local dir=$1
  shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
