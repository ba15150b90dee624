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
Checks+=(liblpt_blink_ppdev liblpt_refused_as_user liblpt_events_ppdev)
Checks+=(lptwire_safe_start lptwire_unset_joins lptwire_lptlab lptwire_two_programs lptwire_status_in lptwire_refusals lptwire_sigterm)
Modules=(parport parport_pc ppdev lp)

guest_name=realport
source "$here/../support/guest.sh"

started=$(date +%s.%N)
need_qemu_and_busybox

# The guest's root: busybox, the two programs with the libraries they load,
# the modules, and /init.
make_initramfs() {
  local root=$1
  mkdir -p "$root"/{bin,lib,lib64,etc,proc,sys,dev,tmp}
  chmod 0755 "$root"
  cp "$busybox" "$root/bin/busybox"
  copy_with_libraries "$root" "$lptctl" "$helper" "$(dirname "$lptctl")/lptwire" ${LPT_GUEST_PROGRAMS:-}
  # lptlab beside lptwire, with no display: Qt's offscreen platform, and the room it takes.
  if [ -x "$root/bin/lptlab" ]; then copy_qt_offscreen "$root" && guest_memory=512; fi
  mkdir -p "$root/lib/modules"
  cp "$work"/kernel/modules/*.ko "$root/lib/modules/"
  cp "$here/guest_init.sh" "$root/init"
  cp "$here/../support/guest_checks.sh" "$root/lib/checks.sh"
  cp "$here"/*_checks.sh "$root/lib/"
  printf 'root:x:0:0:root:/:/bin/sh\n' >"$root/etc/passwd"
  printf 'root:x:0:\nlp:x:7:\n' >"$root/etc/group"
  (cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null) >"$work/initramfs"
}

mkdir -p "$work"
exec 9>"$work/lock" && flock 9 # one boot at a time per build tree
fetch_kernel "$work/kernel" "${Modules[@]}"
guest=$(mktemp -d "$work/root.XXXXXX")
trap 'rm -rf "$guest"' EXIT
make_initramfs "$guest"

boot_guest \
  -chardev file,id=lpt1,path="$work/lpt1.out" -device isa-parallel,chardev=lpt1,index=1,iobase=0x278,irq=5 \
  -chardev file,id=lpt0,path="$work/lpt0.out" -device isa-parallel,chardev=lpt0,index=0

collect_failures
grep -a '^MEASURE ' "$log" | sed "s/^MEASURE /$guest_name: /" || true
awk -v pkg="$(cat "$work/kernel/package")" -v s="$started" -v b="$boot_start" -v u="${booted:-$ended}" -v e="$ended" \
  'BEGIN { printf "realport: %s; boot to /init %.1f s, boot to power-off %.1f s, whole test %.1f s\n", pkg, u - b, e - b, e - s }'
finish "all ${#Checks[@]} checks passed on the Linux drivers"
