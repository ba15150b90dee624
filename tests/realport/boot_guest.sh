#!/usr/bin/env bash
# Boots an emulated PC with two parallel ports (0x378 and 0x278) on Debian's
# own kernel and its parport, parport_pc, ppdev and lp modules, runs
# guest_init.sh inside it, and fails naming every check that failed or never
# reported. Usage: boot_guest.sh LPTCTL REALPORT_GUEST WORKDIR
# The kernel is fetched once (apt-get download, never installed) and kept
# unpacked in WORKDIR/kernel.
set -euo pipefail
lptctl=$1 helper=$2 work=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
Checks=(noport_fallback noport_named_refused ports_found claim_resets_control ppdev_data ppdev_status
        ppdev_control ppdev_direction ppdev_in_use ppdev_release unset_picks_parport0 io_378 io_278
        user_without_group user_in_group unset_unusable_refused io_not_root
        ctrlbit_ppdev ctrlbit_ppdev_278 ctrlbit_io ctrlbit_io_278 pulse_ppdev lp_beside lp_node_refused)
Modules=(parport parport_pc ppdev lp)

skip() {
  echo "realport: SKIPPED: $*" >&2
  # Under CI every test must run: a skip there is a failure.
  [ -n "${CI:-}" ] && { echo "realport: CI is set, so this skip fails the test" >&2; exit 1; }
  exit 77
}

started=$(date +%s.%N)
[ "$(uname -m)" = x86_64 ] || skip "the emulated PC needs an x86-64 host (this is $(uname -m))"
command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is missing (./run test installs qemu-system-x86)"
busybox=$(command -v busybox || true)
[ -n "$busybox" ] && ! ldd "$busybox" >/dev/null 2>&1 || skip "a static busybox is missing (./run test installs busybox-static)"

# Debian's generic kernel: the cloud flavour has no parallel-port drivers.
download_kernel() {
  package=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[0-9].*\)/\1/p' | head -1)
  [ -n "$package" ] && (cd "$1" && apt-get download -q "$package" >/dev/null 2>&1)
}
refresh_package_lists() {
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo -n)
  "${sudo[@]}" apt-get update -q >/dev/null 2>&1
}
fetch_kernel() {
  local dest=$work/kernel tmp
  [ -f "$dest/vmlinux" ] && return 0
  rm -rf "$work"/kernel.*
  tmp=$(mktemp -d "$work/kernel.XXXXXX")
  # Stale package lists name a kernel the mirror no longer has: refresh them once.
  download_kernel "$tmp" || { refresh_package_lists && download_kernel "$tmp"; } ||
    { rm -rf "$tmp"; skip "apt-get download of Debian's linux-image-amd64 kernel failed"; }
  dpkg-deb --fsys-tarfile "$tmp"/*.deb | tar -x -C "$tmp" --wildcards './boot/vmlinuz-*' \
    $(printf "*/%s.ko " "${Modules[@]}")
  # The uncompressed kernel boots about 3 s sooner; its xz stream starts at the signature.
  local image offset
  image=$(echo "$tmp"/boot/vmlinuz-*)
  offset=$(LC_ALL=C grep -abo $'\xfd7zXZ' "$image" | head -1 | cut -d: -f1)
  # xz stops reading after its stream: the rest of the image is left unread.
  xz -dcq --single-stream <(tail -c +$((offset + 1)) "$image") >"$tmp/vmlinux"
  mkdir -p "$tmp/modules"
  for m in "${Modules[@]}"; do find "$tmp/lib" -name "$m.ko" -exec mv {} "$tmp/modules/" \; ; done
  rm -rf "$dest" && mkdir -p "$dest"
  mv "$tmp/vmlinux" "$tmp/modules" "$dest/"
  echo "$package" >"$dest/package"
  rm -rf "$tmp"
}

# The guest's root: busybox, the two programs with the libraries they load,
# the modules, and /init.
make_initramfs() {
  local root=$1 bin lib
  mkdir -p "$root"/{bin,lib,lib64,etc,proc,sys,dev,tmp}
  chmod 0755 "$root"
  cp "$busybox" "$root/bin/busybox"
  cp "$lptctl" "$helper" "$root/bin/"
  for bin in "$lptctl" "$helper"; do
    for lib in $(ldd "$bin" | grep -o '/[^ ]*'); do
      case $lib in
        */ld-linux*) mkdir -p "$root$(dirname "$lib")"; cp -L "$lib" "$root$lib" ;;
        *) cp -L "$lib" "$root/lib/" ;;
      esac
    done
  done
  mkdir -p "$root/lib/modules"
  cp "$work"/kernel/modules/*.ko "$root/lib/modules/"
  cp "$here/guest_init.sh" "$root/init"
  printf 'root:x:0:0:root:/:/bin/sh\n' >"$root/etc/passwd"
  printf 'root:x:0:\nlp:x:7:\n' >"$root/etc/group"
  (cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null) >"$work/initramfs"
}

mkdir -p "$work"
exec 9>"$work/lock" && flock 9 # one boot at a time per build tree
fetch_kernel
guest=$(mktemp -d "$work/root.XXXXXX")
trap 'rm -rf "$guest"' EXIT
make_initramfs "$guest"

log=$work/guest.log
booted=""
boot_start=$(date +%s.%N)
while IFS= read -r line; do
  line=${line%$'\r'}
  printf '%s\n' "$line" >>"$log.new"
  [[ -z $booted && $line == *BOOTED* ]] && booted=$(date +%s.%N)
done < <(timeout 600 qemu-system-x86_64 -machine pc -nodefaults -nographic -serial stdio -no-reboot -m 256 \
  -kernel "$work/kernel/vmlinux" -initrd "$work/initramfs" -append 'console=ttyS0 panic=-1 quiet' \
  -chardev file,id=lpt1,path="$work/lpt1.out" -device isa-parallel,chardev=lpt1,index=1,iobase=0x278,irq=5 \
  -chardev file,id=lpt0,path="$work/lpt0.out" -device isa-parallel,chardev=lpt0,index=0 \
  2>&1 </dev/null)
mv "$log.new" "$log"
ended=$(date +%s.%N)

failed=()
for c in "${Checks[@]}"; do
  result=$(grep -a "^CHECK $c " "$log" | head -1 || true)
  if [ -z "$result" ]; then failed+=("$c (never reported)"); continue; fi
  [ "$result" = "CHECK $c ok" ] || failed+=("${result#CHECK }")
done
grep -aq '^CHECKS DONE' "$log" || failed+=("the guest did not reach the end of its checks")
awk -v pkg="$(cat "$work/kernel/package")" -v s="$started" -v b="$boot_start" -v u="${booted:-$ended}" -v e="$ended" \
  'BEGIN { printf "realport: %s; boot to /init %.1f s, boot to power-off %.1f s, whole test %.1f s\n", pkg, u - b, e - b, e - s }'
if [ ${#failed[@]} -gt 0 ]; then
  echo "realport: guest output:"; sed 's/^/  | /' "$log"
  printf 'realport: FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "realport: all ${#Checks[@]} checks passed on the Linux drivers"
