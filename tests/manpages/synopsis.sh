# A windowed program's manual page shows in its SYNOPSIS every operand its --help usage line
# takes (lptlab's FILE.vcd), and says in OPTIONS what it does with it; the Russian page
# (MAN_DIR/ru) as the English one:
#   synopsis.sh BIN_DIR MAN_DIR PROGRAM...
set -euo pipefail
bin=$1 man=$2
shift 2
failures=0
# language, page folder, the headings of SYNOPSIS and OPTIONS, and the words for "no arguments"
languages=("en|$man|SYNOPSIS|OPTIONS|takes no arguments"
           "ru|$man/ru|ОБЗОР|ПАРАМЕТРЫ|не принимает")
for p in "$@"; do
  usage=$(QT_QPA_PLATFORM=offscreen LANG=C LANGUAGE= LC_ALL= LC_MESSAGES= "$bin/$p" --help | head -n 1)
  # The bracketed words of the usage line that are not options: [FILE.vcd]
  operands=$(grep -o '\[[^]-][^]]*\]' <<<"$usage" | tr -d '[]' || true)
  for entry in "${languages[@]}"; do
    IFS='|' read -r language dir synopsis_heading options_heading none <<<"$entry"
    [ -f "$dir/$p.1" ] || { echo "FAIL: no $language page $dir/$p.1"; failures=$((failures + 1)); continue; }
    page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$dir/$p.1" 2>/dev/null)
    synopsis=$(sed -n "/^$synopsis_heading/,/^[^ ]/p" <<<"$page")
    options=$(sed -n "/^$options_heading/,/^[^ ]/p" <<<"$page")
    for operand in $operands; do
      if ! grep -qF -- "$operand" <<<"$synopsis"; then
        echo "FAIL: $p(1) [$language]'s $synopsis_heading lacks $operand, which '$usage' takes:"
        sed 's/^/  /' <<<"$synopsis"
        failures=$((failures + 1))
      elif ! grep -qF -- "$operand" <<<"$options"; then
        echo "FAIL: $p(1) [$language]'s $options_heading do not say what $operand is"
        failures=$((failures + 1))
      else
        echo "ok   $p(1) [$language] shows $operand"
      fi
    done
    # A page that says it takes no arguments, for a program that takes one, contradicts it.
    if [ -n "$operands" ] && grep -q "$none" <<<"$options"; then
      echo "FAIL: $p(1) [$language] says it takes no arguments ('$none'); '$usage'"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ]
