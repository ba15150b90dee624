# What liblpt shows a program linked against it:
#   abi.sh LIBRARY INCLUDE_DIR
# - the soname names the major version lpt.h gives;
# - only lpt_* is exported (the port layer inside stays private);
# - lpt.h compiles as strict C99 and as C++, warning-free.
set -euo pipefail
lib=$1 include=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

major=$(sed -n 's/^#define LPT_VERSION_MAJOR \([0-9]*\)$/\1/p' "$include/lpt.h")
[ -n "$major" ] || fail "lpt.h has no LPT_VERSION_MAJOR"
soname=$(objdump -p "$lib" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = "liblpt.so.$major" ] || fail "the soname is '$soname', not liblpt.so.$major"

nm -D --defined-only "$lib" | awk '{ print $NF }' | sed 's/@.*//' | sort -u >"$TMP/symbols"
grep -qx lpt_open "$TMP/symbols" || fail "lpt_open is not exported"
others=$(grep -v -e '^lpt_' -e '^LPT_[0-9.]*$' "$TMP/symbols" || true)
[ -z "$others" ] || fail "symbols other than lpt_* are exported: $(echo "$others" | head -5 | tr '\n' ' ')"

# Additive: 1.0's functions keep their node, each later minor version's come in its own.
nm -D --defined-only "$lib" | awk '{ print $NF }' | grep '^lpt_' | sort >"$TMP/versioned"
for f in lpt_open lpt_read lpt_write lpt_wait lpt_describe lpt_last_error lpt_close lpt_version; do
  grep -qx "$f@@LPT_1" "$TMP/versioned" || fail "$f is not in the node LPT_1: $(grep "^$f@" "$TMP/versioned")"
done
for f in lpt_fd lpt_read_events lpt_watch lpt_pin lpt_set_pin; do
  grep -qx "$f@@LPT_1.1" "$TMP/versioned" || fail "$f is not in the node LPT_1.1: $(grep "^$f@" "$TMP/versioned")"
done
unversioned=$(grep -v '@@LPT_' "$TMP/versioned" || true)
[ -z "$unversioned" ] || fail "functions in no version node: $unversioned"

cat >"$TMP/use.c" <<'C'
#include <lpt.h>
int main(void)
{
    char why[64];
    lpt_port *port = lpt_open("sim", why, sizeof why);
    lpt_register reg = LPT_CONTROL;
    int v = port ? lpt_read(port, reg) : -1;
    lpt_close(port);
    return v < 0 && LPT_VERSION < LPT_MAKE_VERSION(1, 0, 0);
}
C
gcc -std=c99 -pedantic -Wall -Wextra -Werror -I"$include" -c "$TMP/use.c" -o "$TMP/c.o" 2>"$TMP/err" ||
  { fail "lpt.h does not compile as C99:"; cat "$TMP/err"; }
g++ -x c++ -std=c++17 -Wall -Wextra -Werror -I"$include" -c "$TMP/use.c" -o "$TMP/cxx.o" 2>"$TMP/err" ||
  { fail "lpt.h does not compile as C++:"; cat "$TMP/err"; }
[ "$failures" -eq 0 ] && echo "liblpt: soname $soname, $(wc -l <"$TMP/symbols") symbols, all lpt_*; lpt.h is C99 and C++"
[ "$failures" -eq 0 ]
