# pulsegen on a real X server: Старт puts a 100 Hz square wave on data bit 0, an
# edge every 5 ms in the port's journal, and draws its trace; Стоп leaves the line
# at 0 with no write after it and clears the trace.
source "$E2E_LIB"

# blue_in_strip FILE: how many pure-blue pixels the trace strip of a screenshot has.
blue_in_strip() {
  convert "$1" -crop 660x57+22+200 +repage -fill black +opaque "rgb(0,0,255)" \
    -fill white -opaque "rgb(0,0,255)" -format '%[fx:round(mean*w*h)]' info:
}

lptsim reset
start_program pulsegen
win=$(wait_window "Формирование  импульсов" "$PROGRAM_PID")
lptsim show | grep -q "^data 0x00 " || fail "data register at start: $(lptsim show)"
before=$(lptsim log | wc -l)

click "$win" 216 48 # Старт
sleep 1
shot "$win" "$TMP/running.png"
click "$win" 420 48 # Стоп
sleep 0.3
stopped=$(lptsim log | wc -l)
sleep 0.5
[ "$(lptsim log | wc -l)" -eq "$stopped" ] || fail "the port was written after Стоп"
lptsim show | grep -q "^data 0x00 " || fail "data register after Стоп: $(lptsim show)"
shot "$win" "$TMP/stopped.png"

# Every write from Старт on: the ticks alternate 1, 0, 1 ... and Стоп's 0 comes last.
lptsim log | tail -n +"$((before + 1))" >"$TMP/edges.txt"
awk -v gaps="$TMP/gaps.txt" '
  $2 != "data" { print "a write to " $2; bad = 1; exit 1 }
  { split($1, t, "."); ns[NR] = t[1] * 1e9 + t[2]; v[NR] = $3 }
  END {
    if (bad) exit 1
    ticks = NR - 1
    if (v[NR] != "0x00") { print "the last write is " v[NR] ", not the 0 of Стоп"; exit 1 }
    if (ticks < 100) { print "only " ticks " ticks in a second at 100 Hz"; exit 1 }
    for (k = 1; k <= ticks; k++)
      if (v[k] != (k % 2 ? "0x01" : "0x00")) { print "tick " k " wrote " v[k]; exit 1 }
    for (k = 2; k <= ticks; k++) printf "%.3f\n", (ns[k] - ns[k - 1]) / 1e6 >gaps
  }' "$TMP/edges.txt" || fail "edges in the journal: see above"
ticks=$(( $(wc -l <"$TMP/gaps.txt") + 1 ))
median=$(sort -n "$TMP/gaps.txt" | awk '{ g[NR] = $1 } END { print g[int((NR + 1) / 2)] }')
echo "$ticks ticks, median gap $median ms"
awk -v m="$median" 'BEGIN { exit !(m >= 4 && m <= 6) }' || fail "the ticks are not 5 ms apart"

running_blue=$(blue_in_strip "$TMP/running.png")
[ "$running_blue" -gt 200 ] || fail "no trace while running ($running_blue blue pixels)"
stopped_blue=$(blue_in_strip "$TMP/stopped.png")
[ "$stopped_blue" -eq 0 ] || fail "the trace is still there after Стоп ($stopped_blue blue pixels)"
echo "pulsegen end-to-end: ok"
