# Sourced by the guest tests on the host: Debian's own kernel for a PC emulated by QEMU,
# fetched once (apt-get download, never installed) and kept unpacked.
# The sourcing script sets guest_name (its messages' prefix) first.

skip() {
  echo "$guest_name: SKIPPED: $*" >&2
  # Under CI every test must run: a skip there is a failure.
  [ -n "${CI:-}" ] && { echo "$guest_name: CI is set, so this skip fails the test" >&2; exit 1; }
  exit 77
}

# What an emulated PC needs on the host, or the reason the test cannot run.
need_qemu_and_busybox() {
  [ "$(uname -m)" = x86_64 ] || skip "the emulated PC needs an x86-64 host (this is $(uname -m))"
  command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is missing (./run test installs qemu-system-x86)"
  busybox=$(command -v busybox || true)
  [ -n "$busybox" ] && ! ldd "$busybox" >/dev/null 2>&1 || skip "a static busybox is missing (./run test installs busybox-static)"
}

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

# fetch_kernel DEST MODULE...: DEST/vmlinux, DEST/modules/MODULE.ko, and the
# package's name and version in DEST/package and DEST/version.
fetch_kernel() {
  local dest=$1 tmp; shift
  [ -f "$dest/vmlinux" ] && [ -f "$dest/version" ] && return 0
  rm -rf "$dest".*
  mkdir -p "$(dirname "$dest")"
  tmp=$(mktemp -d "$dest.XXXXXX")
  # Stale package lists name a kernel the mirror no longer has: refresh them once.
  download_kernel "$tmp" || { refresh_package_lists && download_kernel "$tmp"; } ||
    { rm -rf "$tmp"; skip "apt-get download of Debian's linux-image-amd64 kernel failed"; }
  dpkg-deb --fsys-tarfile "$tmp"/*.deb | tar -x -C "$tmp" --wildcards './boot/vmlinuz-*' \
    $(printf "*/%s.ko " "$@")
  dpkg-deb -f "$tmp"/*.deb Version >"$tmp/version"
  # The uncompressed kernel boots about 3 s sooner; its xz stream starts at the signature.
  local image offset m
  image=$(echo "$tmp"/boot/vmlinuz-*)
  offset=$(LC_ALL=C grep -abo $'\xfd7zXZ' "$image" | head -1 | cut -d: -f1)
  # xz stops reading after its stream: the rest of the image is left unread.
  xz -dcq --single-stream <(tail -c +$((offset + 1)) "$image") >"$tmp/vmlinux"
  mkdir -p "$tmp/modules"
  for m in "$@"; do find "$tmp/lib" -name "$m.ko" -exec mv {} "$tmp/modules/" \; ; done
  rm -rf "$dest" && mkdir -p "$dest"
  mv "$tmp/vmlinux" "$tmp/modules" "$tmp/version" "$dest/"
  echo "$package" >"$dest/package"
  rm -rf "$tmp"
}

# copy_with_libraries ROOT PROGRAM...: the programs into ROOT/bin, with the
# libraries they load. Without their debugging sections, which the guest has no
# symbolizer to read and which a build under the sanitizers (RelWithDebInfo) makes
# most of a program's size: the same code in a fraction of the guest's memory.
copy_with_libraries() {
  local root=$1 bin lib; shift
  mkdir -p "$root"/{bin,lib,lib64}
  for bin in "$@"; do strip --strip-debug -o "$root/bin/$(basename "$bin")" "$bin"; done
  for bin in "$@"; do
    for lib in $(ldd "$bin" | grep -o '/[^ ]*'); do
      case $lib in
        */ld-linux*) mkdir -p "$root$(dirname "$lib")"; cp -L "$lib" "$root$lib" ;;
        *) cp -L "$lib" "$root/lib/" ;;
      esac
    done
  done
}

# copy_qt_offscreen ROOT: what a Qt program in ROOT/bin needs to run with no
# display (QT_QPA_PLATFORM=offscreen): Qt's offscreen platform plugin in
# ROOT/qt/plugins with the libraries it loads, one font, and a fontconfig file
# naming it. The guest sets QT_PLUGIN_PATH=/qt/plugins.
copy_qt_offscreen() {
  local root=$1 plugin font lib
  plugin=$(ls /usr/lib/*/qt6/plugins/platforms/libqoffscreen.so 2>/dev/null | head -1)
  [ -n "$plugin" ] || skip "Qt's offscreen platform plugin is missing (./run test installs qt6-qpa-plugins)"
  font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  [ -f "$font" ] || skip "$font is missing (./run test installs fonts-dejavu-core)"
  mkdir -p "$root"/qt/plugins/platforms "$root"/fonts "$root"/etc/fonts
  cp "$plugin" "$root/qt/plugins/platforms/"
  for lib in $(ldd "$plugin" | grep -o '/[^ ]*'); do
    case $lib in */ld-linux*) ;; *) [ -f "$root/lib/$(basename "$lib")" ] || cp -L "$lib" "$root/lib/" ;; esac
  done
  cp "$font" "$root/fonts/"
  printf '<?xml version="1.0"?>\n<fontconfig><dir>/fonts</dir><cachedir>/tmp/fontconfig</cachedir></fontconfig>\n' \
    >"$root/etc/fonts/fonts.conf"
}

# guest_memory_for ARCHIVE FLOOR: the guest's memory in MB for what ARCHIVE carries,
# and at least FLOOR. The kernel unpacks the archive into a tmpfs that may fill half
# the memory, while the archive itself is still held; then the programs need room to
# run beside the files (under the sanitizers, their shadow memory too): 256 MB and
# three times the archive, in whole 64 MB.
guest_memory_for() {
  local mb
  mb=$(( ($(stat -c %s "$1") + 1048575) / 1048576 ))
  mb=$(( (256 + 3 * mb + 63) / 64 * 64 ))
  echo $(( mb > $2 ? mb : $2 ))
}

# boot_guest QEMU-ARGS...: boots WORK/kernel/vmlinux with WORK/initramfs and
# the devices QEMU-ARGS add, in memory sized to it (guest_memory, when set, the
# least); the console goes to $log. Sets boot_start, booted (when /init said BOOTED),
# ended and memory.
boot_guest() {
  log=$work/guest.log
  memory=$(guest_memory_for "$work/initramfs" "${guest_memory:-256}")
  booted=""
  boot_start=$(date +%s.%N)
  rm -f "$log.new"
  while IFS= read -r line; do
    line=${line%$'\r'}
    printf '%s\n' "$line" >>"$log.new"
    [[ -z $booted && $line == *BOOTED* ]] && booted=$(date +%s.%N)
  done < <(timeout 600 qemu-system-x86_64 -machine pc -nodefaults -nographic -serial stdio -no-reboot -m "$memory" \
    -kernel "$work/kernel/vmlinux" -initrd "$work/initramfs" -append 'console=ttyS0 panic=-1 quiet' \
    "$@" 2>&1 </dev/null)
  mv "$log.new" "$log"
  ended=$(date +%s.%N)
  echo "$guest_name: $memory MB of memory for an initramfs of $(( ($(stat -c %s "$work/initramfs") + 1048575) / 1048576 )) MB"
  # A sanitizer's report that reached the console, into the test's own output, where
  # ./run test --sanitize looks for reports in passing tests too.
  grep -a -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error:' "$log" | sed "s/^/$guest_name: guest: /" || true
}

# collect_failures: every check of Checks that failed or never reported, in failed.
collect_failures() {
  local c result
  failed=()
  for c in "${Checks[@]}"; do
    result=$(grep -a "^CHECK $c " "$log" | head -1 || true)
    if [ -z "$result" ]; then failed+=("$c (never reported)"); continue; fi
    [ "$result" = "CHECK $c ok" ] || failed+=("${result#CHECK }")
  done
  grep -aq '^CHECKS DONE' "$log" || failed+=("the guest did not reach the end of its checks")
}

# finish PASSED-TEXT: fails with the guest's output and the failed checks, or says PASSED-TEXT.
finish() {
  if [ ${#failed[@]} -gt 0 ]; then
    echo "$guest_name: guest output:"; sed 's/^/  | /' "$log"
    printf "$guest_name: FAILED: %s\n" "${failed[@]}"
    exit 1
  fi
  echo "$guest_name: $1"
}
