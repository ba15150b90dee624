# Sourced by boot_guest.sh: the Raspberry Pi device trees of Debian's own arm64
# kernel package, fetched once (apt-get download through a private apt state for
# arm64, never installed) and kept as the few .dtb files the guest's chips are
# made from. Needs guest.sh's skip and refresh_package_lists.

# The system's own Debian sources, for arm64 only, in a private apt state under $1.
pi_apt_state() {
  local a=$1 f
  mkdir -p "$a"/state/lists/partial "$a"/cache/archives/partial "$a"/etc/sources.list.d "$a"/etc/preferences.d
  touch "$a/state/status" "$a/etc/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Each stanza for arm64 only: an Architectures field is replaced, or added.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } { gsub(/\nArchitectures:[^\n]*/, ""); print $0 "\nArchitectures: arm64" }' \
      "$f" >"$a/etc/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}/deb [arch=arm64] /p' "$f" >>"$a/etc/sources.list"
  done
  cat >"$a/apt.conf" <<END
Dir::State "$a/state"; Dir::State::status "$a/state/status"; Dir::Cache "$a/cache";
Dir::Etc::SourceList "$a/etc/sources.list"; Dir::Etc::SourceParts "$a/etc/sources.list.d";
Dir::Etc::Preferences "$a/etc/preferences"; Dir::Etc::PreferencesParts "$a/etc/preferences.d";
APT::Architecture "arm64"; APT::Architectures { "arm64"; }; Acquire::Languages "none";
END
}

# download_pi_kernel DIR: Debian's arm64 kernel package into DIR.
download_pi_kernel() {
  local package
  package=$(APT_CONFIG=$apt/apt.conf apt-cache depends linux-image-arm64 2>/dev/null |
            sed -n 's/^ *Depends: \(linux-image-[0-9].*-arm64\)$/\1/p' | head -1)
  [ -n "$package" ] && (cd "$1" && APT_CONFIG=$apt/apt.conf apt-get download -q "$package" >/dev/null 2>&1)
}

# fetch_pi_trees DEST BOARD...: DEST/BOARD.dtb for each board (bcm2837-rpi-3-b...),
# and the package's name and version in DEST/package.
fetch_pi_trees() {
  local dest=$1 tmp board ok=1; shift
  for board in "$@"; do [ -f "$dest/$board.dtb" ] || ok=0; done
  [ $ok = 1 ] && [ -f "$dest/package" ] && return 0
  rm -rf "$dest".*
  mkdir -p "$(dirname "$dest")"
  tmp=$(mktemp -d "$dest.XXXXXX")
  apt=$tmp/apt
  pi_apt_state "$apt"
  # Lists are fetched for this private state only; a failed download refreshes them once more.
  { APT_CONFIG=$apt/apt.conf apt-get update -q >/dev/null 2>&1 && download_pi_kernel "$tmp"; } ||
    { sleep 5 && APT_CONFIG=$apt/apt.conf apt-get update -q >/dev/null 2>&1 && download_pi_kernel "$tmp"; } ||
    { rm -rf "$tmp"; skip "apt-get download of Debian's linux-image-arm64 kernel (for its Raspberry Pi device trees) failed"; }
  dpkg-deb --fsys-tarfile "$tmp"/*.deb |
    tar -x -C "$tmp" --wildcards $(printf "./usr/lib/linux-image-*/broadcom/%s.dtb " "$@")
  mkdir -p "$tmp/out"
  for board in "$@"; do
    mv "$tmp"/usr/lib/linux-image-*/broadcom/"$board.dtb" "$tmp/out/" ||
      { echo "$guest_name: $(basename "$tmp"/*.deb) has no broadcom/$board.dtb" >&2; exit 1; }
  done
  echo "$(dpkg-deb -f "$tmp"/*.deb Package) $(dpkg-deb -f "$tmp"/*.deb Version)" >"$tmp/out/package"
  rm -rf "$dest" && mv "$tmp/out" "$dest"
  rm -rf "$tmp"
}

# A string-list property of DTB's node NODE, its strings joined by '|' (an empty
# name stays an empty field).
dt_strings() {
  fdtget -t bx "$1" "$2" "$3" | tr ' ' '\n' | grep -v '^$' |
    awk '{ printf ($0 == "0" ? "|" : "\\x%s"), $0 }' | { IFS= read -r s || true; printf '%b' "${s%|}"; }
}

# pi_chips DTB: the GPIO chips the board's kernel makes, one a line as
# "LABEL LINES NAME0|NAME1|...": the SoC's controller, then the firmware's
# expander where the board has one. The labels and line counts are those the
# kernel's drivers give (pinctrl-bcm2835.c, gpio-raspberrypi-exp.c); the names
# are the device tree's gpio-line-names.
pi_chips() {
  local dtb=$1 node compatible label lines
  for node in $(fdtget -l "$dtb" /soc | grep '^gpio@'); do
    compatible=$(fdtget "$dtb" "/soc/$node" compatible)
    case $compatible in
      *brcm,bcm2835-gpio*) label=pinctrl-bcm2835 lines=54 ;;
      *brcm,bcm2711-gpio*) label=pinctrl-bcm2711 lines=58 ;;
      *) continue ;;
    esac
    echo "$label $lines $(dt_strings "$dtb" "/soc/$node" gpio-line-names)"
  done
  if [ "$(fdtget "$dtb" /soc/firmware/gpio compatible 2>/dev/null)" = raspberrypi,firmware-gpio ]; then
    echo "raspberrypi-exp-gpio 8 $(dt_strings "$dtb" /soc/firmware/gpio gpio-line-names)"
  fi
}
