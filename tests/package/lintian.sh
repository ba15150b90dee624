# lintian on the package, pedantic and with the informational tags: no error or
# warning that packaging/debian/lintian-overrides does not override with its reason,
# and every ELF file carries Debian's hardening (readelf: relro, bind-now, the stack
# protector, fortified calls).
#   lintian.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log"; exit 1; }
deb="$TMP/out/lpt-suite_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb")"; exit 1; }

# E: error, W: warning, I: info, P: pedantic, O: overridden (shown with --show-overrides).
lintian -I --pedantic --show-overrides --tag-display-limit 0 "$deb" >"$TMP/lintian" 2>&1 || true
cat "$TMP/lintian"
grep -E '^[EW]: ' "$TMP/lintian" >"$TMP/bad" && { fail "lintian reports errors or warnings not overridden:"; cat "$TMP/bad"; }
grep -q "^O: lpt-suite: package-name-doesnt-match-sonames" "$TMP/lintian" ||
  fail "lintian did not read the package's overrides (or the package was split and they must go)"
# Every override says why, on the comment line before it.
prev=""
while IFS= read -r line; do
  [[ "$line" =~ ^[a-z] ]] && [[ "$prev" != \#* ]] && fail "override '$line' has no reason above it"
  prev=$line
done <"$(dirname "$0")/../../packaging/debian/lintian-overrides"

root=$TMP/root
dpkg-deb -x "$deb" "$root"
elves=0
while IFS= read -r -d '' f; do
  file -b "$f" | grep -q '^ELF' || continue
  elves=$((elves + 1))
  name=${f#"$root"/}
  readelf -lW "$f" | grep -q GNU_RELRO || fail "$name: no relro"
  readelf -dW "$f" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || fail "$name: no bind-now"
  # Stripped: the protector and fortify show in the functions the file calls.
  symbols=$(readelf --dyn-syms -W "$f")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name: no stack protector"
  grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "$name: no fortified call"
done < <(find "$root" -type f -print0)
[ "$elves" -gt 0 ] || fail "no ELF file in the package"
[ "$failures" -eq 0 ] && echo "lintian: no error or warning not overridden; $elves ELF files hardened"
[ "$failures" -eq 0 ]
