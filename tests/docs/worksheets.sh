# ./run worksheets as a user types it: every lesson page of docs/teaching/ comes out as a
# student's sheet and a teacher's, on A4 pages, in the lesson's language:
#   worksheets.sh SOURCE_DIR
# The packages are there (./run test installs them): an attempt to install is a failure.
set -euo pipefail
source=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$TMP/no-install"
for cmd in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*: ./run tried to install inside a test" >&2\nexit 1\n' "$cmd" >"$TMP/no-install/$cmd"
  chmod +x "$TMP/no-install/$cmd"
done
status=0
(cd "$source" && PATH="$TMP/no-install:$PATH" LPT_BUILD_DIR="$TMP/build" ./run worksheets) \
  >"$TMP/out" 2>"$TMP/err" </dev/null || status=$?
if [ "$status" != 0 ]; then
  tail -n 20 "$TMP/out" "$TMP/err"
  echo "FAIL: ./run worksheets ended with status $status"
  exit 1
fi
out=$TMP/build/worksheets

# title FILE: a Markdown page's first heading.
title() { sed -n 's/^# //p' "$1" | head -n 1; }
# text PDF: the sheet's text, every run of white space one space (a title may wrap).
text() { pdftotext -enc UTF-8 "$1" - | tr -s ' \n\t\f' ' '; }

lessons=0
for page in "$source"/docs/teaching/lesson-*.md; do
  lessons=$((lessons + 1))
  name=$(basename "$page")
  case "$name" in
    *.ru.md) stem=${name%.ru.md} suffix=.ru.pdf ;;
    *) stem=${name%.md} suffix=.pdf ;;
  esac
  answers=$source/docs/teaching/answers/$name
  [ -f "$answers" ] || { fail "$name has no answer key in docs/teaching/answers/"; continue; }
  lesson_title=$(title "$page") key_title=$(title "$answers")
  student=$out/$stem$suffix teacher=$out/$stem.answers$suffix
  for pdf in "$student" "$teacher"; do
    [ -s "$pdf" ] || { fail "no $(basename "$pdf") for $name"; continue; }
    pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
    [ "${pages:-0}" -ge 1 ] || fail "$(basename "$pdf") has no pages"
    # Every page, not only the first: "Page    N size: 595.276 x 841.89 pts (A4)".
    sizes=$(pdfinfo -f 1 -l "${pages:-1}" "$pdf" | sed -n 's/^Page *[0-9]* size: *//p' | sort -u)
    [ "$sizes" = "595.276 x 841.89 pts (A4)" ] || fail "$(basename "$pdf") has pages of $sizes, not only A4"
    [[ "$(text "$pdf")" == *"$lesson_title"* ]] || fail "$(basename "$pdf") lacks the lesson's title '$lesson_title'"
    # Every font the sheet uses is inside it, so it prints the same anywhere.
    if pdffonts "$pdf" | awk 'NR > 2 && $(NF - 4) != "yes" { bad = 1 } END { exit !bad }'; then
      fail "$(basename "$pdf") uses a font it does not embed: $(pdffonts "$pdf" | tail -n +3)"
    fi
  done
  [ -s "$student" ] && [[ "$(text "$student")" == *"$key_title"* ]] && fail "$(basename "$student") (the student's) holds the answers"
  [ -s "$teacher" ] && { [[ "$(text "$teacher")" == *"$key_title"* ]] || fail "$(basename "$teacher") lacks the answers ('$key_title')"; }
done
[ "$lessons" -gt 0 ] || fail "no lesson pages in docs/teaching/"
echo "$lessons lesson pages printed and checked"
[ "$failures" -eq 0 ]
