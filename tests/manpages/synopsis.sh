# A windowed program's manual page shows in its SYNOPSIS every operand its --help usage line
# takes (lptlab's FILE.vcd), and says in OPTIONS what it does with it:
#   synopsis.sh BIN_DIR MAN_DIR PROGRAM...
set -euo pipefail
bin=$1 man=$2
shift 2
failures=0
for p in "$@"; do
  usage=$(QT_QPA_PLATFORM=offscreen "$bin/$p" --help | head -n 1)
  # The bracketed words of the usage line that are not options: [FILE.vcd]
  operands=$(grep -o '\[[^]-][^]]*\]' <<<"$usage" | tr -d '[]' || true)
  page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man/$p.1" 2>/dev/null)
  synopsis=$(sed -n '/^SYNOPSIS/,/^[A-Z]/p' <<<"$page")
  options=$(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$page")
  for operand in $operands; do
    if ! grep -qF -- "$operand" <<<"$synopsis"; then
      echo "FAIL: $p(1)'s SYNOPSIS lacks $operand, which '$usage' takes:"
      sed 's/^/  /' <<<"$synopsis"
      failures=$((failures + 1))
    elif ! grep -qF -- "$operand" <<<"$options"; then
      echo "FAIL: $p(1)'s OPTIONS do not say what $operand is"
      failures=$((failures + 1))
    else
      echo "ok   $p(1) shows $operand"
    fi
  done
  # A page that says it takes no arguments, for a program that takes one, contradicts it.
  if [ -n "$operands" ] && grep -q "takes no arguments" <<<"$options"; then
    echo "FAIL: $p(1) says it takes no arguments; '$usage'"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
