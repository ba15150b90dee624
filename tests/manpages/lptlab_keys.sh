# Every key lptlab's code binds has its entry in the keys section of lptlab(1), in each
# language's page:
#   lptlab_keys.sh SOURCE_DIR PAGE HEADING     (packaging/man/lptlab.body "KEYS AND MOUSE")
# The keys are read from the code: shortcuts given as text (QKeySequence(QStringLiteral("S"))),
# standard ones (QKeySequence::Copy) and the cases of a keyPressEvent (case Qt::Key_Left:).
set -euo pipefail
source=$1 page=$source/$2 heading=$3
keys=$(sed -n "/^\\.SH $heading/,/^\\.SH /p" "$page")
[ -n "$keys" ] || { echo "FAIL: $2 has no $heading section"; exit 1; }

# How the page spells a key the code names.
spelling() {
  case "$1" in
    Plus) echo "+" ;;
    Equal) echo "=" ;;
    Minus) echo '\-' ;;
    Copy) echo "Ctrl+C" ;;
    Open) echo "Ctrl+O" ;;
    *) echo "$1" ;;
  esac
}

bound=$(find "$source"/lptlab -name "*.cpp" -exec cat {} + |
  sed -nE -e 's/.*QKeySequence\(QStringLiteral\("([^"]+)"\)\).*/\1/p' \
          -e 's/.*QKeySequence::([A-Za-z]+).*/\1/p' \
          -e 's/.*case Qt::Key_([A-Za-z0-9]+):.*/\1/p' | sort -u)
[ -n "$bound" ] || { echo "FAIL: no key bindings found in lptlab/**/*.cpp"; exit 1; }
failures=0
for key in $bound; do
  word=$(spelling "$key")
  # An entry: a .B or .BR line naming the key as a word of its own.
  if grep -E '^\.BR? ' <<<"$keys" | grep -qwF -- "$word" ; then
    echo "ok   $key"
  else
    echo "FAIL: lptlab binds $key but $2 has no entry for it ($word) under $heading"
    failures=$((failures + 1))
  fi
done
# The inputs' keys are built from their row numbers: 1-5 and Ctrl+1-5 (" to ", or a dash).
grep -qE '^\.BR 1 " [^"]+ " 5$' <<<"$keys" || { echo "FAIL: no entry for the keys 1 to 5"; failures=$((failures + 1)); }
grep -qE '^\.BR Ctrl\+1 " [^"]+ " Ctrl\+5$' <<<"$keys" || { echo "FAIL: no entry for Ctrl+1 to Ctrl+5"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
