# Without the face the four programs' windows are laid out for (Liberation Sans, in
# fonts-liberation2), each says so at start, in the reader's language: one line on
# standard error and a box beside its window. lptlab, laid out by Qt in the desktop's
# face, fits in DejaVu (fit.fallback.lptlab) and says nothing; nor does any program
# with the face there. FALLBACK_FONTS is the tests' fontconfig with only DejaVu.
source "$E2E_LIB"
: "${FALLBACK_FONTS:?the fallback fontconfig}"
lptsim reset

# program | fonts | LANG | a part of its window's title | the note's title ("" for none)
cases=(
  "lptregs|fallback|en_US.UTF-8|registers|The font Liberation Sans is missing"
  "pulsegen|fallback|en_US.UTF-8|Pulse|The font Liberation Sans is missing"
  "stepdrive|fallback|en_US.UTF-8|stepper|The font Liberation Sans is missing"
  "orvela|fallback|en_US.UTF-8|ORVELA|The font Liberation Sans is missing"
  "lptregs|fallback|ru_RU.UTF-8|Регистры|Нет шрифта Liberation Sans"
  "orvela|fallback|C.UTF-8|ORVELA|The font Liberation Sans is missing"
  "lptlab|fallback|en_US.UTF-8|lptlab|"
  "lptregs|system|en_US.UTF-8|registers|"
  "orvela|system|en_US.UTF-8|ORVELA|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r program fonts lang title note <<<"$row"
  what="$program ($fonts fonts, $lang)"
  out="$TMP/$program.$fonts.$lang.out"
  if [ "$fonts" = fallback ]; then
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" FONTCONFIG_FILE="$FALLBACK_FONTS" "$program" >"$out" 2>&1 &
  else
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u FONTCONFIG_FILE LANG="$lang" "$program" >"$out" 2>&1 &
  fi
  pid=$!
  PIDS+=("$pid")
  # The windows of that process, by their titles (xdotool matches no Cyrillic in a name).
  shown=""
  for _ in $(seq 1 100); do
    running "$pid" || fail "$what: the program ended: $(cat "$out")"
    shown=$(for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do xdotool getwindowname "$w"; done)
    [[ "$shown" == *"$title"* ]] && { [ -z "$note" ] || [[ "$shown" == *"$note"* ]]; } && break
    sleep 0.1
  done
  sleep 1 # a note would show at once
  shown=$(for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do xdotool getwindowname "$w"; done)
  [[ "$shown" == *"$title"* ]] || fail "$what: no window titled '$title' (shown: $shown)"
  if [ -n "$note" ]; then
    grep -qx "$note" <<<"$shown" || fail "$what: no note titled '$note' beside the window (shown: $shown)"
    grep -q "^$program: .*Liberation Sans.*fonts-liberation2" "$out" || fail "$what: no line on standard error naming the font and its package"
  else
    ! grep -qi "font\|шрифт" "$out" || fail "$what: says a font is missing: $(cat "$out")"
    [ "$(wc -l <<<"$shown")" = 1 ] || fail "$what: shows more than its window: $shown"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "ok   $what"
done
