# The module's source, as installed, built by pip into a fresh virtual environment
# without system packages, offline, against liblpt installed under a prefix: then a
# script in that environment drives a private simulated port.
#   venv.sh BUILD_DIR LPTSIM PYTHON
set -euo pipefail
build=$1 lptsim=$2 python=$3
TMP=$(mktemp -d)
export LPT_PORT="sim:venv-$$"
trap '"$lptsim" remove >/dev/null 2>&1; rm -rf "$TMP"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$TMP/prefix
for dir in liblpt python; do
  cmake --install "$build/$dir" --prefix "$prefix" >"$TMP/install.log" || { cat "$TMP/install.log"; exit 1; }
done
source=$prefix/share/lpt-suite/python
[ -f "$source/pyproject.toml" ] || { echo "FAIL: no pyproject.toml under share/lpt-suite/python"; exit 1; }
chmod -R a-w "$source" # as under /usr/share: nothing may be built inside it

"$python" -m venv "$TMP/venv"
venv=$TMP/venv/bin
# Offline: setuptools came with the environment; the wheel from Debian's python3-wheel-whl.
"$venv/pip" install --no-index --find-links /usr/share/python-wheels wheel >"$TMP/pip.log" 2>&1 ||
  { cat "$TMP/pip.log"; exit 1; }
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name lpt.pc -print -quit)") "$venv/pip" install --no-build-isolation --no-index "$source" >"$TMP/pip.log" 2>&1 ||
  { fail "pip install failed:"; cat "$TMP/pip.log"; }
leftovers=$(find "$source" -mindepth 1 -not -name 'lpt*.[ch]' -not -name setup.py -not -name pyproject.toml)
[ -z "$leftovers" ] || fail "the build wrote into the source: $leftovers"

"$lptsim" reset
(cd / && "$venv/python" -c '
import sys, lpt
assert lpt.__file__.startswith(sys.prefix), (lpt.__file__, sys.prefix)
assert not any("dist-packages" in p for p in sys.path), sys.path
with lpt.open() as port:
    port.set_pin(2, True)
    print(port.data, lpt.__version__)') >"$TMP/py.out" 2>&1 || fail "the module in the venv failed: $(cat "$TMP/py.out")"
[ "$(cat "$TMP/py.out")" = "1 $(sed -n 's/^#define LPT_VERSION_STRING "\(.*\)"$/\1/p' "$prefix/include/lpt.h")" ] ||
  fail "the venv's module printed '$(cat "$TMP/py.out")'"
[ "$("$lptsim" log | awk '{ print $2 "=" $3 }')" = "data=0x01" ] || fail "the venv's write is not in the journal: $("$lptsim" log)"

[ "$failures" -eq 0 ] && echo "pip built the module offline into a fresh venv against the installed liblpt; it drove the port"
[ "$failures" -eq 0 ]
