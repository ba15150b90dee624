# The Debian package, made from the build tree, unpacked into a scratch root and checked:
# every file in place and nothing else, the menu entries and metainfo valid and in Russian
# too, the manual pages in both languages rendered without warnings, the installed programs
# answering --version and, in a Russian locale, --help in Russian from the package's
# catalogues, and a
# user's own C program (built with pkg-config) and Python script driving a simulated port
# through the installed library and module.
#   package.sh BUILD_DIR VERSION "WINDOWED PROGRAMS" "COMMAND-LINE TOOLS" ["liblpt python"]
set -euo pipefail
build=$1 version=$2
read -r -a windowed <<<"$3"
read -r -a commands <<<"$4"
read -r -a for_programs <<<"${5:-}"
id=org.lptsuite
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log"; exit 1; }
deb="$TMP/out/lpt-suite_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$TMP/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }

# The control fields: the version from the project, the libraries found by
# dpkg-shlibdeps, what it cannot find (platform plugins, fonts), the lp group.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
# The face the windows are laid out for, with no alternative that would let apt skip it.
[[ "$depends" =~ (^|, )fonts-liberation2(,|$) ]] || fail "fonts-liberation2 is not a dependency of its own: $depends"
[[ "$(dpkg-deb -f "$deb" Description)" == *"sudo usermod -aG lp"* ]] || fail "the description does not say how to join lp"

root="$TMP/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
expected=("usr/share/man/man7/lpt-suite.7.gz" "usr/share/doc/lpt-suite/gpio-header.svg"
          "usr/share/doc/lpt-suite/gpio-map.example" "usr/share/doc/lpt-suite/copyright"
          "usr/share/doc/lpt-suite/changelog.gz" "usr/share/lintian/overrides/lpt-suite")
# Libraries under Debian's multiarch directory.
multiarch=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for p in "${windowed[@]}"; do
  expected+=("usr/bin/$p" "usr/share/man/man1/$p.1.gz"
             "usr/share/applications/$id.$p.desktop" "usr/share/metainfo/$id.$p.metainfo.xml"
             "usr/share/icons/hicolor/scalable/apps/$p.svg"
             "usr/share/icons/hicolor/48x48/apps/$p.png" "usr/share/icons/hicolor/256x256/apps/$p.png")
done
for p in "${commands[@]}"; do expected+=("usr/bin/$p" "usr/share/man/man1/$p.1.gz"); done
# The catalogues, one for each .ts file of the source.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
catalogues=()
for ts in "$source_dir"/translations/*.ts; do catalogues+=("usr/share/lpt-suite/translations/$(basename "$ts" .ts).qm"); done
[ "${#catalogues[@]}" -gt 0 ] || fail "no catalogues (.ts files) in $source_dir/translations"
expected+=("${catalogues[@]}")
has_part() { [[ " ${for_programs[*]} " == *" $1 "* ]]; }
lib_version=$(sed -n 's/^#define LPT_VERSION_STRING "\(.*\)"$/\1/p' "$(dirname "$0")/../../liblpt/include/lpt.h")
if has_part liblpt; then
  expected+=("usr/include/lpt.h" "$multiarch/liblpt.so.$lib_version" "$multiarch/pkgconfig/lpt.pc"
             "usr/share/man/man3/lpt.3.gz" "usr/share/doc/lpt-suite/examples/blink.c"
             "usr/share/doc/lpt-suite/examples/blink.py" "usr/share/doc/lpt-suite/examples/stepper.py"
             "usr/share/doc/lpt-suite/examples/buttons.py" "usr/share/doc/lpt-suite/examples/pulse_width.c"
             "usr/share/doc/lpt-suite/examples/presses.py" "usr/share/doc/lpt-suite/examples/blink_watch.py"
             "usr/share/doc/lpt-suite/examples/send_text.c")
fi
has_part python && expected+=("usr/lib/python3/dist-packages/lpt.abi3.so")
# The module's source, for pip into any other Python (docs/programming.md).
has_part python && expected+=("usr/share/lpt-suite/python/lptmodule.c" "usr/share/lpt-suite/python/lptevents.c"
                              "usr/share/lpt-suite/python/lptmodule.h" "usr/share/lpt-suite/python/setup.py"
                              "usr/share/lpt-suite/python/pyproject.toml")
# lptwire's user unit, which starts the installed lptwire.
if [[ " ${commands[*]} " == *" lptwire "* ]]; then
  expected+=("usr/lib/systemd/user/lptwire@.service")
fi
# lptweb, where its Qt modules were there to build it: the program, its user unit, its page.
if [ -x "$build/bin/lptweb" ]; then
  expected+=("usr/bin/lptweb" "usr/lib/systemd/user/lptweb.service" "usr/share/man/man1/lptweb.1.gz")
fi
# Every manual page in Russian too, under man/ru.
for page in "${expected[@]}"; do
  [[ "$page" == usr/share/man/man* ]] && expected+=("usr/share/man/ru/${page#usr/share/man/}")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort) \
  >"$TMP/files" || { fail "the files differ from the expected ('<' missing, '>' unexpected):"; cat "$TMP/files"; }

for p in "${windowed[@]}"; do
  desktop="$share/applications/$id.$p.desktop"
  [ -f "$desktop" ] || continue
  desktop-file-validate "$desktop" || fail "$p's desktop entry is not valid"
  grep -qx "Exec=$p" "$desktop" && [ -x "$root/usr/bin/$p" ] || fail "$p's desktop entry does not start usr/bin/$p"
  grep -qx "Icon=$p" "$desktop" || fail "$p's desktop entry does not name the icon $p"
  for size in 48 256; do
    file "$share/icons/hicolor/${size}x${size}/apps/$p.png" | grep -q "PNG image data, $size x $size" ||
      fail "$p's ${size}x${size} icon is not a $size px PNG"
  done
  grep -q "<svg" "$share/icons/hicolor/scalable/apps/$p.svg" || fail "$p's scalable icon is not an SVG"
  appstreamcli validate --no-net "$share/metainfo/$id.$p.metainfo.xml" >"$TMP/as" 2>&1 ||
    { fail "$p's metainfo is not valid:"; cat "$TMP/as"; }
  grep -q "<launchable type=\"desktop-id\">$id.$p.desktop</launchable>" "$share/metainfo/$id.$p.metainfo.xml" ||
    fail "$p's metainfo does not launch its desktop entry"
  # In Russian too: the menu's words, and the software centre's.
  for key in Name GenericName Comment Keywords; do
    LC_ALL=C.UTF-8 grep -qP "^$key\[ru\]=.*\p{Cyrillic}" "$desktop" || fail "$p's desktop entry has no Russian $key[ru]"
  done
  metainfo="$share/metainfo/$id.$p.metainfo.xml"
  for element in name summary; do
    LC_ALL=C.UTF-8 grep -qP "<$element xml:lang=\"ru\">.*\p{Cyrillic}" "$metainfo" || fail "$p's metainfo has no Russian <$element>"
  done
  [ "$(grep -c '<p>' "$metainfo")" = "$(LC_ALL=C.UTF-8 grep -cP '<p xml:lang="ru">.*\p{Cyrillic}' "$metainfo")" ] ||
    fail "$p's metainfo does not have each description paragraph in Russian"
done

for page in "$share"/man/man*/*.gz "$share"/man/ru/man*/*.gz; do
  shown=${page#"$share"/man/}
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$TMP/man.out" 2>"$TMP/man.err" || fail "man -l $page failed"
  [ -s "$TMP/man.err" ] && { fail "man -l $shown warns:"; cat "$TMP/man.err"; }
  heading=NAME
  [[ "$shown" == ru/* ]] && heading=ИМЯ
  grep -q "^$heading" "$TMP/man.out" || fail "$shown renders without a $heading section"
  grep -q "$version" "$TMP/man.out" || fail "$shown does not carry the version $version"
done
# man -L ru finds the Russian page in the package's tree, and without it the English one.
if [ "${#windowed[@]}" -gt 0 ]; then
  p=${windowed[-1]}
  [ "$(MANPATH=$share/man LC_ALL=C.UTF-8 man -L ru -w "$p")" = "$share/man/ru/man1/$p.1.gz" ] ||
    fail "man -L ru $p finds $(MANPATH=$share/man LC_ALL=C.UTF-8 man -L ru -w "$p" 2>&1), not the Russian page"
  [ "$(MANPATH=$share/man LC_ALL=C.UTF-8 man -L en -w "$p")" = "$share/man/man1/$p.1.gz" ] ||
    fail "man -L en $p finds $(MANPATH=$share/man LC_ALL=C.UTF-8 man -L en -w "$p" 2>&1), not the English page"
fi

# The user unit starts the lptwire the package installs, taking the port from its instance.
unit="$root/usr/lib/systemd/user/lptwire@.service"
if [ -f "$unit" ]; then
  { grep -qx 'ExecStart=/usr/bin/lptwire %I' "$unit" && [ -x "$root/usr/bin/lptwire" ]; } ||
    fail "lptwire@.service does not start usr/bin/lptwire with its instance"
fi

# Run from elsewhere: everything the programs need is inside them.
for p in "${windowed[@]}"; do
  out=$(cd / && "$root/usr/bin/$p" --version) || fail "installed $p --version failed"
  [[ "$out" == *"$version"* ]] || fail "installed $p --version printed '$out'"
done
# The catalogues are found beside the installed programs: in a Russian locale every
# program's --help is in Russian; in C it is the source's English, with no Cyrillic.
for qm in "${catalogues[@]}"; do
  [ -s "$root/$qm" ] || fail "$qm is empty"
done
for p in "${windowed[@]}" "${commands[@]}"; do
  [ -x "$root/usr/bin/$p" ] || continue
  run() { (cd / && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LPT_TRANSLATIONS QT_QPA_PLATFORM=offscreen "$@" \
                   "$root/usr/bin/$p" --help 2>&1); }
  russian=$(run LANG=ru_RU.UTF-8) || fail "installed $p --help failed under LANG=ru_RU.UTF-8"
  LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' <<<"$russian" ||
    fail "installed $p --help under LANG=ru_RU.UTF-8 is not in Russian (its catalogue in usr/share/lpt-suite/translations): ${russian%%$'\n'*}"
  source_texts=$(run LANG=C) || fail "installed $p --help failed under LANG=C"
  ! LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' <<<"$source_texts" || fail "installed $p --help under LANG=C is not the source's English"
done

# A user's own programs against what the package installed, on a simulated port of the
# test's own, checked with the package's lptsim: the C example built as lpt.pc says, and
# the Python module imported from the package's dist-packages.
if has_part liblpt; then
  major=${lib_version%%.*}
  [ "$(readlink "$root/$multiarch/liblpt.so.$major")" = "liblpt.so.$lib_version" ] || fail "no soname link liblpt.so.$major"
  [ "$(readlink "$root/$multiarch/liblpt.so")" = "liblpt.so.$major" ] || fail "no link liblpt.so for the linker"
  grep -q "liblpt $major lpt-suite" <(dpkg-deb -I "$deb" shlibs 2>/dev/null) || fail "the package has no shlibs entry for liblpt"
  # ldconfig through dpkg's trigger, and no maintainer script of the package's own.
  [ "$(dpkg-deb -I "$deb" triggers 2>/dev/null)" = "activate-noawait ldconfig" ] || fail "the package does not trigger ldconfig"
  for script in preinst postinst prerm postrm; do
    ! dpkg-deb -I "$deb" "$script" >/dev/null 2>&1 || fail "the package has a $script"
  done
  [[ "$(dpkg-deb -f "$deb" Recommends)" == *pkgconf* ]] || fail "the package does not recommend pkgconf"
  export PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$root/$multiarch/pkgconfig
  flags=$(pkg-config --cflags --libs lpt) || fail "pkg-config --cflags --libs lpt failed"
  [ "$(pkg-config --modversion lpt)" = "$lib_version" ] || fail "lpt.pc gives version $(pkg-config --modversion lpt)"
  unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR
  for example in blink send_text; do
    # shellcheck disable=SC2086 # the flags are words
    gcc -o "$TMP/$example" "$share/doc/lpt-suite/examples/$example.c" $flags 2>"$TMP/cc.err" ||
      { fail "the C example $example.c does not build with pkg-config's flags ($flags):"; cat "$TMP/cc.err"; }
  done
  # From a build under the sanitizers (./run test --sanitize) the library needs their
  # runtimes loaded first, in a program built without them as the C example and python3
  # are: preloaded, the very ones the package's programs link. python3's leaks at exit
  # are its own, not the module's.
  sanitized=() sanitized_python=()
  runtimes=$(ldd "$root/usr/bin/lptsim" | awk '$1 ~ /^lib(asan|ubsan)\.so/ {print $3}' | paste -sd:)
  if [ -n "$runtimes" ]; then
    sanitized=(env "LD_PRELOAD=$runtimes")
    sanitized_python=("${sanitized[@]}" "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  fi
  export LPT_PORT="sim:package-$$"
  trap 'LPT_PORT=$LPT_PORT "$root/usr/bin/lptsim" remove >/dev/null 2>&1; rm -rf "$TMP"' EXIT
  if [ -x "$TMP/blink" ]; then
    LD_LIBRARY_PATH=$root/$multiarch "${sanitized[@]}" "$TMP/blink" 1 >"$TMP/blink.out" 2>&1 || { fail "the C example failed:"; cat "$TMP/blink.out"; }
    [ "$("$root/usr/bin/lptsim" log | awk '{ print $2 "=" $3 }' | tr '\n' ' ')" = "data=0x01 data=0x00 data=0x00 " ] ||
      fail "the C example's writes are not in the journal: $("$root/usr/bin/lptsim" log)"
  fi
  if [ -x "$TMP/send_text" ]; then
    # A printer that is ready: each byte, then nStrobe low (control bit 0) and high again.
    "$root/usr/bin/lptsim" reset
    "$root/usr/bin/lptsim" set status 0xDF
    LD_LIBRARY_PATH=$root/$multiarch "${sanitized[@]}" "$TMP/send_text" HI >"$TMP/send.out" 2>&1 || { fail "send_text failed:"; cat "$TMP/send.out"; }
    [ "$("$root/usr/bin/lptsim" log | awk '$2 != "status" { print $2 "=" $3 }' | tr '\n' ' ')" = \
      "control=0x00 data=0x48 control=0x01 control=0x00 data=0x49 control=0x01 control=0x00 data=0x00 " ] ||
      fail "send_text's handshake is not in the journal: $("$root/usr/bin/lptsim" log)"
  fi
  if has_part python; then
    "$root/usr/bin/lptsim" reset
    (cd / && LD_LIBRARY_PATH=$root/$multiarch PYTHONPATH=$root/usr/lib/python3/dist-packages "${sanitized_python[@]}" /usr/bin/python3 -c '
import lpt
with lpt.open() as port:
    port.data = 0x5A
    print(port.status)' >"$TMP/py.out" 2>&1) || { fail "import lpt from the package failed:"; cat "$TMP/py.out"; }
    [ "$(cat "$TMP/py.out")" = 127 ] || fail "the Python module read status '$(cat "$TMP/py.out")', not 127"
    [ "$("$root/usr/bin/lptsim" log | awk '{ print $2 "=" $3 }')" = "data=0x5A" ] ||
      fail "the Python module's write is not in the journal: $("$root/usr/bin/lptsim" log)"
  fi
fi

[ "$failures" -eq 0 ] && echo "package lpt-suite_${version}_amd64.deb: $(dpkg-deb -c "$deb" | wc -l) entries, all checked"
[ "$failures" -eq 0 ]
