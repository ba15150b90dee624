# Every manual page the suite installs exists in English (MAN_DIR) and in Russian (MAN_DIR/ru),
# each renders without a warning and with a whatis line lexgrog can read, and the Russian page
# keeps the English one's sections, options and environment variables; the programs' pages
# say in ENVIRONMENT, in both languages, which variables choose the language.
#   languages.sh MAN_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
man=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
names() { (cd "$1" && find . -maxdepth 1 -name '*.[0-9]' | sed 's|^\./||' | sort); }

english=$(names "$man")
russian=$(names "$man/ru")
[ -n "$english" ] || { echo "FAIL: no pages in $man"; exit 1; }
while read -r page; do fail "$page has no Russian page in $man/ru"; done < <(comm -23 <(echo "$english") <(echo "$russian") | grep .)
while read -r page; do fail "ru/$page has no English page"; done < <(comm -13 <(echo "$english") <(echo "$russian") | grep .)

# section PAGE HEADING: the source lines of one .SH section.
section() { sed -n "/^\\.SH \"\\{0,1\\}$2/,/^\\.SH /p" "$1" | sed '$d'; }
options() { grep -oE '\\-\\-[a-z][a-z-]*' "$1" | sort -u; }
variables() { section "$1" "$2" | grep -oE '^\.BR? [A-Z][A-Z_]+' | awk '{ print $2 }' | sort -u; }

for page in $(comm -12 <(echo "$english") <(echo "$russian")); do
  en=$man/$page ru=$man/ru/$page
  for file in "$en" "$ru"; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >/dev/null 2>"$file.warnings" || fail "man -l $file failed"
    [ -s "$file.warnings" ] && { fail "$file warns:"; cat "$file.warnings"; }
    rm -f "$file.warnings"
    LC_ALL=C.UTF-8 lexgrog "$file" >/dev/null 2>&1 || fail "lexgrog finds no whatis line in $file"
  done
  LC_ALL=C.UTF-8 lexgrog "$ru" | grep -qP '\p{Cyrillic}' || fail "ru/$page's NAME line is not in Russian: $(lexgrog "$ru")"
  [ "$(grep -c '^\.SH ' "$en")" = "$(grep -c '^\.SH ' "$ru")" ] ||
    fail "ru/$page has $(grep -c '^\.SH ' "$ru") sections, $page $(grep -c '^\.SH ' "$en")"
  missing=$(comm -23 <(options "$en") <(options "$ru") | tr '\n' ' ')
  [ -z "$missing" ] || fail "ru/$page does not name the options $missing"
  missing=$(comm -23 <(variables "$en" ENVIRONMENT) <(variables "$ru" ОКРУЖЕНИЕ) | tr '\n' ' ')
  [ -z "$missing" ] || fail "ru/$page's ОКРУЖЕНИЕ lacks $missing"
  # The programs' pages (sections 1 and 7) tell how the language is chosen.
  case "$page" in
    *.1|*.7)
      for pair in "$en ENVIRONMENT" "$ru ОКРУЖЕНИЕ"; do
        read -r file heading <<<"$pair"
        for variable in LANGUAGE LC_ALL LC_MESSAGES LANG; do
          section "$file" "$heading" | grep -qw -- "$variable" || fail "$file's $heading does not name $variable"
        done
      done ;;
  esac
  echo "ok   $page in English and Russian"
done
[ "$failures" -eq 0 ]
