#!/usr/bin/env bash
# The offline bundle: the suite's package and every package a clean Debian 12 lacks of
# what it needs (Depends and, as apt installs them, Recommends: python3 and pkgconf),
# resolved by apt itself in a fresh copy of a debootstrapped Debian 12, with the index
# apt reads from a file: source and the two lines that install it.
#   make-bundle.sh PACKAGE.deb FOLDER
# Needs root (the chroot) and the network (Debian's mirror).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=chroot.sh
source "$here/chroot.sh"
deb=$(realpath "$1")
out=$(realpath -m "$2")
work=${LPT_BUNDLE_CHROOT:-$(dirname "$out")/.bundle-chroot}
trap 'chroot_leave; chroot_remove "$work"' EXIT

chroot_fresh "$work"
chroot_enter "$work"
cp "$deb" "$work/tmp/"
chroot_in "$work" apt-get update -q >/dev/null
chroot_in "$work" apt-get install -y -q --download-only "/tmp/$(basename "$deb")" >"$work/download.log" ||
  { cat "$work/download.log" >&2; exit 1; }
chroot_leave

rm -rf "$out"
mkdir -p "$out"
cp "$work"/var/cache/apt/archives/*.deb "$deb" "$out/"
(cd "$out" && dpkg-scanpackages --multiversion . /dev/null >Packages 2>/dev/null)
# apt sees the bundle alone: the machine's own sources may name newer versions that
# cannot be fetched offline, and their lists stay as they are.
cat >"$out/apt.conf" <<'CONF'
Dir::Etc::SourceList "/tmp/lpt-offline.list";
Dir::Etc::SourceParts "/nonexistent/lpt-offline";
APT::Get::List-Cleanup "false";
CONF
sed "s/@PACKAGES@/$(find "$out" -name '*.deb' | wc -l)/" "$here/INSTALL.txt" >"$out/INSTALL.txt"
echo "$out: $(find "$out" -name '*.deb' | wc -l) packages, $(du -sh "$out" | cut -f1)"
