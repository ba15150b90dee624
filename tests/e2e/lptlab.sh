#!/usr/bin/env bash
# lptlab on a real X server beside pulsegen and stepdrive on one private port: the
# D0 lane draws pulsegen's 100 Hz wave and measures it from the journal's times,
# and the pin 15 push-button starts stepdrive as a wired button would.
source "$E2E_LIB"

TRACE="80,230,120" # the analyser's trace colour

# readout WINDOW: the analyser's readout, as Ctrl+C copies it.
readout() {
  xdotool windowfocus --sync "$1"
  xdotool key ctrl+c
  sleep 0.3
  xclip -o -selection clipboard
}

lptsim reset
start_program pulsegen
pulsegen_pid=$PROGRAM_PID
pulse=$(wait_window "Формирование  импульсов" "$pulsegen_pid")
xdotool windowmove "$pulse" 700 600
click "$pulse" 216 48 # Старт at the 100 Hz in the field
start_program lptlab
lptlab_pid=$PROGRAM_PID
lab=$(wait_window "lptlab" "$lptlab_pid")
xdotool windowmove "$lab" 0 0
sleep 1.5
shot "$lab" "$TMP/pulsegen.png"

# The topmost trace pixels are D0's high level; six rows lower, the middle of
# the lane is crossed only by the edges.
convert "$TMP/pulsegen.png" -fill black +opaque "rgb($TRACE)" -fill white -opaque "rgb($TRACE)" "$TMP/trace.png"
read -r x0 y0 w < <(convert "$TMP/trace.png" -trim -format '%X %Y %w\n' info: | tr -d '+')
edges=$(convert "$TMP/trace.png" -crop "${w}x1+${x0}+$((y0 + 6))" +repage -format '%[fx:int(mean*w+0.5)]' info:)
echo "D0 lane: $edges edge columns"
[ "$edges" -ge 10 ] && [ "$edges" -le 40 ] || fail "D0 lane shows $edges edges in 100 ms of a 100 Hz wave"

# Measure over about a second (ten zoom steps out), so one edge that a busy
# machine made late moves the figure by a fraction of a per cent, not by one.
xdotool windowfocus --sync "$lab"
for _ in $(seq 1 10); do xdotool key minus; done
# The readout is live: on a loaded machine the timer may skip a tick (it never
# bursts to catch up), and a second that holds a skip truly reads lower. The
# wave is 100 Hz when it runs undisturbed, so one of a few seconds must say so.
readings=""
for _ in $(seq 1 5); do
  sleep 1.5
  text=$(readout "$lab")
  echo "readout: $text"
  grep -q "^D0: " <<<"$text" || fail "the readout is not about D0: $text"
  freq=$(sed -n 's/.*frequency \([0-9.]*\) Hz.*/\1/p' <<<"$text")
  [ -n "$freq" ] || fail "no frequency in the readout: $text"
  readings+=" $freq"
  awk -v f="$freq" 'BEGIN { exit !(f >= 99 && f <= 101) }' && break
done
awk -v f="$freq" 'BEGIN { exit !(f >= 99 && f <= 101) }' || fail "D0 measured at$readings Hz, never 100 Hz"

# pulsegen stops and leaves; stepdrive waits for its remote Start on pin 15.
click "$pulse" 420 48
kill "$pulsegen_pid"
start_program stepdrive
wait_window "Управление" "$PROGRAM_PID" >/dev/null
before=$(lptsim log | awk '$2 == "data"' | wc -l)
xdotool windowfocus --sync "$lab"
xdotool key 1 # pin 15's push-button
for _ in $(seq 1 50); do
  [ "$(lptsim log | awk '$2 == "data"' | wc -l)" -gt $((before + 1000)) ] && break
  sleep 0.1
done
lptsim log | awk '$2 == "data" {print $3}' | tail -n +"$((before + 1))" | sort -u >"$TMP/patterns"
[ "$(wc -l <"$TMP/patterns")" -ge 4 ] || fail "stepdrive did not start from pin 15: $(tr '\n' ' ' <"$TMP/patterns")"
grep -vqx -e 0x01 -e 0x02 -e 0x04 -e 0x08 "$TMP/patterns" && fail "phase patterns: $(tr '\n' ' ' <"$TMP/patterns")"
# A tap holds the pin low for one poll period, 100 ms, then lets it go.
for _ in $(seq 1 30); do [ "$(lptsim show | awk 'NR == 1 {print $4}')" = "0x7F" ] && break; sleep 0.1; done
[ "$(lptsim show | awk 'NR == 1 {print $4}')" = "0x7F" ] || fail "pin 15 still held 3 s after the press: $(lptsim show)"
shot "$lab" "$TMP/stepdrive.png"

xdotool key 2 # pin 13's push-button: stepdrive's Stop
wait_data = 0x00
running "$lptlab_pid" || fail "lptlab exited"
echo "lptlab end-to-end: ok"
