# The package on a clean Debian 12, as a school's administrator meets it, in fresh copies
# of a debootstrapped chroot (packaging/bundle/chroot.sh, cached):
#  - offline: the bundle made by packaging/bundle/make-bundle.sh, installed in a chroot
#    with no apt sources by the two lines of its INSTALL.txt; every program answers
#    --version, a window shows; `apt-get remove lpt-suite && apt-get autoremove` leaves
#    the packages installed as they were, and with the removed ones' settings purged,
#    dpkg's list exactly as before;
#  - a clean machine with Debian's mirror: `apt-get install ./lpt-suite_*.deb
#    build-essential` as docs/install.md and docs/programming.md say; every window under
#    Xvfb without a note on a missing face, the fit tests inside against the installed
#    fonts and catalogues, `import lpt`, `pkg-config --cflags --libs lpt`, and blink.c
#    built with gcc and run on a simulated port.
# Minutes, root, the network: run only with LPT_TEST_CHROOT=1 (.ci/run sets it when the
# packaging changed, tests/package/chroot-inputs), else it says so and is skipped (77).
#   chroot.sh BUILD_DIR VERSION "WINDOWED PROGRAMS" "COMMAND-LINE TOOLS" FIT_TEST...
set -euo pipefail
if [ "${LPT_TEST_CHROOT:-}" != 1 ]; then
  echo "skipped: the clean-machine install takes minutes and the network; run it with LPT_TEST_CHROOT=1"
  exit 77
fi
[ "$(id -u)" = 0 ] || { echo "FAIL: a chroot needs root"; exit 1; }
build=$(realpath "$1") version=$2
read -r -a windowed <<<"$3"
read -r -a commands <<<"$4"
shift 4
fit_tests=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../packaging/bundle/chroot.sh
source "$source_dir/packaging/bundle/chroot.sh"
TMP=$(mktemp -d)
work=$build/chroots
xvfb_pid=""
cleanup() {
  chroot_leave
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$TMP"
  chroot_remove "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

step "the package"
cpack --config "$build/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log"; exit 1; }
deb=$TMP/out/lpt-suite_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb"; exit 1; }

# An X server outside, its socket seen inside each chroot.
Xvfb -screen 0 1366x768x24 -nolisten tcp -displayfd 3 3>"$TMP/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
display=:$(cat "$TMP/display")
[ "$display" != : ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=$display

# inside DIR COMMAND: a bash command line inside DIR, on the test's display and port.
inside() {
  mkdir -p -m 0700 "$1/run/user/0"
  chroot_in "$1" DISPLAY="$display" LPT_PORT=sim:chroot XDG_RUNTIME_DIR=/run/user/0 HOME=/root bash -c "$2"
}
# installed DIR: dpkg's list, one line a package: status, name, version.
installed() { chroot_in "$1" dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version}\n' | sort; }
# windows DIR: each program's window shows, alone: no note beside it, nothing on its
# standard error about a face. Started by chroot itself, so that its id is the program's.
windows() {
  local dir=$1 p pid shown
  mkdir -p -m 0700 "$dir/run/user/0"
  for p in "${windowed[@]}"; do
    chroot "$dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$display" \
      LPT_PORT=sim:chroot XDG_RUNTIME_DIR=/run/user/0 "$p" >"$TMP/$p.err" 2>&1 &
    pid=$!
    shown=""
    for _ in $(seq 1 150); do
      shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
      [ -n "$shown" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    sleep 1
    shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
    if [ -z "$shown" ]; then
      fail "$p shows no window: $(cat "$TMP/$p.err")"
    else
      [ "$(wc -w <<<"$shown")" = 1 ] || fail "$p shows more than its window (a note?): $(cat "$TMP/$p.err")"
    fi
    ! grep -qi "font" "$TMP/$p.err" || fail "$p says: $(grep -i font "$TMP/$p.err")"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  done
}

step "the bundle"
bundle_started=$SECONDS
"$source_dir/packaging/bundle/make-bundle.sh" "$deb" "$TMP/lpt-offline" >"$TMP/bundle.log" 2>&1 ||
  { cat "$TMP/bundle.log"; exit 1; }
echo "bundle: $(tail -n 1 "$TMP/bundle.log" | sed 's|.*: ||') ($(du -sm "$TMP/lpt-offline" | cut -f1) MB), made in $((SECONDS - bundle_started)) s"
for p in python3 pkgconf lpt-suite; do
  grep -qx "Package: $p" "$TMP/lpt-offline/Packages" || fail "the bundle's index has no $p"
done

step "offline: installed from the bundle by its two lines, in a chroot with no sources"
offline=$work/offline
chroot_fresh "$offline"
: >"$offline/etc/apt/sources.list"
rm -rf "$offline"/var/lib/apt/lists/*
chroot_enter "$offline"
chroot_bind "$offline" /tmp/.X11-unix /tmp/.X11-unix
installed "$offline" >"$TMP/before"
chroot_in "$offline" apt-mark showmanual >"$TMP/manual"
mkdir -p "$offline/media/stick"
cp -a "$TMP/lpt-offline" "$offline/media/stick/"
# sudo as a user types it, for the lines as INSTALL.txt has them; no package.
printf '#!/bin/sh\nexec "$@"\n' >"$offline/usr/local/bin/sudo"
chmod 755 "$offline/usr/local/bin/sudo"
lines=$(grep -E '^(echo|sudo) ' "$TMP/lpt-offline/INSTALL.txt")
[ "$(wc -l <<<"$lines")" = 2 ] || fail "INSTALL.txt has not two lines to type: $lines"
install_started=$SECONDS
inside "$offline" "set -e; cd /media/stick/lpt-offline; ${lines//$'\n'/; } -y" >"$TMP/offline.log" 2>&1 ||
  { fail "the bundle does not install:"; tail -20 "$TMP/offline.log"; }
echo "offline install: $(grep -c '^Setting up' "$TMP/offline.log") packages set up in $((SECONDS - install_started)) s"
# Nothing the machine had was upgraded or removed.
missing=$(comm -23 <(grep '^ii' "$TMP/before") <(installed "$offline" | grep '^ii'))
[ -z "$missing" ] || fail "the install changed what the machine had: $missing"
for p in "${windowed[@]}" "${commands[@]}"; do
  out=$(inside "$offline" "$p --version" 2>&1) && [[ "$out" == *"$version"* ]] || fail "offline: $p --version said '$out'"
done
windows "$offline"
# Only lpt-suite is marked as installed by hand; what it brought is automatic.
diff <({ cat "$TMP/manual"; echo lpt-suite; } | sort) <(chroot_in "$offline" apt-mark showmanual | sort) >"$TMP/diff" ||
  { fail "the packages marked as installed by hand are not the ones before and lpt-suite:"; cat "$TMP/diff"; }
inside "$offline" "apt-get remove -y -q lpt-suite && apt-get autoremove -y -q" >"$TMP/remove.log" 2>&1 ||
  { fail "remove and autoremove failed:"; tail -20 "$TMP/remove.log"; }
installed "$offline" >"$TMP/after"
diff <(grep '^ii' "$TMP/before") <(grep '^ii' "$TMP/after") >"$TMP/diff" ||
  { fail "remove and autoremove leave the installed packages changed ('<' gone, '>' left):"; cat "$TMP/diff"; }
# What remove leaves is the removed packages' settings (rc); purged, the list is as before.
left=$(awk '$1 == "rc" { print $2 }' "$TMP/after")
[ -z "$left" ] || chroot_in "$offline" dpkg --purge $left >/dev/null
diff "$TMP/before" <(installed "$offline") >"$TMP/diff" ||
  { fail "with the settings purged, dpkg's list differs:"; cat "$TMP/diff"; }
chroot_leave

step "a clean machine: apt-get install ./lpt-suite_${version}_*.deb build-essential from Debian's mirror"
clean=$work/clean
chroot_fresh "$clean"
chroot_enter "$clean"
chroot_bind "$clean" /tmp/.X11-unix /tmp/.X11-unix
mkdir -p "$chroot_cache/archives"
chroot_bind "$clean" "$chroot_cache/archives" /var/cache/apt/archives
cp "$deb" "$clean/tmp/"
install_started=$SECONDS
inside "$clean" "apt-get update -q && apt-get install -y -q /tmp/$(basename "$deb") build-essential" >"$TMP/clean.log" 2>&1 ||
  { fail "the package does not install:"; tail -20 "$TMP/clean.log"; }
echo "clean machine: $(grep -c '^Setting up' "$TMP/clean.log") packages set up in $((SECONDS - install_started)) s"
for p in "${windowed[@]}" "${commands[@]}"; do
  out=$(inside "$clean" "$p --version" 2>&1) && [[ "$out" == *"$version"* ]] || fail "$p --version said '$out'"
done
windows "$clean"
# The fit tests inside, against the fonts and catalogues the package brought; a library
# they need beyond the package's (Qt's test library) comes from here.
mkdir -p "$clean/opt/fit/lib"
for t in "${fit_tests[@]}"; do cp "$t" "$clean/opt/fit/"; done
for lib in $(inside "$clean" "LD_LIBRARY_PATH=/opt/fit/lib ldd /opt/fit/*_test /opt/fit/fit_*" | awk '/not found/ { print $1 }' | sort -u); do
  cp -L "$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')" "$clean/opt/fit/lib/"
done
for t in "${fit_tests[@]}"; do
  name=$(basename "$t")
  for language in en_US.UTF-8 ru_RU.UTF-8; do
    # The four programs' window tests, or lptlab's that measure its texts.
    filter=-*CommandLine*
    [ "$name" = lptlab_window_test ] && filter="Languages/Fits.*:Desktops/ScreenFit.*:Languages/MotorFigures.*"
    inside "$clean" "cd /tmp && LD_LIBRARY_PATH=/opt/fit/lib QT_QPA_PLATFORM=offscreen LANG=$language LANGUAGE= \
      LPT_TRANSLATIONS=/usr/share/lpt-suite/translations LPT_TEST_CATALOGUES=${name#fit_} /opt/fit/$name '--gtest_filter=$filter'" \
      >"$TMP/fit.log" 2>&1 || { fail "$name ($language) inside:"; grep -E "needs|Failure|Expected|Which|\\[  FAILED" "$TMP/fit.log" | head -20; }
    echo "inside: $name ($language): $(grep -E '^\[  PASSED  \]' "$TMP/fit.log" || echo 'not passed')"
  done
done
# A user's own programs as docs/programming.md has them written.
flags=$(inside "$clean" "pkg-config --cflags --libs lpt" 2>&1) && [ "$(echo $flags)" = "-llpt" ] ||
  fail "pkg-config --cflags --libs lpt says '$flags' (the library is on the multiarch path: -llpt alone)"
inside "$clean" "cd /tmp && lptsim reset && gcc -o blink /usr/share/doc/lpt-suite/examples/blink.c \$(pkg-config --cflags --libs lpt) && ./blink 1 && lptsim log" \
  >"$TMP/blink.log" 2>&1 || { fail "blink.c built with gcc:"; cat "$TMP/blink.log"; }
[ "$(awk '$2 == "data" { print $3 }' "$TMP/blink.log" | tr '\n' ' ')" = "0x01 0x00 0x00 " ] ||
  fail "blink's writes are not in the journal: $(cat "$TMP/blink.log")"
out=$(inside "$clean" "lptsim reset && python3 -c 'import lpt
with lpt.open() as port:
    port.data = 0x5A
    print(port.status)'" 2>&1) && [ "$out" = 127 ] || fail "import lpt: '$out'"
chroot_leave

step "done"
[ "$failures" -eq 0 ] || exit 1
echo "the bundle and the package installed on a clean Debian 12, all checked in $((SECONDS - started)) s"
# What this passed on, for .ci/run's rule: commit the file with the change.
digest=$("$source_dir/tests/package/chroot-inputs.sh")
if [ "$(cat "$source_dir/tests/package/chroot-tested" 2>/dev/null)" != "$digest" ]; then
  echo "$digest" >"$source_dir/tests/package/chroot-tested"
  echo "tests/package/chroot-tested now holds $digest: commit it with the packaging's change"
fi
