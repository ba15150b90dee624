# Every code block a page marks runnable runs, as a user would type it, from this build:
#   commands.sh SOURCE_DIR BUILD_DIR
# A block is marked by the line <!-- runnable --> just before its opening fence. Each block
# runs in one `bash -e`, in a folder of its own, with the build's programs first on PATH, on a
# simulated port of its own (LPT_PORT) removed afterwards, and windows off screen; programs a
# block starts in the background (`&`) are ended when it ends. See docs/dev/README.md.
set -euo pipefail
source=$1 build=$2
TMP=$(mktemp -d)
port="docs-$$"
cleanup() {
  "$build/bin/lptsim" remove >/dev/null 2>&1 || true
  rm -rf "$TMP"
}
trap cleanup EXIT
mkdir -m 0700 "$TMP/runtime"
export PATH="$build/bin:$PATH" QT_QPA_PLATFORM=offscreen LPT_PORT="sim:$port" XDG_RUNTIME_DIR="$TMP/runtime" XDG_CONFIG_HOME="$TMP/config"
unset DISPLAY WAYLAND_DISPLAY

blocks=0 failures=0
while IFS= read -r -d '' page; do
  shown=${page#"$source"/}
  # The marked blocks of the page, each written to its own file: BLOCK-LINE.sh
  rm -f "$TMP"/block-*.sh
  awk -v dir="$TMP" '
    marked && /^[ \t]*```/ { inside = 1; marked = 0; start = NR; file = sprintf("%s/block-%06d.sh", dir, NR); printf "" > file; next }
    inside && /^[ \t]*```/ { inside = 0; close(file); next }
    inside { sub(/^  /, ""); print >> file; next }
    { marked = ($0 ~ /^[ \t]*<!-- runnable -->[ \t]*$/) }
  ' "$page"
  for block in "$TMP"/block-*.sh; do
    [ -e "$block" ] || continue
    line=$((10#$(basename "$block" .sh | sed 's/block-//')))
    blocks=$((blocks + 1))
    "$build/bin/lptsim" reset >/dev/null
    mkdir -p "$TMP/work"
    status=0
    (cd "$TMP/work" &&
      timeout 60 bash -e -c 'trap "kill \$(jobs -p) 2>/dev/null || true" EXIT; source "$1"' block "$block") \
      >"$TMP/out" 2>&1 </dev/null || status=$?
    if [ "$status" != 0 ]; then
      failures=$((failures + 1))
      echo "FAIL: $shown:$line: the block ended with status $status:"
      sed 's/^/  $ /' "$block"
      tail -n 20 "$TMP/out" | sed 's/^/  | /'
    else
      echo "ok   $shown:$line ($(wc -l <"$block") lines)"
    fi
    rm -rf "$TMP/work"
  done
done < <(find "$source/README.md" "$source/docs" -name '*.md' -print0 | sort -z)
echo "$blocks runnable blocks, $failures failed"
[ "$blocks" -gt 0 ] || { echo "FAIL: no runnable block found"; exit 1; }
[ "$failures" -eq 0 ]
