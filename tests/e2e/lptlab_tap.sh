#!/usr/bin/env bash
# One tap on lptlab's pin 12 push-button (key 3) is one press for stepdrive, which
# polls its status lines every 100 ms: its set frequency ("Задано") goes from 1000
# to exactly 1050 Hz. Read back from the run that follows: round(32000 / f) passes
# a step, 32 at 1000 Hz, 30 at 1050, 29 at 1100.
#
# A tap grounds the line for one poll period, so it meets exactly one poll wherever
# it lands while the polls keep their 100 ms grid. A poll that a busy machine holds
# up by d ms is met twice (or missed) by a tap landing within those d ms of it, and
# the tap's own way through the X server and lptlab is what keeps the machine busy
# just then. So a first run shows where stepdrive's polls fall, and the tap is aimed
# about halfway between two of them: only a poll held up some 50 ms could change the count.
source "$E2E_LIB"

lptsim reset
start_program stepdrive
drive_pid=$PROGRAM_PID
wait_window "Управление" "$drive_pid" >/dev/null
start_program lptlab
lab=$(wait_window "lptlab" "$PROGRAM_PID")
xdotool windowfocus --sync "$lab"

# run_from_lines: a run started from the Start line and stopped from the Stop line;
# prints the journal time of the run's last write, made by the poll that saw Stop.
run_from_lines() {
  lptsim set status 0x77
  wait_data "!=" 0x00
  lptsim set status 0x7F
  sleep 0.5
  lptsim set status 0x6F
  wait_data "=" 0x00
  lptsim set status 0x7F
  lptsim log | awk '$2 == "status" && $3 == "0x6F" {s = $1} s && !z && $2 == "data" && $3 == "0x00" {z = $1} END {print z}'
}

# steps_passes SINCE: how many passes each whole step of the run after SINCE took,
# as "count passes" lines; the first and last steps may be cut.
steps_passes() {
  lptsim log | awk -v since="$1" '$1 > since && $2 == "data" && $3 != "0x00" {print $3}' |
    uniq -c | sed '1d;$d' | awk '{print $1}' | sort -n | uniq -c
}

poll=$(run_from_lines)
[ -n "$poll" ] || fail "the first run's stop is not in the journal"
steps_passes 0 >"$TMP/passes0"
[ "$(awk '{print $2}' "$TMP/passes0")" = 32 ] || fail "the first run is not at 1000 Hz: $(tr '\n' ' ' <"$TMP/passes0")"

# The journal's clock against the shell's: a status write bracketed by two readings.
before=${EPOCHREALTIME/./}
lptsim set status 0x7F
after=${EPOCHREALTIME/./}
mark=$(lptsim log | awk '$2 == "status" {t = $1} END {print t}')
# The moment, in the shell's microseconds, 40 ms past a poll and at least 200 ms ahead:
# the key reaches the wire 5 ms after it is sent, 20 ms or more on a loaded machine.
aim=$(awk -v p="$poll" -v m="$mark" -v b="$before" -v a="$after" -v r="${EPOCHREALTIME/./}" 'BEGIN {
  now = m + (r - (b + a) / 2) / 1e6
  k = int((now + 0.2 - p) / 0.1) + 1
  printf "%.0f", r + (p + k * 0.1 + 0.04 - now) * 1e6 }')
# xdotool is started ahead and handed the key at that moment: starting it then would
# add its own tens of milliseconds, more on a loaded machine.
exec 4> >(exec xdotool -)
sleep "$(awk -v a="$aim" -v r="${EPOCHREALTIME/./}" 'BEGIN {d = (a - r) / 1e6 - 0.05; printf "%.3f", (d > 0 ? d : 0)}')"
while [ "${EPOCHREALTIME/./}" -lt "$aim" ]; do :; done
echo "key 3" >&4 # a tap: down and up again within milliseconds
exec 4>&-
sleep 0.5
[ "$(lptsim show | awk 'NR == 1 {print $4}')" = "0x7F" ] || fail "pin 12 still held 0.5 s after a tap: $(lptsim show)"
lptsim log | awk '$2 == "status"' >"$TMP/status"
[ "$(grep -c 0x5F "$TMP/status")" -eq 1 ] || fail "the tap is not one grounding of pin 12: $(tr '\n' ' ' <"$TMP/status")"
read -r pressed held < <(awk '$3 == "0x5F" {t = $1} $3 == "0x7F" && t {printf "%s %.3f\n", t, ($1 - t) * 1000; exit}' "$TMP/status")
echo "pin 12 held $held ms"
# lptlab lets go from a timer on its window's thread, which a loaded machine (or a
# frame being drawn) holds up: up to half a period late is the machine's, earlier is
# never right, and from a whole period late on a tap would be two presses.
awk -v h="$held" 'BEGIN {exit !(h >= 100 && h < 150)}' || fail "a tap held pin 12 for $held ms, not one 100 ms period"
phase=$(awk -v t="$pressed" -v p="$poll" 'BEGIN {x = (t - p) * 1000; printf "%.1f", x - 100 * int(x / 100)}')
echo "the tap came $phase ms after a poll"

run_from_lines >/dev/null
steps_passes "$pressed" >"$TMP/passes"
echo "passes a step (count passes): $(tr '\n' ' ' <"$TMP/passes")"
[ "$(wc -l <"$TMP/passes")" -eq 1 ] || fail "steps of different lengths: $(tr '\n' ' ' <"$TMP/passes")"
passes=$(awk '{print $2}' "$TMP/passes")
# The tap spans [phase, phase + held] from the poll before it, with the next polls at
# 100 and 200. Within 10 ms of the first or the third the count is the machine's to
# decide, not lptlab's: a poll or the key held up that long. The tap must still be
# seen, once or twice.
if awk -v f="$phase" -v h="$held" 'BEGIN {exit !(f < 10 || f + h > 190)}'; then
  case "$passes" in
    30 | 29) echo "the tap landed $phase ms after a poll and held $held ms: seen, its count not judged" ;;
    *) fail "the run has $passes passes a step: the tap was not seen once or twice" ;;
  esac
else
  case "$passes" in
    30) echo "one tap: 1000 -> 1050 Hz" ;;
    32) fail "the tap was not seen: the run is at 1000 Hz" ;;
    29) fail "the tap was seen twice: the run is at 1100 Hz" ;;
    *) fail "the run has $passes passes a step, not 30 (1050 Hz)" ;;
  esac
fi
running "$drive_pid" || fail "stepdrive exited"
echo "lptlab tap end-to-end: ok"
