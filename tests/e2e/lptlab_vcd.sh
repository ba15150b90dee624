#!/usr/bin/env bash
# lptlab FILE.vcd: a saved capture opened with no port at all (no simulated port
# appears, though LPT_PORT names one), the file named in the title, the whole
# capture in view; a file it cannot show is refused with its name and line.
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

printf '$timescale 1 ns $end\n$var wire 1 ! clock $end\n$enddefinitions $end\n' >"$TMP/other.vcd"
"lptlab" "$TMP/other.vcd" >"$TMP/refused.out" 2>&1 &
PIDS+=($!)
wait_window "Open VCD" "$!" >/dev/null
grep -qF "other.vcd:2: unknown signal 'clock'" "$TMP/refused.out" || fail "the refusal does not name the file and line"
[ -e "$unused" ] && fail "a refused capture made the simulated port $unused"
echo "ok"
