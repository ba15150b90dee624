#!/usr/bin/env bash
# One tap on lptlab's pin 12 push-button (key 3) is one press for stepdrive, which
# polls its status lines every 100 ms: its set frequency ("Задано") goes from 1000
# to exactly 1050 Hz. Read back from the run that follows: round(32000 / f) passes
# a step, 32 at 1000 Hz, 30 at 1050, 29 at 1100.
source "$E2E_LIB"

lptsim reset
start_program stepdrive
drive_pid=$PROGRAM_PID
wait_window "Управление" "$drive_pid" >/dev/null
start_program lptlab
lab=$(wait_window "lptlab" "$PROGRAM_PID")
xdotool windowfocus --sync "$lab"
xdotool key 3 # a tap: down and up again within milliseconds
sleep 0.5
[ "$(lptsim show | awk '{print $4}')" = "0x7F" ] || fail "pin 12 still held 0.5 s after a tap: $(lptsim show)"
lptsim log | awk '$2 == "status"' >"$TMP/status"
[ "$(grep -c 0x5F "$TMP/status")" -eq 1 ] || fail "the tap is not one grounding of pin 12: $(tr '\n' ' ' <"$TMP/status")"
awk '$3 == "0x5F" {t = $1} $3 == "0x7F" && t {printf "pin 12 held %.3f ms\n", ($1 - t) * 1000; exit}' "$TMP/status"

# A run from the Start line, stopped from the Stop line.
lptsim set status 0x77
wait_data "!=" 0x00
lptsim set status 0x7F
sleep 0.5
lptsim set status 0x6F
wait_data "=" 0x00
lptsim set status 0x7F

# Steps whole in the journal: the first and last may be cut.
lptsim log | awk '$2 == "data" && $3 != "0x00" {print $3}' | uniq -c | sed '1d;$d' | awk '{print $1}' | sort -n | uniq -c >"$TMP/passes"
echo "passes a step (count passes): $(tr '\n' ' ' <"$TMP/passes")"
[ "$(wc -l <"$TMP/passes")" -eq 1 ] || fail "steps of different lengths: $(tr '\n' ' ' <"$TMP/passes")"
passes=$(awk '{print $2}' "$TMP/passes")
case "$passes" in
  30) echo "one tap: 1000 -> 1050 Hz" ;;
  32) fail "the tap was not seen: the run is at 1000 Hz" ;;
  29) fail "the tap was seen twice: the run is at 1100 Hz" ;;
  *) fail "the run has $passes passes a step, not 30 (1050 Hz)" ;;
esac
running "$drive_pid" || fail "stepdrive exited"
echo "lptlab tap end-to-end: ok"
