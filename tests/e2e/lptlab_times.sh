#!/usr/bin/env bash
# A stepdrive dump's first edge reads the same time in lptlab as in the file: stepdrive
# started from its pin 15 on a private port, the last two seconds dumped with lptsim, the
# first D0 edge's time stamp read from the file itself and from sigrok-cli's reading of it,
# and lptlab's cursor A put on that edge (Ctrl+Right) with its time copied (Ctrl+Shift+C).
source "$E2E_LIB"

lptsim reset >/dev/null
start_program stepdrive
wait_window "Управление" "$PROGRAM_PID" >/dev/null
sleep 0.6 # idle before the run, so the first edge lies well inside the dump
# Pin 15 (nError) low for more than one of stepdrive's 100 ms polls: its Start.
lptsim set status 0x77 >/dev/null
sleep 0.25
lptsim set status 0x7F >/dev/null
wait_data != 0x00
sleep 0.8
lptsim log --vcd --since 2 >"$TMP/run.vcd"

# first_edge FILE: the first change of D0 after time 0, in ns, from the file's own words.
first_edge() {
  awk '
    function ns(t, scale,   n, u) {
      n = scale; sub(/[a-z]+$/, "", n); u = scale; sub(/^[0-9]+/, "", u)
      return t * n * (u == "s" ? 1e9 : u == "ms" ? 1e6 : u == "us" ? 1e3 : 1)
    }
    /^\$timescale/ { scale = $2; if ($3 != "$end") scale = scale $3 }
    /^\$var/ && $5 == "D0" { code = $4 }
    /^\$enddefinitions/ { body = 1; next }
    body { for (i = 1; i <= NF; i++) {
      if ($i ~ /^#/) t = substr($i, 2) + 0
      else if (t > 0 && ($i == "0" code || $i == "1" code)) { printf "%.0f\n", ns(t, scale); exit }
    } }' "$1"
}
file_ns=$(first_edge "$TMP/run.vcd")
[ -n "$file_ns" ] || fail "no D0 edge in the dump: $(head -c 2000 "$TMP/run.vcd")"
echo "the file's first D0 edge: $file_ns ns"
sigrok-cli -I vcd -i "$TMP/run.vcd" -O vcd >"$TMP/sigrok.vcd" 2>"$TMP/sigrok.out" || fail "sigrok-cli could not read the dump"
sigrok_ns=$(first_edge "$TMP/sigrok.vcd")
echo "sigrok-cli's first D0 edge: $sigrok_ns ns"
[ "$sigrok_ns" = "$file_ns" ] || fail "sigrok-cli reads the first edge at $sigrok_ns ns, the file says $file_ns ns"

"lptlab" "$TMP/run.vcd" >"$TMP/lptlab.out" 2>&1 &
PIDS+=($!)
lab=$(wait_window "run.vcd" "$!")
xdotool windowfocus --sync "$lab"
xdotool key ctrl+Right # cursor A on D0's first edge
xdotool key ctrl+shift+c
sleep 0.3
text=$(xclip -o -selection clipboard 2>/dev/null || true) # empty: nothing was copied
echo "copied times: $text"
# "A 946.864600 ms": to the nanosecond in the unit that suits it, as the decimals show.
lab_ns=$(awk '$1 == "A" && NF == 3 {
  split($2, p, "."); d = length(p[2]); u = $3 == "s" ? 9 : $3 == "ms" ? 6 : $3 == "µs" ? 3 : $3 == "ns" ? 0 : -1
  if (u < 0 || d != u) exit
  printf "%.0f\n", (p[1] p[2]) + 0 }' <<<"$text")
[ -n "$lab_ns" ] || fail "no time of cursor A to the nanosecond in the copy: $text"
[ "$lab_ns" = "$file_ns" ] || fail "lptlab puts the first edge at $lab_ns ns, the file at $file_ns ns"
[ "$lab_ns" -gt 100000000 ] || fail "the first edge at $lab_ns ns is not inside the dump"
echo "ok"
