#!/usr/bin/env bash
# lptlab FILE.vcd: a saved capture opened with no port at all (no simulated port
# appears, though LPT_PORT names one), the file named in the title, the whole
# capture in view; a file it cannot show is refused with its name and line. In
# Russian the same, from the catalogue beside the binary, with the copied readout
# keeping the units' SI symbols for other programs.
source "$E2E_LIB"

# A stepper's four phases written twice, dumped, and the port taken away.
lptsim reset
for v in 1 2 4 8 1 2 4 8 0; do lptsim set data "$v" >/dev/null; done
lptsim log --vcd >"$TMP/steps.vcd"
rm -f "/dev/shm/lptsim.$(id -u).e2e-$$"
unused="/dev/shm/lptsim.$(id -u).e2e-$$"

"lptlab" "$TMP/steps.vcd" >"$TMP/lptlab.out" 2>&1 &
PIDS+=($!)
lab=$(wait_window "steps.vcd" "$!")
[ -e "$unused" ] && fail "opening a saved capture made the simulated port $unused"
xdotool windowfocus --sync "$lab"
xdotool key ctrl+c
sleep 0.3
text=$(xclip -o -selection clipboard)
echo "readout: $text"
# D0 rose and fell twice; the dump begins at the first write, so D0 starts high
# and three edges follow, all in view.
grep -q "^D0: 3 edges" <<<"$text" || fail "the saved capture's D0 is not all in view: $text"

# Eighteen signals: one more than the analyser has lanes.
{ printf '$timescale 1 ns $end\n'; for k in $(seq 0 17); do printf '$var wire 1 c%d s%d $end ' "$k" "$k"; done; printf '\n$enddefinitions $end\n'; } >"$TMP/other.vcd"
"lptlab" "$TMP/other.vcd" >"$TMP/refused.out" 2>&1 &
PIDS+=($!)
wait_window "Open VCD" "$!" >/dev/null
grep -q "other.vcd:3: the file has 18 one-bit signals; lptlab shows at most 17" "$TMP/refused.out" || fail "the refusal does not name the file and line"
[ -e "$unused" ] && fail "a refused capture made the simulated port $unused"

cp "$TMP/steps.vcd" "$TMP/steps-ru.vcd" # a title of its own beside the English window
LANG=ru_RU.UTF-8 "lptlab" "$TMP/steps-ru.vcd" >"$TMP/lptlab-ru.out" 2>&1 &
PIDS+=($!)
lab=$(wait_window "steps-ru.vcd" "$!")
xdotool windowfocus --sync "$lab"
xdotool key ctrl+c
sleep 0.3
text=$(xclip -o -selection clipboard)
echo "readout in Russian: $text"
grep -q "^D0: 3 перепада в окне$" <<<"$text" || fail "the Russian readout is not as copied: $text"
grep -q "^+длительность [0-9.]* ms" <<<"$text" || fail "the copied widths are not in SI units: $text"
LANG=ru_RU.UTF-8 "lptlab" "$TMP/other.vcd" >"$TMP/refused-ru.out" 2>&1 &
PIDS+=($!)
# Said on standard error as the box opens (whose Cyrillic title xdotool does not match).
for _ in $(seq 1 100); do grep -q "other.vcd:3: в файле 18 однобитных сигналов; lptlab показывает не больше 17" "$TMP/refused-ru.out" && break; sleep 0.1; done
grep -q "other.vcd:3: в файле 18 однобитных сигналов; lptlab показывает не больше 17" "$TMP/refused-ru.out" || fail "the Russian refusal: $(cat "$TMP/refused-ru.out")"
# --help in Russian: the usage line and both of its lines on the bench, none left in English.
help=$(LANG=ru_RU.UTF-8 lptlab --help)
grep -q "^использование: lptlab" <<<"$help" || fail "the Russian --help has no usage line: $help"
grep -q "^Открывает стенд" <<<"$help" || fail "the Russian --help does not say what lptlab is: $help"
grep -q "КЛАВИШИ И МЫШЬ" <<<"$help" || fail "the Russian --help does not name its manual's section: $help"
! grep -q "Opens the bench\|the trace is exact" <<<"$help" || fail "the Russian --help is left in English: $help"
echo "ok"
