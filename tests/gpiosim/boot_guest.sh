#!/usr/bin/env bash
# Boots an emulated PC on Debian's own kernel (the parallel-port guest's) with
# the kernel's GPIO simulator, gpio-sim, built out of tree from Debian's
# packages, makes chips labelled and named as the Raspberry Pi device trees of
# Debian's arm64 kernel package name them, runs guest_init.sh inside it, and
# fails naming every check that failed or never reported.
# Usage: boot_guest.sh LPTCTL GPIOSIM_GUEST WORKDIR
# The kernel, the module and the boards' device trees are fetched or built
# once and kept in WORKDIR.
set -euo pipefail
lptctl=$1 helper=$2 work=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
Checks=(modules_loaded chips_live lptctl_default_chip lptctl_by_label idle_at_request registers status
        lptctl_status in_use_named in_use_released user_without_group user_in_group missing_line
        missing_map_line bad_map toggle_d0 rates released)
# The boards whose chips the guest makes, by their device trees in Debian's
# arm64 kernel package (usr/lib/linux-image-*/broadcom/BOARD.dtb): each opens
# with the default map, and a write reaches its line 4.
Boards=(bcm2837-rpi-3-b bcm2837-rpi-3-b-plus bcm2837-rpi-3-a-plus bcm2837-rpi-zero-2-w bcm2837-rpi-cm3-io3
        bcm2711-rpi-4-b bcm2711-rpi-400 bcm2711-rpi-cm4-io)
Checks+=(lptctl_gpio $(printf 'board_%s ' "${Boards[@]//-/_}") by_name_elsewhere pi1_26_pin pi5_debian_kernel)
Checks+=(liblpt_blink_gpio liblpt_refused_student liblpt_events_gpio)
Checks+=(lptwire_gpio_start lptwire_gpio_lptlab lptwire_gpio_write_holds lptwire_gpio_status_in lptwire_gpio_refused lptwire_gpio_sigterm)
Modules=(configfs)

guest_name=gpiosim
source "$here/../support/guest.sh"
source "$here/pi_trees.sh"

started=$(date +%s.%N)
need_qemu_and_busybox
for tool in make gcc; do command -v $tool >/dev/null || skip "$tool is missing to build gpio-sim (./run test installs build-essential)"; done
command -v fdtget >/dev/null || skip "fdtget is missing to read the boards' device trees (./run test installs device-tree-compiler)"

# gpio-sim.ko for the kernel in $work/kernel, from the source and headers of
# that very kernel package: $work/module/<version>/gpio-sim.ko.
build_module() {
  local version kver series dest tmp kdir common kbuild
  version=$(cat "$work/kernel/version")
  kver=$(sed 's/^linux-image-//' "$work/kernel/package")
  series=${kver%%-*} && series=${series%.*} # 6.1.0-28-amd64: 6.1
  dest=$work/module/$version
  [ -f "$dest/gpio-sim.ko" ] && return 0
  rm -rf "$work/module" && mkdir -p "$work/module"
  tmp=$(mktemp -d "$work/module/build.XXXXXX")
  # The headers are unpacked, never installed: installing them pulls in a
  # kernel image, initramfs-tools and udev.
  common=$(apt-cache depends "linux-headers-$kver" 2>/dev/null | sed -n 's/.*Depends: \(linux-headers-.*-common\)$/\1/p' | head -1)
  kbuild=$(apt-cache depends "linux-headers-$kver" 2>/dev/null | sed -n 's/.*Depends: \(linux-kbuild-.*\)$/\1/p' | head -1)
  [ -n "$common" ] && [ -n "$kbuild" ] || skip "apt-cache knows no linux-headers-$kver"
  (cd "$tmp" && apt-get download -q "linux-headers-$kver=$version" "$common=$version" "$kbuild=$version" \
     "linux-source-$series=$version" >/dev/null 2>&1) ||
    skip "apt-get download of linux-headers-$kver, $common, $kbuild and linux-source-$series $version failed"
  for deb in "$tmp"/linux-headers-*.deb "$tmp"/linux-kbuild-*.deb; do dpkg-deb -x "$deb" "$tmp/root"; done
  kdir=$tmp/root/usr/src/linux-headers-$kver
  echo "include $tmp/root/usr/src/$common/Makefile" >"$kdir/Makefile" # it names /usr/src/... absolutely
  # Three files of the source tarball are all the module needs.
  mkdir -p "$tmp/src" "$tmp/mod"
  dpkg-deb --fsys-tarfile "$tmp"/linux-source-*.deb | tar -xO --wildcards './usr/src/linux-source-*.tar.xz' |
    xz -dc | tar -x -C "$tmp/src" --strip-components=1 --wildcards \
      '*/drivers/gpio/gpio-sim.c' '*/drivers/gpio/gpiolib.h' '*/kernel/irq/irq_sim.c'
  cp "$tmp/src/drivers/gpio/gpio-sim.c" "$tmp/mod/gpio-sim-main.c"
  cp "$tmp/src/drivers/gpio/gpiolib.h" "$tmp/mod/"
  # Debian's kernel builds neither gpio-sim nor the interrupt simulator it
  # needs, so both go into the module. irq_to_desc() is not exported to
  # modules; generic_handle_irq() makes the same lookup and then calls the
  # handler irq_sim installs, handle_simple_irq.
  sed 's/handle_simple_irq(irq_to_desc(irqnum));/generic_handle_irq(irqnum);/' "$tmp/src/kernel/irq/irq_sim.c" >"$tmp/mod/irq_sim.c"
  if ! grep -q 'generic_handle_irq(irqnum);' "$tmp/mod/irq_sim.c"; then
    echo "$guest_name: the change to kernel/irq/irq_sim.c no longer applies to $version; see build_module" >&2
    exit 1
  fi
  printf 'obj-m := gpio-sim.o\ngpio-sim-y := gpio-sim-main.o irq_sim.o\n' >"$tmp/mod/Kbuild"
  if ! make -s -C "$kdir" M="$tmp/mod" modules >"$tmp/build.log" 2>&1; then
    cat "$tmp/build.log" >&2
    echo "$guest_name: gpio-sim.ko did not build" >&2
    exit 1
  fi
  mkdir -p "$dest" && mv "$tmp/mod/gpio-sim.ko" "$dest/"
  rm -rf "$tmp"
}

# The guest's root: busybox, lptctl and the helper with the libraries they
# load, the modules, two users and /init.
make_initramfs() {
  local root=$1
  mkdir -p "$root"/{bin,lib,lib64,etc,proc,sys,dev,tmp,lib/modules}
  chmod 0755 "$root"
  cp "$busybox" "$root/bin/busybox"
  copy_with_libraries "$root" "$lptctl" "$helper" "$(dirname "$lptctl")/lptwire" ${LPT_GUEST_PROGRAMS:-}
  # lptlab beside lptwire, with no display: Qt's offscreen platform, and the room it takes.
  if [ -x "$root/bin/lptlab" ]; then copy_qt_offscreen "$root" && guest_memory=512; fi
  cp "$work"/kernel/modules/*.ko "$work/module/$(cat "$work/kernel/version")/gpio-sim.ko" "$root/lib/modules/"
  cp "$here/guest_init.sh" "$root/init"
  cp "$here/../support/guest_checks.sh" "$root/lib/checks.sh"
  mkdir -p "$root/boards"
  for board in "${Boards[@]}"; do pi_chips "$work/pi-trees/$board.dtb" >"$root/boards/$board"; done
  cp "$here"/*_checks.sh "$root/lib/"
  printf 'root:x:0:0:root:/:/bin/sh\nstudent:x:1000:1000::/tmp:/bin/sh\nmember:x:1001:1001::/tmp:/bin/sh\n' >"$root/etc/passwd"
  printf 'root:x:0:\nstudent:x:1000:\nmember:x:1001:\ngpio:x:997:member\n' >"$root/etc/group"
  (cd "$root" && find . | "$busybox" cpio -o -H newc 2>/dev/null) >"$work/initramfs"
}

mkdir -p "$work"
exec 9>"$work/lock" && flock 9 # one boot at a time per build tree
cached=cached
[ -f "$work/kernel/vmlinux" ] && ls "$work"/module/*/gpio-sim.ko >/dev/null 2>&1 && [ -f "$work/pi-trees/package" ] || cached=cold
fetch_kernel "$work/kernel" "${Modules[@]}"
fetch_pi_trees "$work/pi-trees" "${Boards[@]}"
fetched=$(date +%s.%N)
build_module
built=$(date +%s.%N)
guest=$(mktemp -d "$work/root.XXXXXX")
trap 'rm -rf "$guest"' EXIT
make_initramfs "$guest"

boot_guest

collect_failures
grep -a '^MEASURE ' "$log" | sed "s/^MEASURE /$guest_name: /" || true
awk -v pkg="$(cat "$work/kernel/package") $(cat "$work/kernel/version")" -v how=$cached -v s="$started" \
  -v f="$fetched" -v m="$built" -v b="$boot_start" -v u="${booted:-$ended}" -v e="$ended" \
  -v trees="$(cat "$work/pi-trees/package")" \
  'BEGIN { printf "gpiosim: %s, boards from %s, %s: kernel and device trees %.1f s, gpio-sim.ko %.1f s, boot to /init %.1f s, boot to power-off %.1f s, whole test %.1f s\n",
           pkg, trees, how, f - s, m - f, u - b, e - b, e - s }'
finish "all ${#Checks[@]} checks passed on the kernel's GPIO character device and gpio-sim"
