# cmake --install --prefix DIR for users' own programs, as the issue's user does it:
# lpt.h in DIR/include, the library in Debian's multiarch DIR/lib/TRIPLET, lpt.pc in
# DIR/lib/TRIPLET/pkgconfig naming DIR,
# the module in DIR/lib/python3/dist-packages; then the C example built with
# pkg-config's flags and a Python script drive a private simulated port from there.
#   install.sh BUILD_DIR LPTSIM PYTHON
set -euo pipefail
build=$1 lptsim=$2 python=$3
TMP=$(mktemp -d)
export LPT_PORT="sim:install-$$"
trap '"$lptsim" remove >/dev/null 2>&1; rm -rf "$TMP"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$TMP/prefix
libdir=$prefix/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for dir in liblpt python examples; do
  cmake --install "$build/$dir" --prefix "$prefix" >"$TMP/install.log" || { cat "$TMP/install.log"; exit 1; }
done
for f in include/lpt.h "${libdir#"$prefix"/}/liblpt.so" "${libdir#"$prefix"/}/pkgconfig/lpt.pc" \
         lib/python3/dist-packages/lpt.abi3.so share/doc/lpt-suite/examples/blink.c; do
  [ -e "$prefix/$f" ] || fail "no $f under the prefix"
done

flags=$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs lpt) || fail "pkg-config --cflags --libs lpt failed"
[ "$flags" = "-I$prefix/include -L$libdir -llpt " ] || [ "$flags" = "-I$prefix/include -L$libdir -llpt" ] ||
  fail "pkg-config gives '$flags'"
# shellcheck disable=SC2086 # the flags are words
gcc -o "$TMP/blink" "$prefix/share/doc/lpt-suite/examples/blink.c" $flags || fail "blink.c does not build with '$flags'"
"$lptsim" reset
if [ -x "$TMP/blink" ]; then
  ldd_line=$(LD_LIBRARY_PATH=$libdir ldd "$TMP/blink" | grep liblpt) || true
  [[ "$ldd_line" == *"$libdir/liblpt.so.1"* ]] || fail "blink does not load the installed library: $ldd_line"
  LD_LIBRARY_PATH=$libdir "$TMP/blink" 1 >"$TMP/blink.out" || fail "blink failed: $(cat "$TMP/blink.out")"
  [ "$("$lptsim" log | awk '{ printf "%s=%s ", $2, $3 }')" = "data=0x01 data=0x00 data=0x00 " ] ||
    fail "blink's writes are not in the journal: $("$lptsim" log)"
fi
"$lptsim" reset
(cd / && PYTHONPATH=$prefix/lib/python3/dist-packages "$python" -c '
import lpt
assert lpt.__file__.startswith("'"$prefix"'"), lpt.__file__
with lpt.open() as port:
    port.control = 0x05
    print(port.status)' >"$TMP/py.out" 2>&1) || fail "the installed module failed: $(cat "$TMP/py.out")"
[ "$(cat "$TMP/py.out")" = 127 ] || fail "the installed module read status '$(cat "$TMP/py.out")'"
[ "$("$lptsim" log | awk '{ print $2 "=" $3 }')" = "control=0x05" ] || fail "the module's write is not in the journal"

[ "$failures" -eq 0 ] && echo "installed under a prefix: the C example and a Python script drove the port from there"
[ "$failures" -eq 0 ]
